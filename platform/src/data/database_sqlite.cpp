// The SQLite reader of plat::Database.
//
// The file is opened read-only and immutable: SQLite then takes no lock and
// never looks for or creates a journal beside it, which a read-only share
// needs. The price is that a file changed while it is open is not noticed;
// the readers here open, read and close at once. The file may come from
// anywhere, so the connection runs in defensive mode with triggers, views
// and untrusted schema functions off, and only tables are read. A file must
// hold every page its header counts, and a table's pages pass SQLite's own
// check before its rows are read.
#include "data/database_format.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <set>

#include <sys/stat.h>

namespace plat::dbformat {

namespace {

// Cells are at most a few hundred bytes; anything far larger is refused by
// SQLite itself before it is copied.
constexpr int kMaxCellBytes = 1 << 20;

struct Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};
using ConnectionPtr = std::shared_ptr<Connection>;

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::string quoted(std::string_view identifier) {
    std::string out = "\"";
    for (char c : identifier) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The path as the path part of a "file:" URI: every byte but the unreserved
// ones and '/' percent-encoded, so '?', '#' and '%' in a name stay the name.
std::string uriPath(const std::string& path) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (char c : path) {
        auto u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

DatabaseErrc codeOf(int rc) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB: return DatabaseErrc::NotADatabase;
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_PERM: return DatabaseErrc::ReadFailed;
    default: return DatabaseErrc::Corrupt;
    }
}

Error sqliteError(sqlite3* db, int rc, const std::string& what) {
    return databaseError(codeOf(rc), what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
}

Result<Statement> prepare(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return sqliteError(db, rc, "cannot be read");
    return statement;
}

const char* kindName(int type) {
    switch (type) {
    case SQLITE_INTEGER: return "a whole number";
    case SQLITE_FLOAT: return "a decimal number";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "binary data";
    default: return "nothing";
    }
}

Result<sqlite3_int64> pragmaNumber(sqlite3* db, const std::string& path, const char* sql) {
    auto statement = prepare(db, sql);
    if (!statement) return statement.error().within(path);
    int rc = sqlite3_step(statement.value().get());
    if (rc != SQLITE_ROW) return sqliteError(db, rc, path);
    return sqlite3_column_int64(statement.value().get(), 0);
}

// A file cut short still opens: SQLite reads the missing part of its last
// page as zeros, and the rows there as empty. The header says how many
// pages the file has; the file must hold them all.
Result<void> checkWhole(sqlite3* db, const std::string& path) {
    auto pages = pragmaNumber(db, path, "PRAGMA page_count");
    if (!pages) return pages.error();
    auto pageSize = pragmaNumber(db, path, "PRAGMA page_size");
    if (!pageSize) return pageSize.error();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return databaseError(DatabaseErrc::ReadFailed, path + ": cannot be read: " + std::strerror(errno));
    const auto need = static_cast<std::uint64_t>(pages.value()) * static_cast<std::uint64_t>(pageSize.value());
    if (static_cast<std::uint64_t>(st.st_size) < need)
        return databaseError(DatabaseErrc::Corrupt, path + ": cut short: " + std::to_string(st.st_size) +
                                                        " bytes where its header says " + std::to_string(pages.value()) +
                                                        " pages of " + std::to_string(pageSize.value()) + " bytes (" +
                                                        std::to_string(need) + ")");
    return success();
}

// Rows whose bytes were lost (zeroed pages, a bad copy) read as rows that
// hold none of their columns, which SQLite fills with the columns' defaults:
// nothing in the values tells them from rows written that way. SQLite's own
// check of the table's pages tells them apart (a lost row's key and size do
// not fit its page), so it runs before a row is read.
Result<void> checkPages(sqlite3* db, const std::string& table) {
    auto statement = prepare(db, "PRAGMA quick_check(" + quoted(table) + ")");
    if (!statement) return statement.error();
    int rc = sqlite3_step(statement.value().get());
    if (rc != SQLITE_ROW) return sqliteError(db, rc, table + " cannot be read");
    const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(statement.value().get(), 0));
    std::string finding = first ? first : "";
    if (finding == "ok") return success();
    // The first finding alone, without the line that names the schema.
    if (finding.rfind("*** ", 0) == 0 && finding.find('\n') != std::string::npos)
        finding.erase(0, finding.find('\n') + 1);
    if (std::size_t end = finding.find('\n'); end != std::string::npos) finding.resize(end);
    return databaseError(DatabaseErrc::Corrupt, table + " is damaged: " + finding);
}

class SqliteCursor final : public TableCursor {
public:
    SqliteCursor(ConnectionPtr connection, Statement statement, std::string table, std::vector<ColumnSpec> columns)
        : connection_(std::move(connection)), statement_(std::move(statement)), table_(std::move(table)),
          columns_(std::move(columns)) {}

