/*
 * Reads the host code table record by record. Open binds the columns and the sort order, and
 * MoveNext copies the next record into a single row object that is reused, so a caller must take
 * what it needs before moving on. At the end of the table or on an error the row keeps its
 * previous values.
 */
#include "host/host_code_set.h"

namespace marten {

namespace {

// Positions in Columns().
enum Column : std::size_t {
    // Fields are fetched by position, so this order must equal that of the list in Columns(); a
    // column added to just one of them shifts those after it.
    kHostID, kBankID, kCommandID, kHostCode, kMiscCode, kMiscCode1, kMiscCode2,
    kTransferCode, kDescription, kAcctOrHold, kRemoved,
};

}  // namespace

const std::vector<plat::ColumnSpec>& CHostCodeSet::Columns() {
    using plat::ColumnType;
    static const std::vector<plat::ColumnSpec> columns = {
        {"nHostID", ColumnType::Long},         {"nBankID", ColumnType::Long},
        {"lCommandID", ColumnType::Long},      {"strHostCode", ColumnType::Text},
        {"strMiscCode", ColumnType::Text},     {"strMiscCode1", ColumnType::Text},
        {"strMiscCode2", ColumnType::Text},    {"strTransferCode", ColumnType::Text},
        {"strDescription", ColumnType::Text},  {"nAcctOrHold", ColumnType::Long},
        {"bRemoved", ColumnType::YesNo},
    };
    return columns;
}

const std::vector<std::string>& CHostCodeSet::SortColumns() {
    // The order matters to CHostCodeMap::Add, where reading order settles which of two generic
    // rows for the same command is kept.
    static const std::vector<std::string> sort = {"nBankID", "nHostID"};
    return sort;
}

plat::Result<CHostCodeSet> CHostCodeSet::Open(plat::Database& database) {
    auto recordset = database.openTable(kTable, Columns(), SortColumns());
    if (!recordset) return recordset.error();
    return CHostCodeSet(std::move(recordset.value()));
}

plat::Result<bool> CHostCodeSet::MoveNext() {
    auto more = m_recordset.next();
    if (!more || !more.value()) return more;
    const plat::Recordset& r = m_recordset;
    m_row.lCommandID = r.getLong(kCommandID);
    m_row.bRemoved = r.getYesNo(kRemoved);
    CHostCodeEntry& e = m_row.entry;
    e.nHostID = r.getLong(kHostID);
    e.nBankID = r.getLong(kBankID);
    e.strHostCode = r.getText(kHostCode);
    e.strMiscCode = r.getText(kMiscCode);
    e.strMiscCode1 = r.getText(kMiscCode1);
    e.strMiscCode2 = r.getText(kMiscCode2);
    e.strTransferCode = r.getText(kTransferCode);
    e.strDescription = r.getText(kDescription);
    e.nAcctOrHold = r.getLong(kAcctOrHold);
    return true;
}

}  // namespace marten
