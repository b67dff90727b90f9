// The report of a reply the engine cannot read: the two stop messages the
// teller's help desk knows ("Error:  Invalid host response." and the reply's
// text). Single user-interface thread; the message boxes are modal.
#pragma once

#include "host_messages.h"

#include <cstdint>
#include <string>

namespace marten {

// The reply's message text: its 1,200 characters up to the first NUL.
std::string ReplyText(const CHostReply& reply);

// The two stop messages for a reply of unknown kind. Answers 1.
std::int32_t ShowInvalidReply(const CHostReply& reply);

}  // namespace marten
