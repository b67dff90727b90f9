// CPassbookTarget: the automation object "SiskinSvr.PassbookTarget", a
// stand-in for the branch's passbook printer.
//
// It prints nothing. Each call is appended to the passbook log as one JSON
// line, and the lines handed over until FinishPrint are rendered as one
// readable page in the page file beside it (print_files.h). A file that
// cannot be written fails the call with its reason, which the caller gets as
// an automation error; a line whose log record failed is not kept, and the
// lines of a page that could not be written stay for the next FinishPrint.
#pragma once

#include "platform/automation/server_lock.h"
#include "passbook_line.h"
#include "print_files.h"

#include "platform/automation/dispatch_table.h"

#include <cstdint>
#include <vector>

namespace siskin {

class CPassbookTarget : public plat::DispatchObject<CPassbookTarget> {
public:
    // The files are located when the object is made (print_files.h).
    explicit CPassbookTarget(plat::ServerLock lock);

    static const plat::DispatchTable<CPassbookTarget>& dispatchTable();

    void PrintLine(std::int16_t lineCode, plat::Date entryDate, plat::Currency balance, plat::Currency amount,
                   std::int16_t entryKind, plat::Bool negative);
    void FinishPrint();

    const PrintFiles& Files() const { return m_files; }

private:
    plat::ServerLock m_lock;
    PrintFiles m_files;
    std::vector<PassbookLine> m_lines;   // since the last page
};

}  // namespace siskin
