// A thin owner of SQLite connections and statements for the records module: every handle is
// closed by its destructor and every failure comes back as a value with SQLite's own words, so
// no caller ever sees a raw handle or an error code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "stage/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace records {

struct DbError {
    int code = 0;        // SQLite's primary result code (SQLITE_BUSY, SQLITE_NOTADB, ...)
    std::string reason;  // SQLite's message, for the player's warning
};

template <typename T>
using DbResult = stage::Result<T, DbError>;
using DbStatus = DbResult<std::monostate>;

// ReadOnlyUnchanging reads the file as SQLite's "immutable" file: no lock, no "-wal" or "-shm"
// file opened or created, and what a writer keeps in its "-wal" file is not seen. Only for a
// reader that checks afterwards that the file did not change while it read.
enum class OpenMode { ReadWriteCreate, ReadOnly, ReadOnlyUnchanging };

class Statement;

class Connection {
  public:
    // Never waits longer than busyTimeoutMs for another connection's lock: a game must not
    // freeze behind a reader or a stuck process.
    static DbResult<Connection> Open(const std::string& path, OpenMode mode, int busyTimeoutMs);

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // One or more statements without results.
    DbStatus Execute(const std::string& sql);
    DbResult<Statement> Prepare(std::string_view sql);
    // The first column of the first row as an integer (PRAGMA user_version and the like).
    DbResult<std::int64_t> QueryInteger(const std::string& sql);
    // The first column of the first row as text (PRAGMA journal_mode and the like).
    DbResult<std::string> QueryText(const std::string& sql);

    DbError LastError() const;

  private:
    explicit Connection(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
};

enum class StepResult { Row, Done };

class Statement {
  public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // Parameters count from 1, as in SQL's "?1".
    void Bind(int index, std::int64_t value);
    void Bind(int index, std::string_view text);
    void Bind(int index, std::optional<double> value);  // none binds NULL

    DbResult<StepResult> Step();

    std::int64_t ColumnInteger(int column) const;
    std::string ColumnText(int column) const;
    std::optional<double> ColumnReal(int column) const;  // none for NULL

  private:
    friend class Connection;
    Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace records
