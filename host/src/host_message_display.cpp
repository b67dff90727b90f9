/*
 * Cuts the message text out of the fixed-length reply and shows it in a second stop box, after the
 * general error.
 */
#include "host_message_display.h"


#include "platform/ui/message_box.h"

#include <string_view>

namespace marten {

namespace {

constexpr const char* kInvalidReplyText =
    "Error:  Invalid host response.\n\nThis may be the result of missing components or an\n"
    "incorrect configuration of the host communications software.";

}  // namespace

std::string ReplyText(const CHostReply& reply) {
    const std::string_view text(reply.GetData() + CHostReply::kTextOffset,
                                static_cast<std::size_t>(CHostReply::kLength - CHostReply::kTextOffset));
    // Without a NUL, find gives npos and substr keeps all 1219 - 19 = 1200 characters.
    return std::string(text.substr(0, text.find('\0')));
}

std::int32_t ShowInvalidReply(const CHostReply& reply) {
    plat::messageBox({kInvalidReplyText, "Marten", plat::MessageIcon::Stop});
    plat::messageBox({"The invalid host response: \n" + ReplyText(reply), "Marten", plat::MessageIcon::Stop});
    return 1;
}

}  // namespace marten
