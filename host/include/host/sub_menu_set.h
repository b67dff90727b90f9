// CSubMenuSet: the recordset over the site's host menu entries (SubMenuItems
// in host.mdb), read row by row in order of menu, then position.
//
// The host menus are built from it (host_menu_build.h) when the teller
// application asks, and the hostdb tool's check shows what they would hold.
// Each MoveNext() fills the row's fields; a row with a cell of the wrong kind
// is an error for the file.
#pragma once

#include "platform/data/database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace marten {

// One row of SubMenuItems.
struct SubMenuRow {
    std::int32_t nOrder = 0;       // read, not used
    std::int32_t nMenuID = 0;      // the menu that receives the entry (a key of the menu map); <= 0: skipped
    std::int32_t nMenuPos = 0;     // zero-based position; negative: replace the item of the same text, else append
    std::int32_t nChildID = 0;     // a popup's key in the menu map, for later rows to fill
    std::int32_t nCommandID = 0;   // a command's identifier minus 1024
    std::string strMenuName;       // the item's text, with '&' mnemonics
    bool bIsPopup = false;
    bool bIsSeparator = false;     // when not a popup
    bool bRemoved = false;         // the row is ignored
    std::string strDescription;    // read, not used
};

class CSubMenuSet {
public:
    static constexpr const char* kTable = "SubMenuItems";

    // The table's columns, in the order they are read.
    static const std::vector<plat::ColumnSpec>& Columns();
    static const std::vector<std::string>& SortColumns();

    // Opens the recordset over SubMenuItems; fails when the table or a
    // column is missing.
    static plat::Result<CSubMenuSet> Open(plat::Database& database);

    // Reads the next row into m_row: true, or false after the last row.
    plat::Result<bool> MoveNext();
    const SubMenuRow& Row() const { return m_row; }
    // 1 for the first row read.
    std::size_t RowNumber() const { return m_recordset.rowNumber(); }

private:
    explicit CSubMenuSet(plat::Recordset recordset) : m_recordset(std::move(recordset)) {}

    plat::Recordset m_recordset;
    SubMenuRow m_row;
};

}  // namespace marten
