/*
 * Reads the sub-menu table row by row. Open ties a recordset to the column list and sort order
 * given here, and each MoveNext fetches one row and copies it field by field into m_row, so m_row
 * holds table data only after a MoveNext that returned true.
 */
#include "host/sub_menu_set.h"

namespace marten {

namespace {

// Positions in Columns().
enum Column : std::size_t {
    // Must keep the order of the list in Columns(): MoveNext reads by these positions, so a column
    // inserted in one place only would shift the fields after it.
    kOrder, kMenuID, kMenuPos, kChildID, kCommandID, kMenuName, kIsPopup, kIsSeparator, kRemoved, kDescription,
};

}  // namespace

const std::vector<plat::ColumnSpec>& CSubMenuSet::Columns() {
    using plat::ColumnType;
    static const std::vector<plat::ColumnSpec> columns = {
        {"nOrder", ColumnType::Long},          {"nMenuID", ColumnType::Long},
        {"nMenuPos", ColumnType::Long},        {"nChildID", ColumnType::Long},
        {"nCommandID", ColumnType::Long},      {"strMenuName", ColumnType::Text},
        {"bIsPopup", ColumnType::YesNo},       {"bIsSeparator", ColumnType::YesNo},
        {"bRemoved", ColumnType::YesNo},       {"strDescription", ColumnType::Text},
    };
    return columns;
}

const std::vector<std::string>& CSubMenuSet::SortColumns() {
    static const std::vector<std::string> sort = {"nMenuID", "nMenuPos"};
    return sort;
}

plat::Result<CSubMenuSet> CSubMenuSet::Open(plat::Database& database) {
    auto recordset = database.openTable(kTable, Columns(), SortColumns());
    if (!recordset) return recordset.error();
    return CSubMenuSet(std::move(recordset.value()));
}

plat::Result<bool> CSubMenuSet::MoveNext() {
    auto more = m_recordset.next();
    // An error or the end of the table returns here, so m_row keeps the last row read.
    if (!more || !more.value()) return more;
    const plat::Recordset& r = m_recordset;
    m_row.nOrder = r.getLong(kOrder);
    m_row.nMenuID = r.getLong(kMenuID);
    m_row.nMenuPos = r.getLong(kMenuPos);
    m_row.nChildID = r.getLong(kChildID);
    m_row.nCommandID = r.getLong(kCommandID);
    m_row.strMenuName = r.getText(kMenuName);
    m_row.bIsPopup = r.getYesNo(kIsPopup);
    m_row.bIsSeparator = r.getYesNo(kIsSeparator);
    m_row.bRemoved = r.getYesNo(kRemoved);
    m_row.strDescription = r.getText(kDescription);
    return true;
}

}  // namespace marten
