// The database named by its URL.
#include <chrono>
#include <stdexcept>

#include "store.h"
#include "stores.h"

namespace world {

// Chooses the database by the prefix of its URL and leaves the opening to that database's own
// function; the clock gives whole seconds, the fraction dropped.
std::int64_t seconds_now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::unique_ptr<Store> open_store(const std::string& url, int connections) {
  // Only the seven characters of the prefix are cut: sqlite:a.db opens a.db.
  if (url.starts_with("sqlite:")) return open_sqlite(url.substr(7), connections);
  if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
    return open_postgresql(url, connections);
  }
  throw std::runtime_error("a database is named sqlite:FILE or postgresql://..., not '" + url +
                           "'");
}

}  // namespace world
