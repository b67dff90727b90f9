// The selection step of a full inquiry: what the teller is offered in the
// inquiry type's dialog and what the answer asks of the host.
//
// The dialogs are the teller's (inquiry_exchange.h); this only settles the
// prefill and turns the answer into an ask and the simulated host's event.
// formatAccount is the engine's FormatAccount without padding; an account
// search keeps the name as typed.
#pragma once

#include "inquiry_exchange.h"
#include "inquiry_request.h"
#include "inquiry_types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace marten {

struct InquirySelection {
    InquiryAsk ask;
    std::int16_t nSimEvent = 0;
};

// The account text a selection dialog is offered: the record's account (its
// first 16 characters) without its leading '0's when it is not all zeros or
// the inquiry is made within a transaction; nothing otherwise.
std::optional<std::string> InquiryPrefill(std::string_view recordAccount, bool inTransaction);

// Nothing when the teller cancelled.
std::optional<InquirySelection> SelectInquiry(const InquiryType& type, std::string_view recordAccount,
                                              bool inTransaction, InquiryTeller& teller,
                                              const std::function<std::string(std::string_view)>& formatAccount);

}  // namespace marten
