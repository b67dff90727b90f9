#include "host_message_display.h"

#include "host_reply_parser.h"

#include "platform/desktop.h"
#include "platform/message_box.h"

#include <string_view>

namespace marten {

namespace {

constexpr const char* kInvalidReplyText =
    "Error:  Invalid host response.\n\nThis may be the result of missing components or an\n"
    "incorrect configuration of the host communications software.";

std::int32_t ShowStandIn(const CHostReply& reply, const char* caption, const char* dialog) {
    plat::desktop().note(std::string("the ") + dialog + " comes later; its reply is shown in a message box");
    return static_cast<std::int32_t>(plat::messageBox({ReplyText(reply), caption, plat::MessageIcon::None}));
}

}  // namespace

std::string ReplyText(const CHostReply& reply) {
    const std::string_view text(reply.GetData() + CHostReply::kTextOffset,
                                static_cast<std::size_t>(CHostReply::kLength - CHostReply::kTextOffset));
    return std::string(text.substr(0, text.find('\0')));
}

std::int32_t ShowInvalidReply(const CHostReply& reply) {
    plat::messageBox({kInvalidReplyText, "Marten", plat::MessageIcon::Stop});
    plat::messageBox({"The invalid host response: \n" + ReplyText(reply), "Marten", plat::MessageIcon::Stop});
    return 1;
}

std::int32_t ShowHostReply(const CHostReply& reply) {
    switch (KindOf(reply)) {
    case ReplyKind::Accepted: return ShowStandIn(reply, "Host Message", "host message dialog");
    case ReplyKind::Rejected:
    case ReplyKind::TellerOverride:
    case ReplyKind::SupervisorOverride:
        return ShowStandIn(reply, "Host Rejection Message", "host rejection dialog");
    default: return ShowInvalidReply(reply);
    }
}

}  // namespace marten
