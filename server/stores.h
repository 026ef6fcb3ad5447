// What the two databases' stores share inside the server.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "store.h"

namespace world {

// Bytes bound as a blob (SQLite) or bytea (PostgreSQL), not as text.
struct Bytes {
  const std::string& value;
};

// Seconds since 1970 (UTC), now.
std::int64_t seconds_now();

std::unique_ptr<Store> open_sqlite(const std::string& file, int connections);
std::unique_ptr<Store> open_postgresql(const std::string& url, int connections);

}  // namespace world
