// The window's part in the world hall of fame (--world URL): the games of the hall of fame's
// entries, kept in the data folder's replays/, sent to a world server once the player said so.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

namespace app {

// Whether the player lets their games go to the world server at `url`: the answer kept in
// `replays`/world-consent for that URL, or else `ask`ed (with the question) and then kept.
bool world_consent(const std::filesystem::path& replays, const std::string& url,
                   const std::function<bool(const std::string& question)>& ask);

class WorldSender {
 public:
  // Sends the entries' replays of `replays` (entry-*.kzr) to the server at `url` (its base, as
  // "http://host:8080/"), each once, on a thread of its own: the game never waits for it. What
  // was sent is kept in `replays`/world-sent, so that a file goes once across runs; a file the
  // server refuses is not sent again either, one it could not take (unreachable, busy) is.
  WorldSender(std::string url, std::filesystem::path replays);
  // Stops the thread, after the sending under way if any (at most its timeout).
  ~WorldSender();
  WorldSender(const WorldSender&) = delete;
  WorldSender& operator=(const WorldSender&) = delete;

  // A game was kept: looks for new entries now instead of at the next round.
  void wake();

 private:
  void run();
  // Sends what is new in the folder; false when the server could not be reached.
  bool send_new();

  // libcurl's global state, made before the thread starts and cleaned up after it ends.
  struct Curl {
    Curl();
    ~Curl();
    Curl(const Curl&) = delete;
    Curl& operator=(const Curl&) = delete;
  };

  Curl curl_;
  std::string scores_url_;
  std::filesystem::path replays_;
  std::set<std::string> sent_;
  std::mutex mutex_;
  std::condition_variable woken_;
  bool wake_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace app
