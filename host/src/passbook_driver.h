// Typed calls into the passbook printer component
// ("SiskinSvr.PassbookTarget") by DISPID.
//
// The engine hands it the lines of the host's passbook pages one at a time
// and says when the last page is done. Printing is the component's business;
// the engine keeps no result. A call the component fails raises an error to
// the automation member that runs the engine, which the teller application
// hears as an automation exception.
#pragma once

#include "platform/base/currency.h"
#include "platform/base/date.h"
#include "platform/automation/dispatch_ptr.h"

#include <cstdint>

namespace marten {

class PassbookDriver {
public:
    void Attach(plat::DispatchPtr printer) { printer_ = std::move(printer); }
    void Release() { printer_.reset(); }
    bool IsBound() const { return static_cast<bool>(printer_); }

    // kind: the entry kind's character code ('D', 'W', 'I', ...).
    void PrintLine(std::int16_t code, plat::Date date, plat::Currency balance, plat::Currency amount,
                   std::int16_t kind, bool negative);
    void FinishPrint();

private:
    plat::DispatchPtr printer_;
};

}  // namespace marten
