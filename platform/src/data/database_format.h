// What a reader of one database file format provides to plat::Database.
//
// database.cpp recognises a file by its first bytes against the table of
// formats (formats()) and hands it to that format's reader; a new format is a
// new reader and one more row, with no change for callers. A reader checks
// the table and its columns when a table is opened and converts every cell to
// its column's type, so callers see typed values or a DatabaseErrc error.
#pragma once

#include "platform/data/database.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat::dbformat {

Error databaseError(DatabaseErrc code, std::string message);

// The rows of one opened table.
class TableCursor {
public:
    virtual ~TableCursor() = default;
    // Fills row (one cell per requested column, in that order) and answers
    // true, or answers false after the last row.
    virtual Result<bool> next(std::vector<CellValue>& row) = 0;
};

class FormatReader {
public:
    virtual ~FormatReader() = default;
    virtual std::string_view name() const = 0;
    virtual Result<std::unique_ptr<TableCursor>> openTable(std::string_view table,
                                                           const std::vector<ColumnSpec>& columns,
                                                           const std::vector<std::string>& sortColumns) = 0;
    virtual Result<std::vector<std::string>> tableNames() = 0;
};

struct Format {
    const char* name;
    std::string_view magic;   // the file's first bytes
    // Opens the file in this format; null for a format that is recognised
    // only to name it in the error.
    Result<std::unique_ptr<FormatReader>> (*open)(const std::string& path);
};

const std::vector<Format>& formats();

Result<std::unique_ptr<FormatReader>> openSqlite(const std::string& path);

}  // namespace plat::dbformat
