/*
 * Each automation call is logged first and acted on only once its record is in the log file.
 * PrintLine gathers lines in m_lines; FinishPrint renders them as one page, numbered from what the
 * page file already holds, and then empties the list. Failed file work leaves both methods as an
 * exception carrying the error's message.
 */
#include "passbook_target.h"

#include "passbook_page.h"

#include "interfaces/contract_table.h"
#include "interfaces/passbook_members.h"

#include <stdexcept>
#include <utility>

namespace siskin {

namespace {

void Check(const plat::Result<void>& done) {
    if (!done) throw std::runtime_error(done.error().message);
}

template <plat::DispId Id, auto Fn>
using Entry = contract::Entry<CPassbookTarget, passbook::kMembers, Id, Fn>;

}  // namespace

CPassbookTarget::CPassbookTarget(plat::ServerLock lock) : m_lock(std::move(lock)), m_files(LocatePrintFiles()) {}

void CPassbookTarget::PrintLine(std::int16_t lineCode, plat::Date entryDate, plat::Currency balance,
                                plat::Currency amount, std::int16_t entryKind, plat::Bool negative) {
    const PassbookLine line{lineCode, entryDate, balance, amount, entryKind, negative.value != 0};
    Check(AppendToFile(m_files.strLog, PrintLineJson(line) + "\n"));
    m_lines.push_back(line);
}

void CPassbookTarget::FinishPrint() {
    Check(AppendToFile(m_files.strLog, FinishPrintJson() + "\n"));
    // Numbered on from the file's last page, so pages of earlier runs count.
    plat::Result<std::string> earlier = ReadExisting(m_files.strPages);
    if (!earlier) throw std::runtime_error(earlier.error().message);
    Check(AppendToFile(m_files.strPages, RenderPage(NextPageNumber(earlier.value()), m_lines)));
    // Reached only after the page was appended. An exception above leaves m_lines whole, but the
    // FinishPrint record already logged stays, so a repeated call logs a second one.
    m_lines.clear();
}

const plat::DispatchTable<CPassbookTarget>& CPassbookTarget::dispatchTable() {
    using T = CPassbookTarget;
    static const plat::DispatchTable<CPassbookTarget> table =
        contract::TableOf<T, passbook::kMembers>("CPassbookTarget", Entry<passbook::kPrintLine, &T::PrintLine>{},
                                                 Entry<passbook::kFinishPrint, &T::FinishPrint>{});
    return table;
}

}  // namespace siskin
