// Static files by httplib, and one line added to the page.
#include "site.h"

namespace world {
namespace {

// Names the API to the page's world.js; a page served without it is the game alone.
constexpr std::string_view kWorldMeta = R"(<meta name="karomzun-world" content="api/v1/">)";

}  // namespace

bool serve_site(httplib::Server& server, const std::string& folder) {
  if (!server.set_mount_point("/", folder)) return false;
  server.set_file_request_handler([](const httplib::Request&, httplib::Response& response) {
    if (!response.get_header_value("Content-Type").starts_with("text/html")) return;
    const auto head_end = response.body.find("</head>");
    if (head_end == std::string::npos) return;
    response.body.insert(head_end, std::string(kWorldMeta) + "\n");
  });
  return true;
}

}  // namespace world
