// The proven scores in one SQLite file: write-ahead log, a full sync at every commit, and a
// busy timeout, so that several servers on one machine may share the file.
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "pool.h"
#include "schema.h"
#include "store.h"
#include "stores.h"

namespace world {
namespace {

constexpr int kBusyMillis = 10000;

class Connection;

// A bound statement, stepped row by row and reset when it goes.
class Query {
 public:
  Query(Connection& connection, sqlite3_stmt* statement)
      : connection_(connection), statement_(statement) {}
  ~Query() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // Steps once: true while it answers a row; throws on a failure.
  bool step();

  std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
  int small(int column) const { return sqlite3_column_int(statement_, column); }
  std::string text(int column) const {
    const auto* bytes = sqlite3_column_blob(statement_, column);
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
    return bytes != nullptr ? std::string(static_cast<const char*>(bytes), size) : std::string();
  }
  // The entry in the row it stands on (id, level, score, name, recorded_at).
  Entry entry() const { return Entry{text(0), small(1), small(2), text(3), integer(4), 0}; }

 private:
  Connection& connection_;
  sqlite3_stmt* statement_;
};

// One connection and the statements it has prepared, kept for its life.
class Connection {
 public:
  explicit Connection(const std::string& file) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      const std::string why = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("cannot open " + file + ": " + why);
    }
    sqlite3_busy_timeout(db_, kBusyMillis);
    run("PRAGMA journal_mode = WAL");
    run("PRAGMA synchronous = FULL");
  }
  ~Connection() {
    for (auto& [text, statement] : statements_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs statements that take no parameters and answer nothing the caller reads.
  void run(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string why = error != nullptr ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw std::runtime_error("sqlite: " + why);
    }
  }

  // The statement of `sql` with its parameters bound to `values` in order, reset when the
  // query ends, so that no statement keeps a read transaction open.
  template <class... Values>
  Query bound(const char* sql, const Values&... values) {
    auto [found, fresh] = statements_.try_emplace(sql, nullptr);
    if (fresh && sqlite3_prepare_v2(db_, sql, -1, &found->second, nullptr) != SQLITE_OK) {
      statements_.erase(found);
      fail();
    }
    sqlite3_stmt* statement = found->second;
    int index = 0;
    (bind(statement, ++index, values), ...);
    return Query(*this, statement);
  }

  int changes() const { return sqlite3_changes(db_); }
  [[noreturn]] void fail() {
    throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }

 private:
  void bind(sqlite3_stmt* statement, int index, std::int64_t value) {
    check(sqlite3_bind_int64(statement, index, value));
  }
  void bind(sqlite3_stmt* statement, int index, int value) {
    check(sqlite3_bind_int(statement, index, value));
  }
  void bind(sqlite3_stmt* statement, int index, const std::string& text) {
    check(sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_STATIC));
  }
  void bind(sqlite3_stmt* statement, int index, const Bytes& bytes) {
    check(sqlite3_bind_blob(statement, index, bytes.value.data(),
                            static_cast<int>(bytes.value.size()), SQLITE_STATIC));
  }
  void check(int result) {
    if (result != SQLITE_OK) fail();
  }
  sqlite3* db_ = nullptr;
  std::map<const char*, sqlite3_stmt*> statements_;
};

bool Query::step() {
  const int result = sqlite3_step(statement_);
  if (result == SQLITE_ROW) return true;
  if (result != SQLITE_DONE) connection_.fail();
  return false;
}

// A transaction that is rolled back unless committed.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at once, so that two writers wait for each other on the
  // busy timeout instead of one failing in the middle.
  explicit Transaction(Connection& connection) : connection_(connection) {
    connection_.run("BEGIN IMMEDIATE");
  }
  ~Transaction() {
    if (open_) {
      try {
        connection_.run("ROLLBACK");
      } catch (const std::exception&) {  // the connection has rolled back by itself
      }
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    connection_.run("COMMIT");
    open_ = false;
  }

 private:
  Connection& connection_;
  bool open_ = true;
};

class SqliteStore final : public Store {
 public:
  SqliteStore(const std::string& file, int connections)
      : pool_(connections, [file] { return std::make_unique<Connection>(file); }) {
    migrate();
  }

  std::pair<Entry, bool> keep(const Proven& proven) override {
    auto connection = pool_.lend();
    Transaction transaction(*connection);
    connection
        ->bound(schema::kInsert, proven.id, proven.level, proven.score, proven.name, proven.frames,
                proven.when, Bytes{proven.replay})
        .step();
    const bool fresh = connection->changes() == 1;
    Entry entry;
    {
      Query kept = connection->bound(schema::kKept, proven.id, proven.frames);
      if (!kept.step()) throw std::runtime_error("sqlite: the entry kept is gone");
      entry = kept.entry();
    }
    entry.rank = rank(*connection, entry);
    transaction.commit();
    return {std::move(entry), fresh};
  }

  std::optional<Entry> find(const std::string& id) override {
    auto connection = pool_.lend();
    Entry entry;
    {
      Query found = connection->bound(schema::kFind, id);
      if (!found.step()) return std::nullopt;
      entry = found.entry();
    }
    entry.rank = rank(*connection, entry);
    return entry;
  }

  std::vector<Entry> top(int level, std::int64_t since, int count) override {
    auto connection = pool_.lend();
    Query rows = connection->bound(schema::kTop, level, since, count);
    std::vector<Entry> entries;
    while (rows.step()) {
      entries.push_back(rows.entry());
      entries.back().rank = static_cast<int>(entries.size());
    }
    return entries;
  }

  std::optional<std::string> replay(const std::string& id) override {
    auto connection = pool_.lend();
    Query found = connection->bound(schema::kReplay, id);
    if (!found.step()) return std::nullopt;
    return found.text(0);
  }

  void check() override { pool_.lend()->bound("SELECT 1").step(); }

  const char* kind() const override { return "sqlite"; }

 private:
  static int rank(Connection& connection, const Entry& entry) {
    Query above = connection.bound(schema::kAbove, entry.level, entry.score, entry.when, entry.id);
    above.step();
    return static_cast<int>(above.integer(0)) + 1;
  }

  void migrate() {
    auto connection = pool_.lend();
    Transaction transaction(*connection);
    connection->run(schema::kMigrationsTable);
    std::int64_t version = 0;
    {
      Query current = connection->bound(schema::kCurrentVersion);
      current.step();
      version = current.integer(0);
    }
    for (const schema::Migration& migration : schema::kMigrations) {
      if (migration.version <= version) continue;
      connection->run(schema::in_dialect(migration, "BLOB").c_str());
      connection->bound(schema::kRecordMigration, migration.version, seconds_now()).step();
    }
    transaction.commit();
  }

  Pool<Connection> pool_;
};

}  // namespace

std::unique_ptr<Store> open_sqlite(const std::string& file, int connections) {
  return std::make_unique<SqliteStore>(file, connections);
}

}  // namespace world
