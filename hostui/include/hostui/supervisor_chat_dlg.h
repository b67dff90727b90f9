// CSupervisorChatDlg: "Remote Supervisor Chat", one line of text for the
// supervisor at another station.
//
// The mailbox record holds the line in a fixed 66 characters, so the edit
// takes no more and the message comes back blank-padded to exactly 66. The
// dialog has no system menu and its Cancel is hidden: Send is the way out,
// Escape the only other.
#pragma once

#include "platform/ui/dialog.h"

#include <string>

namespace marten {

class CSupervisorChatDlg : public plat::Dialog {
public:
    static constexpr int kMessageEdit = 1046;
    static constexpr int kSendButton = plat::kIdOk;
    static constexpr std::size_t kMessageLength = 66;

    CSupervisorChatDlg();

    // After Send: the message, exactly kMessageLength characters.
    const std::string& Message() const { return m_strMessage; }

protected:
    void onInitDialog() override;
    void onOK() override;

private:
    std::string m_strMessage;
};

}  // namespace marten