    Result<bool> next(std::vector<CellValue>& row) override {
        int rc = sqlite3_step(statement_.get());
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) return sqliteError(connection_->db, rc, table_ + " cannot be read");
        ++rowNumber_;
        row.resize(columns_.size());
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            if (auto stored = cellAt(static_cast<int>(i), row[i]); !stored) return stored.error();
        }
        return true;
    }

private:
    Error badValue(std::size_t column, const std::string& what) const {
        return databaseError(DatabaseErrc::BadValue, table_ + " row " + std::to_string(rowNumber_) + ", column " +
                                                         columns_[column].name + ": " + what);
    }

    Result<void> cellAt(int i, CellValue& cell) {
        sqlite3_stmt* s = statement_.get();
        const auto column = static_cast<std::size_t>(i);
        const int type = sqlite3_column_type(s, i);
        cell = CellValue{};
        if (type == SQLITE_NULL) return success();
        switch (columns_[column].type) {
        case ColumnType::Long: {
            if (type != SQLITE_INTEGER) return badValue(column, std::string(kindName(type)) + " where a number belongs");
            sqlite3_int64 v = sqlite3_column_int64(s, i);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
                return badValue(column, std::to_string(v) + " is out of the range of a long");
            cell.number = static_cast<std::int32_t>(v);
            return success();
        }
        case ColumnType::YesNo: {
            // Yes is -1 in the Windows product's files and 1 in SQL's.
            sqlite3_int64 v = type == SQLITE_INTEGER ? sqlite3_column_int64(s, i) : 2;
            if (type != SQLITE_INTEGER || (v != 0 && v != 1 && v != -1))
                return badValue(column, "a Yes/No value must be 0, 1 or -1");
            cell.yes = v != 0;
            return success();
        }
        case ColumnType::Text: {
            if (type != SQLITE_TEXT) return badValue(column, std::string(kindName(type)) + " where text belongs");
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
            const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(s, i));
            if (!text) return sqliteError(connection_->db, SQLITE_NOMEM, table_ + " cannot be read");
            if (bytes > kMaxTextLength)
                return badValue(column, "text of " + std::to_string(bytes) + " bytes, more than " +
                                            std::to_string(kMaxTextLength));
            if (std::memchr(text, '\0', bytes)) return badValue(column, "text with a NUL character");
            cell.text.assign(text, bytes);
            return success();
        }
        }
        return success();
    }

    ConnectionPtr connection_;
    Statement statement_;
    std::string table_;
    std::vector<ColumnSpec> columns_;
    std::size_t rowNumber_ = 0;
};

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

class SqliteReader final : public FormatReader {
public:
    explicit SqliteReader(ConnectionPtr connection) : connection_(std::move(connection)) {}

    std::string_view name() const override { return "SQLite"; }

