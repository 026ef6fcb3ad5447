// Replays sent with libcurl from a thread of their own.
#include "world.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "replay/keeper.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Sends hall-of-fame replays to a world server in the background and remembers on disk what the
// player answered and which files are done. The constructor loads the names already sent and
// starts a thread; run then alternates passes of send_new with timed waits that wake or the
// destructor can cut short. wake_ and stopping_ are shared between threads under mutex_, while
// sent_ belongs to the thread once it has started. Both small files lie in the same folder as the
// replays.
constexpr char kConsentFile[] = "world-consent";
constexpr char kSentFile[] = "world-sent";
constexpr auto kRound = std::chrono::seconds(30);        // how often the folder is looked at
constexpr auto kAfterFailure = std::chrono::minutes(2);  // how long an unreachable server rests
constexpr long kConnectSeconds = 5;
constexpr long kSendSeconds = 20;

// A file that cannot be opened gives an empty string, not an error.
std::string bytes_of(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Without a write function libcurl prints the answer's body on stdout. Returning less than the
// full size would make it abort the transfer, and post would then report 0.
std::size_t ignore_answer(char*, std::size_t size, std::size_t count, void*) {
  return size * count;
}

// The status the server answered `bytes` with; 0 when it could not be reached.
long post(const std::string& url, const std::string& bytes) {
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return 0;
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // libcurl keeps this pointer without copying, so bytes must live until the transfer is over. The
  // size is given apart because a replay is binary and may hold zero bytes, where a text length
  // would stop.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, bytes.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ignore_answer);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kSendSeconds);
  // Keeps libcurl from using signals for its timeouts, which does not suit a transfer outside the
  // main thread.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  long status = 0;
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return status;
}

}  // namespace

bool world_consent(const fs::path& replays, const std::string& url,
                   const std::function<bool(const std::string&)>& ask) {
  std::ifstream kept(replays / kConsentFile);
  std::string answer;
  std::string kept_url;
  // The file holds one answer and its URL, as "yes URL". A kept "no" counts as much as a "yes"; a
  // missing file or another URL leads to the question.
  if (kept >> answer >> kept_url && kept_url == url) return answer == "yes";
  const bool yes = ask("¿Enviar tus partidas a los mejores zundis del mundo, en " + url +
                       "?\nCada una se juega allí de nuevo para probar sus puntos;\n"
                       "solo van el nombre que escribiste y la partida.");
  std::error_code ignored;
  fs::create_directories(replays, ignored);
  // Replaces the earlier answer, so going from server A to B and back to A asks again. If writing
  // fails, the answer still holds for this run.
  std::ofstream(replays / kConsentFile) << (yes ? "yes " : "no ") << url << '\n';
  return yes;
}

WorldSender::Curl::Curl() { curl_global_init(CURL_GLOBAL_DEFAULT); }

WorldSender::Curl::~Curl() { curl_global_cleanup(); }

WorldSender::WorldSender(std::string url, fs::path replays)
    : scores_url_(std::move(url)), replays_(std::move(replays)) {
  if (!scores_url_.ends_with('/')) scores_url_ += '/';
  scores_url_ += "api/v1/scores";
  std::ifstream sent(replays_ / kSentFile);
  for (std::string name; sent >> name;) sent_.insert(name);
  // Started last, because run uses the URL, the folder and sent_, which is filled above without a
  // lock.
  thread_ = std::thread([this] { run(); });
}

WorldSender::~WorldSender() {
  {
    // Setting the flag under the lock keeps it from slipping in between the thread's test of it
    // and its going to sleep, where the notification would be lost.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  woken_.notify_one();
  thread_.join();
}

void WorldSender::wake() {
  {
    const std::lock_guard lock(mutex_);
    wake_ = true;
  }
  woken_.notify_one();
}

void WorldSender::run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    // Cleared before the pass, not after: a wake that comes while send_new is working stays set
    // and makes the wait below end at once, so its new entry is not left for the next round.
    wake_ = false;
    // The lock is let go while sending, so that wake does not hold up its caller for the length of
    // a transfer.
    lock.unlock();
    const bool reached = send_new();
    lock.lock();
    woken_.wait_for(lock, reached ? kRound : kAfterFailure, [this] { return wake_ || stopping_; });
  }
}

bool WorldSender::send_new() {
  std::error_code error;
  std::vector<fs::path> fresh;
  // A folder that cannot be opened gives an empty walk through error, and the pass ends as a
  // success with nothing to send.
  for (const auto& entry : fs::directory_iterator(replays_, error)) {
    if (replay::is_entry_file(entry.path()) && !sent_.contains(entry.path().filename().string())) {
      fresh.push_back(entry.path());
    }
  }
  for (const fs::path& file : fresh) {
    const long status = post(scores_url_, bytes_of(file));
    // The first passing trouble ends the pass and records nothing, so this file and those after it
    // are tried again. A 503 or 429 returns true and waits kRound; only 0 returns false and waits
    // kAfterFailure.
    if (status == 0 || status == 429 || status >= 500) return status != 0;
    // Kept (201, or 200 when it was already) or refused for good: not sent again.
    if (status != 200 && status != 201) {
      std::fprintf(stderr, "karomzun: the world hall of fame refused %s (%ld)\n",
                   file.filename().c_str(), status);
    }
    const std::string name = file.filename().string();
    sent_.insert(name);
    // Written after each file, not at the end of the pass, so a run cut short forgets at most the
    // file it was on.
    std::ofstream(replays_ / kSentFile, std::ios::app) << name << '\n';
  }
  return true;
}

}  // namespace app
