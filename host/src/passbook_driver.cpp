/*
 * Sends passbook lines and the end of the print to the printer component as method calls by member
 * ID, and turns a failed call into a C++ exception.
 */
#include "passbook_driver.h"

#include "interfaces/passbook_members.h"
#include "platform/automation/dispatch.h"
#include "platform/base/status.h"
#include "platform/automation/variant.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace marten {

namespace {

void call(plat::Dispatch& printer, plat::DispId id, std::vector<plat::Variant> args) {
    plat::ErrorInfo error;
    const plat::Status status = printer.invoke(id, plat::InvokeKind::Method, args, nullptr, &error);
    if (status == plat::Status::Ok) return;
    std::string what = "the passbook printer failed";
    if (!error.description.empty()) what += ": " + error.description;
    else what += " (" + std::string(plat::statusName(status)) + ")";
    // Thrown through PrintLine, this leaves CNativeHost::PrintPassbookPage before it moves the
    // running balance on, so the balance does not count the failed line.
    throw std::runtime_error(what);
}

}  // namespace

void PassbookDriver::PrintLine(std::int16_t code, plat::Date date, plat::Currency balance, plat::Currency amount,
                               std::int16_t kind, bool negative) {
    // With no printer attached the line is dropped without an error.
    if (!printer_) return;
    call(*printer_, passbook::kPrintLine,
         {plat::Variant(code), plat::Variant(date), plat::Variant(balance), plat::Variant(amount),
          plat::Variant(kind), plat::Variant(plat::Bool::of(negative))});
}

void PassbookDriver::FinishPrint() {
    if (printer_) call(*printer_, passbook::kFinishPrint, {});
}

}  // namespace marten