    Result<std::unique_ptr<TableCursor>> openTable(std::string_view table, const std::vector<ColumnSpec>& columns,
                                                   const std::vector<std::string>& sortColumns) override {
        sqlite3* db = connection_->db;
        const std::string tableName(table);
        auto kind = prepare(db, "SELECT type FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE "
                                "AND type IN ('table', 'view')");
        if (!kind) return kind.error();
        sqlite3_bind_text(kind.value().get(), 1, tableName.data(), static_cast<int>(tableName.size()), SQLITE_STATIC);
        int rc = sqlite3_step(kind.value().get());
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return sqliteError(db, rc, "cannot be read");
        if (rc == SQLITE_DONE) return databaseError(DatabaseErrc::MissingTable, "no table " + tableName);
        if (std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(kind.value().get(), 0)), "table") != 0)
            return databaseError(DatabaseErrc::MissingTable, tableName + " is a view, not a table");

        auto info = prepare(db, "SELECT name FROM pragma_table_info(?1)");
        if (!info) return info.error();
        sqlite3_bind_text(info.value().get(), 1, tableName.data(), static_cast<int>(tableName.size()), SQLITE_STATIC);
        std::set<std::string> present;
        while ((rc = sqlite3_step(info.value().get())) == SQLITE_ROW) {
            if (const unsigned char* n = sqlite3_column_text(info.value().get(), 0))
                present.insert(lowered(reinterpret_cast<const char*>(n)));
        }
        if (rc != SQLITE_DONE) return sqliteError(db, rc, "cannot be read");

        std::string missing;
        auto need = [&](const std::string& column) {
            if (!present.count(lowered(column)) && missing.find(" " + column + ",") == std::string::npos)
                missing += " " + column + ",";
        };
        for (const ColumnSpec& c : columns) need(c.name);
        for (const std::string& c : sortColumns) need(c);
        if (!missing.empty()) {
            missing.pop_back();
            return databaseError(DatabaseErrc::MissingColumn, tableName + " has no column" + missing);
        }

        if (auto sound = checkPages(db, tableName); !sound) return sound.error();

        std::string sql = "SELECT ";
        for (std::size_t i = 0; i < columns.size(); ++i) sql += (i ? ", " : "") + quoted(columns[i].name);
        if (columns.empty()) sql += "1";
        sql += " FROM " + quoted(tableName);
        std::string order;
        for (const std::string& c : sortColumns) order += (order.empty() ? " ORDER BY " : ", ") + quoted(c);
        // Rows that tie come in the order they were stored, so the first row
        // of a file stays the first row read. A table without row ids has no
        // such order to keep.
        auto statement = prepare(db, sql + order + (order.empty() ? " ORDER BY rowid" : ", rowid"));
        if (!statement) statement = prepare(db, sql + order);
        if (!statement) return statement.error();
        return std::unique_ptr<TableCursor>(
            std::make_unique<SqliteCursor>(connection_, std::move(statement.value()), tableName, columns));
    }

    Result<std::vector<std::string>> tableNames() override {
        auto statement = prepare(connection_->db, "SELECT name FROM sqlite_schema WHERE type = 'table' "
                                                  "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
        if (!statement) return statement.error();
        std::vector<std::string> names;
        int rc;
        while ((rc = sqlite3_step(statement.value().get())) == SQLITE_ROW) {
            if (const unsigned char* n = sqlite3_column_text(statement.value().get(), 0))
                names.emplace_back(reinterpret_cast<const char*>(n));
        }
        if (rc != SQLITE_DONE) return sqliteError(connection_->db, rc, "cannot be read");
        return names;
    }

private:
    ConnectionPtr connection_;
};

}  // namespace

Result<std::unique_ptr<FormatReader>> openSqlite(const std::string& path) {
    auto connection = std::make_shared<Connection>();
    const std::string uri = "file:" + uriPath(path) + "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &connection->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) return sqliteError(connection->db, rc, path + " cannot be opened");
    sqlite3* db = connection->db;
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxCellBytes);
    // Each page's cells are checked as it is read, so a damaged page is an
    // error rather than whatever its bytes happen to say.
    sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
    // The check of a table's pages (checkPages) is of the file's structure,
    // not of the rules its writer declared.
    sqlite3_exec(db, "PRAGMA ignore_check_constraints=ON", nullptr, nullptr, nullptr);
    // The header and the schema are read now, so a damaged file is found
    // at open rather than at the first table.
    auto probe = prepare(db, "SELECT count(*) FROM sqlite_schema");
    if (!probe) return probe.error().within(path);
    rc = sqlite3_step(probe.value().get());
    if (rc != SQLITE_ROW) return sqliteError(db, rc, path);
    if (auto whole = checkWhole(db, path); !whole) return whole.error();
    return std::unique_ptr<FormatReader>(std::make_unique<SqliteReader>(std::move(connection)));
}

}  // namespace plat::dbformat
