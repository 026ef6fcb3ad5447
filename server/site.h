// The built page, served beside the API.
#pragma once

#include <httplib.h>

#include <string>

namespace world {

// Serves the files of `folder` at /, the page telling its script where the world's API is.
// False when `folder` is no folder.
bool serve_site(httplib::Server& server, const std::string& folder);

}  // namespace world
