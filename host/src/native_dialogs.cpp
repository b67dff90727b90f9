// The dialogs through which the engine settles a reply with the teller.
#include "native_host.h"

#include "host_message_display.h"

namespace marten {

CNativeHost::RejectionAnswer CNativeHost::AskAboutRejection(const CHostReply& reply, bool) {
    return RejectionAnswer{ShowHostReply(reply) == 1 ? 2 : 2, {}};
}

void CNativeHost::ShowAccept(const CHostReply& reply) { (void)ShowHostReply(reply); }

}  // namespace marten
