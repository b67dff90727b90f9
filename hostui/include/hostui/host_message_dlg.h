// CHostMessageDlg: "Host Message", one page of the host's free-form text
// (the message of an accepted posting, an inquiry's answer, a reply shown
// again), white on black in a 10-point Courier, with Finished, Next Page and
// Inquiry.
//
// The host does the paging: Next Page ends the dialog and asks the engine
// for the next page, which comes as a new reply in a new dialog. Every
// action goes through the engine, after the dialog has been told to end, so
// what the engine opens runs above this dialog. The reply is borrowed; the
// dialog lives for one modal run. An Escape that cancels it during a
// re-entry is handed on to the application's main window once the dialog is
// destroyed.
#pragma once

#include "hostui/host_dialog_engine.h"
#include "hostmsg/message_page.h"
#include "platform/ui/dialog.h"
#include "platform/ui/escape_hand_over.h"

#include <string>

namespace marten {

class CHostMessageDlg : public plat::Dialog {
public:
    static constexpr int kTemplateId = 131;
    static constexpr int kNextPageButton = 1001;
    static constexpr int kInquiryButton = 1002;
    static constexpr int kMessageText = 1003;
    static constexpr int kAccountEdit = 1004;
    static constexpr int kPrevPageButton = 1005;
    static constexpr int kPrintButton = 1013;

    CHostMessageDlg(CHostDialogEngine& engine, ShownReply reply);
    ~CHostMessageDlg() override;

    // The opener's settings, before the run. An empty caption keeps "Host Message".
    void SetCaption(std::string caption) { m_strCaption = std::move(caption); }
    void SetAccountText(std::string account) { m_strAccount = std::move(account); }
    // Given to the engine's Inquire when the teller presses Inquiry.
    void SetInTransaction(bool inTransaction) { m_bInTransaction = inTransaction; }
    // The reply of an instant inquiry: Inquiry leaves the row, and Next Page repeats the inquiry.
    void SetInstantInquiry(bool instant) { m_bInstantInquiry = instant; }
    // Inquiry is hidden after the layout; its place in the row stays.
    void SetHideInquiry(bool hide) { m_bHideInquiry = hide; }

    // Runs the dialog: 1 after Finished, Next Page or Inquiry, 2 when cancelled.
    int Show() { return runModal(); }

    std::optional<plat::ControlColors> controlColors(const plat::Window& control) const override;

protected:
    void onInitDialog() override;
    void onCommand(int id) override;
    bool preTranslate(const plat::Message& m) override;
    // The message text's font.
    virtual plat::FontSpec PageFont() const { return {"Courier", 10}; }

private:
    void LayOut(const char* page, MessagePageSize size);
    void NextPage();
    void Inquiry();

    CHostDialogEngine& m_engine;
    ShownReply m_reply;
    bool m_bHideInquiry = false;
    std::string m_strCaption;
    std::string m_strAccount;
    bool m_bInTransaction = false;
    bool m_bInquiryButton = true;
    plat::EscapeHandOver m_escape;   // the Escape that ends a re-entry's dialog
    bool m_bInstantInquiry = false;
};

}  // namespace marten
