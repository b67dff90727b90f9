// The override mailbox as files in the mailbox directory (mailbox_names.h).
//
// The message and the request are written to a hidden name beside their own
// and renamed into place, the picture likewise (plat::writeBmp24), so the
// supervisor's station never reads half a file. An answer is opened for
// reading and writing and locked (flock, not waiting); an answer the
// supervisor's station still holds locked is left for the next look.
// Rule: user-interface thread; one request at a time per station.
#pragma once

#include "remote_override/mailbox_names.h"
#include "remote_override/override_mailbox.h"

namespace marten::remote {

class FileMailbox : public OverrideMailbox {
public:
    explicit FileMailbox(MailboxNames names);

    void remove(MailboxFile file) override;
    bool writeMessage(std::string_view text) override;
    bool writeRequestAside(const RequestRecord& record) override;
    bool writePicture(const plat::Canvas& picture) override;
    bool placeRequest() override;
    void dropRequestAside() override;
    bool requestPresent() override;
    std::optional<std::size_t> takeAnswer(AnswerBuffer& into) override;

    const MailboxNames& names() const { return m_names; }

private:
    MailboxNames m_names;
};

}  // namespace marten::remote
