// Clients that hold connections open without finishing their requests, and addresses that send
// more replays than their share: each refused or waited out, while the server goes on answering
// everyone else.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "processes.h"

namespace {

using nlohmann::json;

constexpr std::size_t kSlowClients = 64;

// A connection to `port` that has sent `bytes` and then nothing more.
int stalled_connection(int port, const std::string& bytes) {
  const int connection = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) {
    ::close(connection);
    return -1;
  }
  return connection;
}

TEST(Abuse, SlowClientsLeaveTheOthersServed) {
  // Declared before the server so that it is destroyed after it.
  const FreshDatabase database(kBackends[0]);
  WorldServer server(database.url());
  std::vector<int> stalled;
  // Three places to stall: before the blank line that ends the headers, after 3 of 9000 promised
  // body bytes, and before the first byte.
  const std::vector<std::string> halves = {
      "GET /api/v1/scores?level=9 HTTP/1.1\r\nHost: 127.0.0.1\r\n",
      "POST /api/v1/scores HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
      "application/octet-stream\r\nContent-Length: 9000\r\n\r\nKZR",
      "",
  };
  for (std::size_t i = 0; i < kSlowClients; ++i) {
    stalled.push_back(stalled_connection(server.port(), halves[i % halves.size()]));
    ASSERT_GE(stalled.back(), 0);
  }
  httplib::Client client = server.client();
  // A server kept busy by the stalled connections shows up as an empty result after two seconds.
  client.set_read_timeout(std::chrono::seconds(2));
  for (int i = 0; i < 20; ++i) {
    auto answer = client.Get("/api/v1/scores?level=9");
    ASSERT_TRUE(answer) << "no answer while slow clients hold " << kSlowClients << " connections";
    EXPECT_EQ(answer->status, 200);
  }
  // Closed only after the last request, so that all 64 are held during every one of the 20.
  for (const int connection : stalled) ::close(connection);
}

TEST(Abuse, AnAddressBeyondItsShareIsToldToWaitAndOthersAreNot) {
  const FreshDatabase database(kBackends[0]);
  WorldServer server(database.url(), {"--per-minute", "3", "--behind-proxy"});
  auto send = [&](const std::string& address) {
    httplib::Client client = server.client();
    // Only the last entry of the header varies. A server counting by the first would see one
    // sender throughout and refuse the final request too.
    client.set_default_headers({{"X-Forwarded-For", "198.51.100.7, " + address}});
    return client.Post("/api/v1/scores", "not a replay", "application/octet-stream");
  };
  // Refused replays use up the share as well: three answers of 422 reach the limit of 3, and the
  // fourth request gets 429.
  for (int i = 0; i < 3; ++i) {
    auto answer = send("192.0.2.1");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 422) << "verified, and refused as no replay";
  }
  auto flooded = send("192.0.2.1");
  ASSERT_TRUE(flooded);
  EXPECT_EQ(flooded->status, 429);
  EXPECT_EQ(flooded->get_header_value("Retry-After"), "60");
  EXPECT_TRUE(json::parse(flooded->body).contains("error"));
  auto other = send("192.0.2.2");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 422) << "another address has its own share";
}

}  // namespace
