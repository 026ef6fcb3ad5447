// The database's schema and the statements both databases run, written once.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace world::schema {

// One step of the schema, written once for both databases: @BYTES@ stands for the type of a
// column of bytes (BLOB, BYTEA), the one word in which they differ here. A later version adds
// steps at the end and never changes one that has shipped: a database remembers the steps it
// has taken (schema_migrations) and takes only those it lacks, in order, each in one transaction.
struct Migration {
  int version;
  const char* sql;
};

inline constexpr const char* kMigrationsTable =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, "
    "applied_at BIGINT NOT NULL)";

inline constexpr std::array kMigrations = {
    Migration{1,
              "CREATE TABLE entries (id TEXT PRIMARY KEY, level INTEGER NOT NULL, "
              "score INTEGER NOT NULL, name TEXT NOT NULL, frames TEXT NOT NULL UNIQUE, "
              "recorded_at BIGINT NOT NULL, replay @BYTES@ NOT NULL);"
              "CREATE INDEX entries_by_rank ON entries (level, score DESC, recorded_at DESC, id);"},
};

// `migration`'s statements with the bytes' type of a database.
inline std::string in_dialect(const Migration& migration, std::string_view bytes_type) {
  std::string sql = migration.sql;
  for (auto at = sql.find("@BYTES@"); at != std::string::npos; at = sql.find("@BYTES@", at)) {
    sql.replace(at, 7, bytes_type);
  }
  return sql;
}

// The statements, with parameters $1, $2, ... that both databases read alike.
inline constexpr const char* kCurrentVersion =
    "SELECT COALESCE(MAX(version), 0) FROM schema_migrations";
inline constexpr const char* kRecordMigration =
    "INSERT INTO schema_migrations (version, applied_at) VALUES ($1, $2)";

// $1 id, $2 level, $3 score, $4 name, $5 frames, $6 recorded_at, $7 replay.
inline constexpr const char* kInsert =
    "INSERT INTO entries (id, level, score, name, frames, recorded_at, replay) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT DO NOTHING";
// The entry of the replay $1, or the one that played the same game ($2 frames), id first.
inline constexpr const char* kKept =
    "SELECT id, level, score, name, recorded_at FROM entries WHERE id = $1 OR frames = $2 "
    "ORDER BY id = $1 DESC LIMIT 1";
inline constexpr const char* kFind =
    "SELECT id, level, score, name, recorded_at FROM entries WHERE id = $1";
// How many entries of the level $1 stand above an entry of score $2, time $3 and id $4.
inline constexpr const char* kAbove =
    "SELECT COUNT(*) FROM entries WHERE level = $1 AND (score > $2 OR (score = $2 AND "
    "(recorded_at > $3 OR (recorded_at = $3 AND id < $4))))";
// $1 level, $2 since, $3 count.
inline constexpr const char* kTop =
    "SELECT id, level, score, name, recorded_at FROM entries WHERE level = $1 AND "
    "recorded_at >= $2 ORDER BY score DESC, recorded_at DESC, id LIMIT $3";
inline constexpr const char* kReplay = "SELECT replay FROM entries WHERE id = $1";

}  // namespace world::schema
