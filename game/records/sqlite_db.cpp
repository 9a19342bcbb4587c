/*
 * Wraps the SQLite C API in the owning, move-only types Connection and Statement. Connection::Open
 * maps OpenMode to open flags. Prepare hands out Statements that borrow the connection's handle
 * for their error messages. Open, Execute, Prepare and Step turn every code other than success, a
 * row or completion into a DbError built by ErrorOf. QueryInteger and QueryText share QueryFirst,
 * which reads only the first row.
 */
#include "game/records/sqlite_db.h"

#include <sqlite3.h>

#include <cctype>
#include <string_view>
#include <utility>

namespace records {

namespace {

// Prefers the connection's own message. The generic text for the code is used when there is no
// handle or the message is null. The code is masked to its low byte, the primary result code, so
// an extended code still compares equal to SQLITE_BUSY and its kin.
DbError ErrorOf(sqlite3* db, int code) {
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return DbError{code & 0xff, message != nullptr ? message : sqlite3_errstr(code)};
}

// A path as a "file:" URI: every byte outside the unreserved characters and "/" escaped, so
// that no "?", "#" or "%" of a folder's name is taken for part of the URI.
std::string FileUri(const std::string& path) {
    // For example, "/a b/x?.db" becomes "file:/a%20b/x%3F.db". Each byte of a multi-byte character
    // is escaped on its own.
    constexpr std::string_view Digits = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += Digits[byte >> 4];
            uri += Digits[byte & 0x0f];
        }
    }
    return uri;
}

}  // namespace

DbResult<Connection> Connection::Open(const std::string& path, OpenMode mode, int busyTimeoutMs) {
    // SQLITE_OPEN_NOMUTEX drops SQLite's per-connection mutex, so a Connection must be used by one
    // thread at a time.
    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = path;
    switch (mode) {
        case OpenMode::ReadWriteCreate:
            flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
            break;
        case OpenMode::ReadOnly:
            flags |= SQLITE_OPEN_READONLY;
            break;
        case OpenMode::ReadOnlyUnchanging:
            flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
            // Only this mode passes a URI, so only here is the path escaped before the query is
            // appended; the other modes pass the path as a plain file name.
            name = FileUri(path) + "?immutable=1";
            break;
    }
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    // Owned from here on, also when the open failed: SQLite hands back a handle to close.
    Connection connection(db);
    if (code != SQLITE_OK) {
        return stage::Fail(ErrorOf(db, code));
    }
    // Turning extended codes off keeps DbError::code to primary codes. The busy timeout makes a
    // locked database wait up to busyTimeoutMs before SQLITE_BUSY comes back.
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    return connection;
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        // The old handle is closed before the other's is taken. sqlite3_close_v2 accepts a null
        // handle, so a moved-from target is handled too.
        sqlite3_close_v2(db_);
        db_ = std::exchange(other.db_, nullptr);
    }
    return *this;
}

Connection::~Connection() {
    sqlite3_close_v2(db_);
}

DbError Connection::LastError() const {
    return ErrorOf(db_, sqlite3_errcode(db_));
}

DbStatus Connection::Execute(const std::string& sql) {
    // sqlite3_exec runs the statements of `sql` in turn and stops at the first error. With no
    // callback, any rows are discarded.
    const int code = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return stage::Fail(ErrorOf(db_, code));
    }
    return std::monostate{};
}

DbResult<Statement> Connection::Prepare(std::string_view sql) {
    sqlite3_stmt* statement = nullptr;
    const int code =
        sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr);
    if (code != SQLITE_OK) {
        return stage::Fail(ErrorOf(db_, code));
    }
    // The Statement uses db_ only to build error messages and never closes it.
    return Statement(db_, statement);
}

namespace {

// The first column of the first row of `sql`, read by `read`; a value-initialised T when there
// is no row.
template <typename T, typename Read>
DbResult<T> QueryFirst(Connection& db, const std::string& sql, Read read) {
    auto statement = db.Prepare(sql);
    if (!statement) {
        return stage::Fail(statement.error());
    }
    auto step = statement->Step();
    if (!step) {
        return stage::Fail(step.error());
    }
    // When there is no row, the result is T{}: 0 for QueryInteger and an empty string for
    // QueryText.
    return *step == StepResult::Row ? read(*statement) : T{};
}

}  // namespace

DbResult<std::int64_t> Connection::QueryInteger(const std::string& sql) {
    return QueryFirst<std::int64_t>(*this, sql,
                                    [](Statement& row) { return row.ColumnInteger(0); });
}

DbResult<std::string> Connection::QueryText(const std::string& sql) {
    return QueryFirst<std::string>(*this, sql, [](Statement& row) { return row.ColumnText(0); });
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        sqlite3_finalize(statement_);
        db_ = other.db_;
        statement_ = std::exchange(other.statement_, nullptr);
    }
    return *this;
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

void Statement::Bind(int index, std::int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
}

void Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the viewed string may end before
    // Step.
    sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void Statement::Bind(int index, std::optional<double> value) {
    if (value) {
        sqlite3_bind_double(statement_, index, *value);
    } else {
        sqlite3_bind_null(statement_, index);
    }
}

// Anything other than a row or completion is an error, SQLITE_BUSY after the timeout included.
DbResult<StepResult> Statement::Step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) {
        return StepResult::Row;
    }
    if (code == SQLITE_DONE) {
        return StepResult::Done;
    }
    return stage::Fail(ErrorOf(db_, code));
}

std::int64_t Statement::ColumnInteger(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string Statement::ColumnText(int column) const {
    const auto* text = sqlite3_column_text(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    // The byte count is read after the text pointer so that both describe the same UTF-8 form. A
    // NULL column gives an empty string, so NULL and '' look the same to the caller.
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), size) : std::string();
}

std::optional<double> Statement::ColumnReal(int column) const {
    // The type is checked first because sqlite3_column_double would read NULL as 0.0.
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return sqlite3_column_double(statement_, column);
}

}  // namespace records
