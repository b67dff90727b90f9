/*
 * Shows a host rejection and lets the teller cancel, inquire, modify or override it. On opening,
 * the reply is formatted as a character page, and the text control, button row and window are
 * sized from it. Modify and Override end the dialog with their own button IDs as the result, while
 * Inquire leaves it open. An override of a reply with status 'S' needs level 4 or higher, from the
 * teller or from someone who approves in a second dialog, and the approving ID is given to the
 * engine before the dialog ends.
 */
#include "hostui/host_reject_dlg.h"

#include "hostmsg/message_page.h"
#include "message_text_control.h"
#include "override_dlg.h"

#include "platform/ui/desktop.h"
#include "platform/loop/keys.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_render.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace marten {

namespace {

constexpr const char* kApprovalText = "\n\nSupervisor approval required to override host rejection.";
constexpr const char* kLevelTooLow = "Unable to Override.\nTeller Level must be Supervisor or Manager!";

plat::DialogTemplate rejectTemplate() {
    using plat::WindowClass;
    namespace style = plat::style;
    plat::DialogTemplate t;
    t.caption = "Host Rejection Message";
    t.cx = 326;
    t.cy = 191;
    t.controls = {
        {WindowClass::Button, plat::kIdCancel, "&Cancel", style::DefaultButton, 5, 169, 60, 14},
        {WindowClass::Button, CHostRejectDlg::kInquire, "&Inquire", 0, 69, 169, 60, 14},
        {WindowClass::Button, CHostRejectDlg::kOverride, "&Override", 0, 133, 169, 60, 14},
        {WindowClass::Button, CHostRejectDlg::kModify, "&Modify", 0, 197, 169, 60, 14},
        {WindowClass::Static, CHostRejectDlg::kMessageText, "", 0, 5, 7, 316, 154, true, CMessageTextControl::kClassName},
        {WindowClass::Button, CHostRejectDlg::kNextPage, "&Next Page", 0, 261, 169, 60, 14},
    };
    t.factory = CMessageTextControl::Make;
    return t;
}

// Shifts sideways by dx but takes top as the new position itself: {10, 50, 70, 64} with dx 5 and
// top 200 becomes {15, 200, 75, 214}.
plat::Rect movedBy(const plat::Rect& r, int dx, int top) {
    return {r.left + dx, top, r.right + dx, top + r.height()};
}

}  // namespace

CHostRejectDlg::CHostRejectDlg(CHostDialogEngine& engine, ShownReply reply)
    : Dialog(rejectTemplate()), m_engine(engine), m_reply(reply) {}

CHostRejectDlg::~CHostRejectDlg() {
    // The Escape that ended a re-entry belongs to the teller application.
    m_escape.handOver();
}

// Used both to measure the page and to draw it. With different fonts the control would no longer
// be one row wide and the columns would break.
plat::FontSpec CHostRejectDlg::PageFont() const { return {"Courier", 10}; }

void CHostRejectDlg::onInitDialog() {
    m_escape.forget();
    control(kNextPage)->show(false);

    // Blanks first, as the formatter leaves untouched the positions that the message skips; the
    // last byte stays the terminator.
    char page[kMessagePageBytes];
    std::fill(page, page + kMessagePageBytes, ' ');
    page[kMessagePageBytes - 1] = '\0';
    const MessagePageSize size = FormatMessagePage(m_reply.strText, page);
    controlAs<CMessageTextControl>(kMessageText)->SetFont(PageFont());
    const int width = std::clamp(size.width, 0, kMessagePageBytes - 1);
    // The first row of the page, width characters long, gives the pixel width of the control.
    LayOut(plat::textExtent(PageFont(), std::string_view(page, static_cast<std::size_t>(width))).cx, size.lines);

    control(kOverride)->enable(m_bOverrideEnabled);
    control(kModify)->enable(m_bModifyEnabled);
    control(kMessageText)->setText(page);

    // Cancel is the one button left and only its label changes: it still ends the dialog with the
    // cancel result. The others are hidden after the layout, so it keeps its place at the left of
    // the row.
    if (m_bInformationOnly) {
        control(kModify)->show(false);
        control(kInquire)->show(false);
        control(kOverride)->show(false);
        control(plat::kIdCancel)->setText("Close");
    }
}

