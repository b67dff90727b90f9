// CHostRejectDlg: "Host Rejection Message", the host's refusal of a posting
// shown to the teller, who chooses Cancel (2), Modify (1010) or Override
// (1012), or looks at the account first (Inquire, the dialog stays open).
//
// The host engine opens it with the reply and the flags the posting calls
// for, runs it and acts on the result. For a reply that needs supervisor
// approval ('S'), Override ends the dialog only once a teller of authority 4
// or more approves: the signed-on teller, else a supervisor in the override
// dialog. The approver's number is then the transaction's override ID.
// Enter cancels. Escape cancels; during a re-entry the Escape also goes on to
// the application's main window once the dialog is gone.
#pragma once

#include "hostui/host_dialog_engine.h"

#include "platform/ui/dialog.h"
#include "platform/ui/escape_hand_over.h"
#include "platform/paint/font_metrics.h"

#include <optional>
#include <string>

namespace marten {

class CHostRejectDlg : public plat::Dialog {
public:
    static constexpr int kMessageText = 1003;
    static constexpr int kModify = 1010;
    static constexpr int kInquire = 1011;
    static constexpr int kOverride = 1012;
    static constexpr int kNextPage = 1013;

    CHostRejectDlg(CHostDialogEngine& engine, ShownReply reply);
    ~CHostRejectDlg() override;

    // Set before the run. Information-only shows the text alone: Cancel, as
    // "Close", is the only button.
    void SetInformationOnly(bool bOn) { m_bInformationOnly = bOn; }
    void SetModifyEnabled(bool bOn) { m_bModifyEnabled = bOn; }
    void SetOverrideEnabled(bool bOn) { m_bOverrideEnabled = bOn; }

    // After 1012 for an 'S' reply: the approving teller's four digits (also
    // given to the engine as the override ID); else empty.
    const std::string& OverrideID() const { return m_strOverrideID; }

protected:
    void onInitDialog() override;
    void onCommand(int id) override;
    bool preTranslate(const plat::Message& m) override;
    // The message page's font (tests lay the dialog out with a narrower one).
    virtual plat::FontSpec PageFont() const;
    std::optional<plat::ControlColors> controlColors(const plat::Window& control) const override;

private:
    void LayOut(int width, int lines);
    void Override();

    CHostDialogEngine& m_engine;
    ShownReply m_reply;
    bool m_bInformationOnly = false;
    bool m_bModifyEnabled = true;
    bool m_bOverrideEnabled = true;
    std::string m_strOverrideID;
    plat::EscapeHandOver m_escape;   // the Escape that ends a re-entry's dialog
};

}  // namespace marten
