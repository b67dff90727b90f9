// Showing a host reply to the teller until the host message and rejection
// dialogs exist.
//
// An invalid reply gets the two stop messages the teller's help desk knows.
// An accept, a rejection or an override request is shown as one plain
// message box holding the reply's text, and the desktop's transcript notes
// that the real dialog is not there yet, so a UI script or a reader of the
// transcript can tell the stand-in from the dialog. Single user-interface
// thread; the message boxes are modal.
#pragma once

#include "host_messages.h"

#include <cstdint>
#include <string>

namespace marten {

// The reply's message text: its 1,200 characters up to the first NUL.
std::string ReplyText(const CHostReply& reply);

// The two stop messages for a reply of unknown kind. Answers 1.
std::int32_t ShowInvalidReply(const CHostReply& reply);

// Shows a reply by its kind: 'A' with caption "Host Message"; 'N', 'R', 'S'
// and 'T' with caption "Host Rejection Message"; any other kind as an
// invalid reply. Answers the message box's answer (1 for OK), or 1 for an
// invalid reply.
std::int32_t ShowHostReply(const CHostReply& reply);

}  // namespace marten