// The text control takes the page's size; the button row goes 15 pixels
// under it, centred under the text unless the text is narrower than the row.
void CHostRejectDlg::LayOut(int textWidth, int lines) {
    plat::Window* text = control(kMessageText);
    plat::Window* cancel = control(plat::kIdCancel);
    plat::Window* modify = control(kModify);
    const plat::Rect a = cancel->rect();
    const plat::Rect b = modify->rect();
    // Cancel and Modify are the outer buttons, 5 to 257 in template units. Next Page lies further
    // right but is hidden and left out of the row.
    const int rowLeft = std::min(a.left, b.left);
    const int rowW = std::max(a.right, b.right) - rowLeft;

    // The height of a line depends on the font alone, so an empty string is enough to measure it.
    const int lineHeight = plat::textExtent(PageFont(), "").cy;
    plat::Rect s{text->rect().left, text->rect().top, text->rect().left + textWidth,
                 text->rect().top + lineHeight * lines + 2};
    const int labelW = s.width();
    const bool narrow = labelW < rowW;
    int offset = 0;
    if (narrow) {
        // The narrow text sits left of the centre.
        const int x = rect().width() / 2 - labelW / 2 - 45;
        s = {x, s.top, x + labelW, s.bottom};
    } else {
        // For text at 5 and 600 wide, with a row at 5 and 400 wide, the shift is 5 + 300 - 200 - 5
        // = 100, which puts both centres at 305.
        offset = s.left + labelW / 2 - rowW / 2 - rowLeft;
    }
    text->move(s);

    const int top = s.bottom + 15;
    // One shift for the four buttons keeps the gaps between them, and they all get the same top.
    for (int id : {kInquire, plat::kIdCancel, kOverride, kModify}) {
        plat::Window* button = control(id);
        button->move(movedBy(button->rect(), offset, top));
    }

    // The outer size, frame and caption included, as the window is sized.
    const plat::Rect& m = modify->rect();
    const plat::FrameInsets frame = plat::frameInsets(*this);
    const int outerW = (narrow ? m.right : s.right) + 15;
    const int outerH = m.bottom + 45;
    const plat::Rect& now = rect();
    move({now.left, now.top, now.left + outerW - frame.left - frame.right,
          now.top + outerH - frame.top - frame.bottom});
}

void CHostRejectDlg::onCommand(int id) {
    switch (id) {
    case kModify: endDialog(kModify); break;
    case kInquire: m_engine.Inquire(true, true); break;
    case kOverride: Override(); break;
    default: Dialog::onCommand(id); break;
    }
}

void CHostRejectDlg::Override() {
    // A status other than 'S' needs no supervisor: the dialog ends at once and no override ID is
    // set here.
    if (m_reply.chStatus != 'S') {
        endDialog(kOverride);
        return;
    }
    const char authority = m_engine.TellerAuthority();
    // A character that isn't a digit counts as level 0, which sends the teller to the approval
    // dialog.
    const int level = authority >= '0' && authority <= '9' ? authority - '0' : 0;
    // A teller of level 4 or higher approves the override alone, under the first four characters
    // of their own ID.
    if (level >= 4) {
        m_strOverrideID = m_engine.TellerID().substr(0, 4);
        m_engine.SetOverrideID(m_strOverrideID);
        endDialog(kOverride);
        return;
    }
    // One dialog for every pass, so that a second pass shows what was typed.
    COverrideDlg approval(m_engine, kApprovalText);
    for (;;) {
        const std::int32_t approved = approval.Run();
        // Zero means that nobody approved. This dialog stays open with no override ID set.
        if (approved == 0) return;   // the teller may choose again
        // A level below 4 gets the warning and another pass; only a sufficient level or a zero
        // leaves the loop.
        if (approved < 4) {
            plat::messageBox({kLevelTooLow, "Marten", plat::MessageIcon::Warning});
            continue;
        }
        char tellerId[16];
        // Pads with zeros to four digits, so 42 becomes "0042". A longer number is cut to its
        // first four: 12345 gives "1234".
        std::snprintf(tellerId, sizeof tellerId, "%04d", approval.TellerID());
        m_strOverrideID = std::string(tellerId).substr(0, 4);
        m_engine.SetOverrideID(m_strOverrideID);
        endDialog(kOverride);
        return;
    }
}

bool CHostRejectDlg::preTranslate(const plat::Message& m) {
    if (!plat::EscapeHandOver::isEscape(m)) return false;
    plat::Window* target = plat::Window::fromHandle(m.window);
    if (!target || target->topLevel() != this) return false;
    // Outside a re-entry Escape is consumed here and closes the dialog as Cancel does. In a
    // re-entry it is noted and let through, and the destructor hands it over.
    if (!m_engine.IsReentry()) {
        endDialog(plat::kIdCancel);
        return true;
    }
    // The dialog's own keys cancel it; the key goes on when the dialog is gone.
    m_escape.note();
    return false;
}

// The page is white on black, as on the host message page.
std::optional<plat::ControlColors> CHostRejectDlg::controlColors(const plat::Window& control) const {
    if (control.controlId() != kMessageText) return std::nullopt;
    return kMessagePageColors;
}

}  // namespace marten
