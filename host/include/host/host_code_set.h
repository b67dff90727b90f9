// CHostCodeSet: the recordset over the site's host-code table (HostCodes in
// host.mdb), read row by row in order of bank, then host type.
//
// The translation map (host_code_map.h) is filled from it at start-up and by
// the hostdb tool's check. Each MoveNext() fills the row's fields; a row with
// a cell of the wrong kind is an error for the file.
#pragma once

#include "host/host_code_entry.h"

#include "platform/data/database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marten {

// One row of HostCodes.
struct HostCodeRow {
    std::int32_t lCommandID = 0;   // teller command number minus 1024; -1 = not a command
    bool bRemoved = false;         // the row deletes the command instead of defining it
    CHostCodeEntry entry;          // the other nine columns
};

class CHostCodeSet {
public:
    static constexpr const char* kTable = "HostCodes";
    static constexpr const char* kSort = "nBankID, nHostID";

    // The table's columns, in the order they are read.
    static const std::vector<plat::ColumnSpec>& Columns();
    static const std::vector<std::string>& SortColumns();

    // Opens the recordset over HostCodes; fails when the table or a column is
    // missing.
    static plat::Result<CHostCodeSet> Open(plat::Database& database);

    // Reads the next row into m_row: true, or false after the last row.
    plat::Result<bool> MoveNext();
    const HostCodeRow& Row() const { return m_row; }
    // 1 for the first row read.
    std::size_t RowNumber() const { return m_recordset.rowNumber(); }

private:
    explicit CHostCodeSet(plat::Recordset recordset) : m_recordset(std::move(recordset)) {}

    plat::Recordset m_recordset;
    HostCodeRow m_row;
};

}  // namespace marten
