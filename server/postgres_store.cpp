// The proven scores in PostgreSQL, shared by any number of servers: each holds a few
// connections, and a connection that broke (the database restarted) is opened again.
#include <pqxx/pqxx>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

#include "pool.h"
#include "schema.h"
#include "store.h"
#include "stores.h"

namespace world {
namespace {

// Taken while a server brings the schema up to date, so that servers starting at once take
// each step once.
constexpr std::int64_t kMigrationLock = 0x4b61726f6d;  // "Karom"

std::unique_ptr<pqxx::connection> connect(const std::string& url) {
  auto connection = std::make_unique<pqxx::connection>(url);
  connection->prepare("insert", schema::kInsert);
  connection->prepare("kept", schema::kKept);
  connection->prepare("find", schema::kFind);
  connection->prepare("above", schema::kAbove);
  connection->prepare("top", schema::kTop);
  connection->prepare("replay", schema::kReplay);
  return connection;
}

// The entry in `row` (id, level, score, name, recorded_at).
Entry entry_of(const pqxx::row& row) {
  return Entry{row[0].as<std::string>(), row[1].as<int>(),          row[2].as<int>(),
               row[3].as<std::string>(), row[4].as<std::int64_t>(), 0};
}

int rank(pqxx::work& work, const Entry& entry) {
  const pqxx::row above =
      work.exec_prepared1("above", entry.level, entry.score, entry.when, entry.id);
  return above[0].as<int>() + 1;
}

class PostgresStore final : public Store {
  // Runs `work` on a lent connection; once more on a fresh one if that connection was broken,
  // so that the first request after a restart of the database is answered.
  template <class Work>
  auto with_connection(Work work) {
    for (int attempt = 1;; ++attempt) {
      auto connection = pool_.lend();
      try {
        return work(*connection);
      } catch (const pqxx::broken_connection&) {
        connection.discard();
        if (attempt == 2) throw;
      } catch (const pqxx::in_doubt_error&) {
        connection.discard();
        if (attempt == 2) throw;
      }
    }
  }

 public:
  PostgresStore(const std::string& url, int connections)
      : pool_(connections, [url] { return connect(url); }) {
    migrate();
  }

  std::pair<Entry, bool> keep(const Proven& proven) override {
    // Sent again after a lost answer, the insert changes nothing and the entry is answered.
    return with_connection([&](pqxx::connection& connection) {
      pqxx::work work(connection);
      const pqxx::result inserted = work.exec_prepared(
          "insert", proven.id, proven.level, proven.score, proven.name, proven.frames, proven.when,
          pqxx::binarystring(proven.replay.data(), proven.replay.size()));
      Entry entry = entry_of(work.exec_prepared1("kept", proven.id, proven.frames));
      entry.rank = rank(work, entry);
      work.commit();
      return std::pair{std::move(entry), inserted.affected_rows() == 1};
    });
  }

  std::optional<Entry> find(const std::string& id) override {
    return with_connection([&](pqxx::connection& connection) -> std::optional<Entry> {
      pqxx::work work(connection);
      const pqxx::result found = work.exec_prepared("find", id);
      if (found.empty()) return std::nullopt;
      Entry entry = entry_of(found[0]);
      entry.rank = rank(work, entry);
      return entry;
    });
  }

  std::vector<Entry> top(int level, std::int64_t since, int count) override {
    return with_connection([&](pqxx::connection& connection) {
      pqxx::read_transaction work(connection);
      std::vector<Entry> entries;
      for (const pqxx::row& row : work.exec_prepared("top", level, since, count)) {
        entries.push_back(entry_of(row));
        entries.back().rank = static_cast<int>(entries.size());
      }
      return entries;
    });
  }

  std::optional<std::string> replay(const std::string& id) override {
    return with_connection([&](pqxx::connection& connection) -> std::optional<std::string> {
      pqxx::read_transaction work(connection);
      const pqxx::result found = work.exec_prepared("replay", id);
      if (found.empty()) return std::nullopt;
      return pqxx::binarystring(found[0][0]).str();
    });
  }

  void check() override {
    with_connection([](pqxx::connection& connection) {
      pqxx::nontransaction(connection).exec("SELECT 1");
      return 0;
    });
  }

  const char* kind() const override { return "postgresql"; }

 private:
  void migrate() {
    with_connection([](pqxx::connection& connection) {
      pqxx::work work(connection);
      work.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
      work.exec(schema::kMigrationsTable);
      const int version = work.exec(schema::kCurrentVersion)[0][0].as<int>();
      for (const schema::Migration& migration : schema::kMigrations) {
        if (migration.version <= version) continue;
        work.exec(schema::in_dialect(migration, "BYTEA"));
        work.exec_params(schema::kRecordMigration, migration.version, seconds_now());
      }
      work.commit();
      return 0;
    });
  }

  Pool<pqxx::connection> pool_;
};

}  // namespace

std::unique_ptr<Store> open_postgresql(const std::string& url, int connections) {
  try {
    return std::make_unique<PostgresStore>(url, connections);
  } catch (const pqxx::failure& failure) {
    throw std::runtime_error(std::string("postgresql: ") + failure.what());
  }
}

}  // namespace world
