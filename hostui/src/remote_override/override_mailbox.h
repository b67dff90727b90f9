// What a remote supervisor override request does to the mailbox, as the
// request sees it: remove a file, write the message, write the request aside
// and the picture, then put the request in place, look for the request and
// take an answer. file_mailbox.h does it with files; tests fake it.
//
// Rule: a file put in place is whole. The request is renamed into place only
// after the message and the picture are written, so the request's appearance
// tells the supervisor's station that all three are there.
#pragma once

#include "remote_override/override_records.h"

#include "platform/paint/canvas.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace marten::remote {

enum class MailboxFile { Request, Message, Answer };

class OverrideMailbox {
public:
    virtual ~OverrideMailbox() = default;

    // A file that is not there is not an error.
    virtual void remove(MailboxFile file) = 0;
    // The message exactly as given (its own length), whole; false when it
    // could not be written.
    virtual bool writeMessage(std::string_view text) = 0;
    // The request record, written where the supervisor does not look yet.
    virtual bool writeRequestAside(const RequestRecord& record) = 0;
    // The picture of the teller's screen, whole.
    virtual bool writePicture(const plat::Canvas& picture) = 0;
    // The request written aside, renamed into place; false leaves nothing
    // aside.
    virtual bool placeRequest() = 0;
    // The request written aside, dropped.
    virtual void dropRequestAside() = 0;
    virtual bool requestPresent() = 0;
    // The answer, read (up to kAnswerBytes) and removed: how many bytes were
    // read; nothing when there is none or the supervisor still holds it.
    virtual std::optional<std::size_t> takeAnswer(AnswerBuffer& into) = 0;
};

}  // namespace marten::remote
