// The routes of /api/v1, each answering JSON (a replay's bytes excepted).
#include "api.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "digest.h"
#include "replay/file.h"
#include "stores.h"

namespace world {
namespace {

using nlohmann::json;

constexpr int kTopCount = 100;
// The game's levels, by the ticks a figure stays: Novato, Principiante, Experto, Te vas a marear.
constexpr int kLevels[] = {15, 12, 9, 6};

// Names are the game's bytes turned into UTF-8; anything that is not UTF-8 shows as U+FFFD.
std::string dump(const json& body) {
  return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

void answer(httplib::Response& response, int status, const json& body) {
  response.status = status;
  response.set_content(dump(body), "application/json");
}

void refuse(httplib::Response& response, int status, const std::string& why) {
  answer(response, status, json{{"error", why}});
}

// "2026-12-24T20:41:07Z"
std::string iso_time(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// The start of the week (Monday 00:00 UTC) that `seconds` falls in; 1 January 1970 was a Thursday.
std::int64_t week_start(std::int64_t seconds) {
  constexpr std::int64_t kDay = 86400;
  const std::int64_t days = seconds / kDay;
  return (days - (days + 3) % 7) * kDay;
}

json entry_json(const Entry& entry) {
  return json{{"id", entry.id},       {"rank", entry.rank},   {"name", entry.name},
              {"score", entry.score}, {"level", entry.level}, {"when", iso_time(entry.when)}};
}

json submitted_json(const Entry& entry) {
  return json{{"id", entry.id},
              {"level", entry.level},
              {"score", entry.score},
              {"name", entry.name},
              {"rank", entry.rank}};
}

bool is_level(int level) { return std::ranges::find(kLevels, level) != std::end(kLevels); }

// The level that `text` names in a query; none when it names no level of the game.

std::optional<int> level_of(const std::string& text) {
  int level = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
  if (error != std::errc{} || end != text.data() + text.size() || !is_level(level)) {
    return std::nullopt;
  }
  return level;
}

// The address that sent `request`: the proxy's last hop when behind one.
std::string sender(const httplib::Request& request, bool behind_proxy) {
  if (behind_proxy && request.has_header("X-Forwarded-For")) {
    const std::string hops = request.get_header_value("X-Forwarded-For");
    const auto comma = hops.rfind(',');
    const std::string last = comma == std::string::npos ? hops : hops.substr(comma + 1);
    const auto first = last.find_first_not_of(' ');
    return first == std::string::npos ? request.remote_addr : last.substr(first);
  }
  return request.remote_addr;
}

void submit(const Api& api, const httplib::Request& request, httplib::Response& response) {
  const std::string type = request.get_header_value("Content-Type");
  if (type.substr(0, type.find(';')) != "application/octet-stream") {
    return refuse(response, 415, "a replay is sent as application/octet-stream");
  }
  if (request.body.empty()) return refuse(response, 400, "the body holds no replay");
  if (!api.throttle.admit(sender(request, api.behind_proxy))) {
    response.set_header("Retry-After", "60");
    return refuse(response, 429, "too many replays sent from here; try again in a minute");
  }
  // Bytes that are no replay at all are refused here, without a process for them.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(request.body.data());
  if (const auto decoded = replay::decode({bytes, request.body.size()});
      const auto* refusal = std::get_if<replay::Refusal>(&decoded)) {
    return refuse(response, 422, refusal->reason);
  }
  const std::string id = sha256_hex(request.body);
  // A replay sent again (its answer lost on the way) is the entry it made.
  if (const auto kept = api.store.find(id)) return answer(response, 200, submitted_json(*kept));

  const Verdict verdict = api.verifier.verify(request.body);
  switch (verdict.outcome) {
    case Verdict::Outcome::Proven: break;
    case Verdict::Outcome::Refused: return refuse(response, 422, verdict.why);
    case Verdict::Outcome::Busy:
      response.set_header("Retry-After", "1");
      return refuse(response, 503, "every verifier is busy; try again in a moment");
    case Verdict::Outcome::Failed:
      std::fprintf(stderr, "karomzun-server: %s\n", verdict.why.c_str());
      return refuse(response, 500, "the replay could not be verified here");
  }
  if (!is_level(verdict.level)) {
    return refuse(response, 422, "the replay was played at no level of this game");
  }
  // As in the game's own hall of fame, only a game that earned a place there has a name.
  if (verdict.name.empty()) {
    return refuse(response, 422, "the game earned no place in its hall of fame, so it has no name");
  }
  const auto [entry, fresh] = api.store.keep(Proven{id, verdict.level, verdict.score, verdict.name,
                                                    verdict.frames, request.body, seconds_now()});
  if (fresh) api.tables.forget();
  answer(response, fresh ? 201 : 200, submitted_json(entry));
}

void top(const Api& api, const httplib::Request& request, httplib::Response& response) {
  const auto level = level_of(request.get_param_value("level"));
  if (!level) return refuse(response, 400, "level is one of 15, 12, 9 and 6");
  const std::string period =
      request.has_param("period") ? request.get_param_value("period") : "all";
  if (period != "all" && period != "week") return refuse(response, 400, "period is all or week");
  const std::int64_t since = period == "week" ? week_start(seconds_now()) : 0;
  response.set_header("Cache-Control", "no-cache");
  response.set_content(*api.tables.answer(*level, since), "application/json");
}

void replay(const Api& api, const httplib::Request& request, httplib::Response& response) {
  const std::string id = request.matches[1];
  const auto bytes = api.store.replay(id);
  if (!bytes) return refuse(response, 404, "no entry has that replay");
  // A replay is named by the digest of its bytes: it never changes.
  response.set_header("Cache-Control", "public, max-age=31536000, immutable");
  response.set_content(*bytes, "application/octet-stream");
}

void health(const Api& api, httplib::Response& response) {
  try {
    api.store.check();
    answer(response, 200, json{{"status", "ok"}, {"database", api.store.kind()}});
  } catch (const std::exception& failure) {
    answer(response, 503, json{{"status", "unavailable"}, {"database", api.store.kind()}});
  }
}

}  // namespace

std::string top_json(Store& store, int level, std::int64_t since) {
  json rows = json::array();
  for (const Entry& entry : store.top(level, since, kTopCount)) rows.push_back(entry_json(entry));
  return dump(rows);
}

namespace {

bool is_api(const httplib::Request& request) { return request.path.starts_with("/api/"); }

// Why httplib refused a request by itself.
std::string refusal_of(int status) {
  switch (status) {
    case 400: return "the request is malformed";
    case 404: return "no such path";
    case 408: return "the request came too slowly";
    case 413: return "the body is too long for a replay";
    case 414: return "the request's path is too long";
    default: return "the request was refused";
  }
}

}  // namespace

void serve_api(httplib::Server& server, const Api& api) {
  server.Post("/api/v1/scores",
              [&api](const httplib::Request& request, httplib::Response& response) {
                submit(api, request, response);
              });
  server.Get("/api/v1/scores",
             [&api](const httplib::Request& request, httplib::Response& response) {
               top(api, request, response);
             });
  server.Get("/api/v1/replays/([0-9a-f]{64})",
             [&api](const httplib::Request& request, httplib::Response& response) {
               replay(api, request, response);
             });
  server.Get("/api/v1/health", [&api](const httplib::Request&, httplib::Response& response) {
    health(api, response);
  });
  // A page served from elsewhere may read the tables and send replays: nothing here depends on
  // who asks, and no request carries credentials.
  server.Options("/api/v1/.*", [](const httplib::Request&, httplib::Response& response) {
    response.status = 204;
    response.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    response.set_header("Access-Control-Allow-Headers", "Content-Type");
    response.set_header("Access-Control-Max-Age", "86400");
  });
  server.set_post_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    if (is_api(request)) response.set_header("Access-Control-Allow-Origin", "*");
  });
  // Failures of the database (a PostgreSQL restarting) are answered, never a dropped line.
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& response, std::exception_ptr failure) {
        try {
          std::rethrow_exception(std::move(failure));
        } catch (const std::exception& what) {
          std::fprintf(stderr, "karomzun-server: %s\n", what.what());
        }
        response.set_header("Retry-After", "1");
        refuse(response, 503, "the database is unavailable; try again in a moment");
      });
  // Refusals of httplib's own (an unknown path, a body too long) in JSON too, for the API.
  using Outcome = httplib::Server::HandlerResponse;
  server.set_error_handler(httplib::Server::HandlerWithResponse(
      [](const httplib::Request& request, httplib::Response& response) {
        if (!is_api(request) || !response.body.empty()) return Outcome::Unhandled;
        refuse(response, response.status, refusal_of(response.status));
        return Outcome::Handled;
      }));
}

}  // namespace world
