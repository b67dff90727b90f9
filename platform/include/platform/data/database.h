// Read-only access to a small database file: one table at a time, as a
// recordset of typed columns read in a given order.
//
// Who calls it: the host module reads its host-code table (host.mdb) at
// start-up; the hostdb tool checks such a file. Nothing here writes, and
// opening a file never creates anything beside it (no journal, no lock
// file), so a branch file server may share the file read-only.
//
// The file's format is recognised from its first bytes; callers never name
// it. Table and column names come from the caller's code, never from the
// file, and the columns are asked for by name and type up front, so a
// missing column is an error before any row is read.
//
// Rules a caller relies on:
// - Every failure is an Error in ErrorDomain::Database with a DatabaseErrc as
//   its code (isNotFound() tells the one the host module reports apart).
// - A value of the wrong kind for its column, or text longer than
//   kMaxTextLength bytes, is an error for the file (BadValue) at the row
//   that holds it; rows before it have been read. An empty (NULL) cell reads
//   as 0, "" or No.
// - A file larger than kMaxFileBytes is not read (TooLarge). A file shorter
//   than its own header says, or a table whose pages do not hold together
//   (rows whose bytes were lost), is Corrupt before any row is read.
// - A Recordset keeps its database open; either may be destroyed first.
// Single thread per Database and its recordsets.
#pragma once

#include "platform/base/result.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

enum class DatabaseErrc : int {
    NotFound = 1,        // no file at the path
    NotADatabase,        // the file is in no format this layer reads
    UnsupportedFormat,   // a format that is recognised but not read (a Jet file)
    Corrupt,             // the file claims a format but cannot be read in it
    MissingTable,
    MissingColumn,
    BadValue,            // a cell of the wrong kind or too long
    ReadFailed,          // the file could not be read (permissions, I/O)
    TooLarge,            // the file is larger than kMaxFileBytes
};

bool isDatabaseError(const Error& error, DatabaseErrc code);
// The file does not exist (or a directory on its path does not).
inline bool isNotFound(const Error& error) { return isDatabaseError(error, DatabaseErrc::NotFound); }

enum class ColumnType : std::uint8_t { Long, Text, YesNo };

struct ColumnSpec {
    std::string name;
    ColumnType type;
};

// The largest file Database::open reads, in bytes (32 MB). A host database
// of a few thousand rows is well under 1 MB.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{32} << 20;

// The longest text a Text column may hold, in bytes.
constexpr std::size_t kMaxTextLength = 255;

// One cell of the current row, of its column's type.
struct CellValue {
    std::int32_t number = 0;   // Long
    std::string text;          // Text
    bool yes = false;          // YesNo
};

namespace dbformat {
class TableCursor;
class FormatReader;
}  // namespace dbformat

class Recordset {
public:
    Recordset(std::vector<ColumnSpec> columns, std::unique_ptr<dbformat::TableCursor> cursor);
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    ~Recordset();

    // Moves to the next row: true when there is one, false after the last.
    // After an error or the end the recordset stays there.
    Result<bool> next();
    // 1 for the first row read, and so on; 0 before the first.
    std::size_t rowNumber() const { return rowNumber_; }

    // The current row's cells, by the position of the column in the list
    // the recordset was opened with. Asking for a position past the list or
    // for another type than the column's is the caller's bug: it throws
    // std::logic_error.
    std::int32_t getLong(std::size_t column) const;
    const std::string& getText(std::size_t column) const;
    bool getYesNo(std::size_t column) const;

    const std::vector<ColumnSpec>& columns() const { return columns_; }

private:
    const CellValue& cell(std::size_t column, ColumnType type) const;

    std::vector<ColumnSpec> columns_;
    std::unique_ptr<dbformat::TableCursor> cursor_;
    std::vector<CellValue> row_;
    std::size_t rowNumber_ = 0;
    bool done_ = false;
};

class Database {
public:
    // Opens the file read-only. Errors: NotFound, NotADatabase,
    // UnsupportedFormat, Corrupt (also a file cut short), ReadFailed,
    // TooLarge.
    static Result<Database> open(const std::string& path);

    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    ~Database();

    // The rows of a table with the named columns, in the order of the sort
    // columns (each ascending; rows that tie keep the order they were
    // stored in). The table's pages are checked first. Errors: MissingTable,
    // MissingColumn (also for a sort column), Corrupt.
    Result<Recordset> openTable(std::string_view table, const std::vector<ColumnSpec>& columns,
                                const std::vector<std::string>& sortColumns);

    // The names of the file's tables, sorted.
    Result<std::vector<std::string>> tableNames();

    // The format's name ("SQLite").
    std::string_view formatName() const;
    const std::string& path() const { return path_; }

private:
    Database(std::string path, std::unique_ptr<dbformat::FormatReader> reader);

    std::string path_;
    std::unique_ptr<dbformat::FormatReader> reader_;
};

}  // namespace plat
