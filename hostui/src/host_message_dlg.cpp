/*
 * Shows one page of a host reply and lets the teller finish, fetch the next page or start an
 * inquiry. On opening, the reply text is laid out on a character page, the text control is sized
 * to that page, and the buttons and the window are then placed around it. The page and inquiry
 * commands end this dialog before they call the engine, which carries on from there. Escape acts
 * as Finished, except during a re-entry, when it is noted and handed over by the destructor.
 */
#include "hostui/host_message_dlg.h"

#include "message_text_control.h"
#include "platform/ui/desktop.h"
#include "platform/loop/keys.h"
#include "platform/ui/window_render.h"

#include <algorithm>
#include <cstring>

namespace marten {

namespace {

plat::DialogTemplate messageTemplate() {
    using plat::WindowClass;
    namespace style = plat::style;
    plat::DialogTemplate t;
    t.caption = "Host Message";
    t.cx = 316;
    t.cy = 194;
    t.controls = {
        {WindowClass::Button, plat::kIdOk, "&Finished", style::DefaultButton, 6, 176, 60, 14},
        {WindowClass::Button, CHostMessageDlg::kPrevPageButton, "Pre&v Page", 0, 67, 176, 60, 14, false},
        {WindowClass::Button, CHostMessageDlg::kNextPageButton, "&Next Page", 0, 128, 176, 60, 14},
        {WindowClass::Button, CHostMessageDlg::kInquiryButton, "&Inquiry", 0, 189, 176, 60, 14},
        {WindowClass::Button, CHostMessageDlg::kPrintButton, "&Print", 0, 250, 176, 60, 14, false},
        {WindowClass::Static, CHostMessageDlg::kMessageText, "", 0, 5, 23, 302, 145, true,
         CMessageTextControl::kClassName},
        {WindowClass::Static, -1, "Account #:", 0, 65, 7, 36, 8},
        {WindowClass::Edit, CHostMessageDlg::kAccountEdit, "", style::EditAutoScroll, 105, 5, 75, 14},
    };
    t.factory = &CMessageTextControl::Make;
    return t;
}

// The smallest rectangle that holds both; it gives the extent of the button row from its first and
// last button.
plat::Rect Union(const plat::Rect& a, const plat::Rect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Keeps the size, puts the top-left corner at (x, y).
void MoveTo(plat::Window& w, int x, int y) { w.move({x, y, x + w.rect().width(), y + w.rect().height()}); }

}  // namespace

CHostMessageDlg::CHostMessageDlg(CHostDialogEngine& engine, ShownReply reply)
    : Dialog(messageTemplate()), m_engine(engine), m_reply(reply) {}

CHostMessageDlg::~CHostMessageDlg() {
    // The Escape that ended a re-entry belongs to the teller application.
    m_escape.handOver();
}

void CHostMessageDlg::onInitDialog() {
    if (!m_strCaption.empty()) setText(m_strCaption);
    m_escape.forget();
    control(kAccountEdit)->setText(m_strAccount);
    control(kAccountEdit)->enable(false);

    // The formatter writes only the characters of the message, so the blanks set here are what
    // shows in positions that its cursor moves skip.
    char page[kMessagePageBytes];
    std::memset(page, ' ', sizeof page);
    page[kMessagePageBytes - 1] = '\0';
    const MessagePageSize size = FormatMessagePage(m_reply.strText, page);
    LayOut(page, size);

    control(kNextPageButton)->enable(!m_reply.bLastPage);
    // This hides the button but leaves m_bInquiryButton set, so the row keeps its space. Inquiry
    // tests visibility as well for this reason.
    if (m_bHideInquiry) control(kInquiryButton)->show(false);
    // As a C string: the control shows the page up to its terminator.
    control(kMessageText)->setText(std::string(page, strnlen(page, sizeof page)));
}

void CHostMessageDlg::LayOut(const char* page, MessagePageSize size) {
    plat::Window& prev = *control(kPrevPageButton);
    plat::Window& finished = *control(plat::kIdOk);
    plat::Window& next = *control(kNextPageButton);
    plat::Window& inquiry = *control(kInquiryButton);
    auto& text = *controlAs<CMessageTextControl>(kMessageText);

    // The hidden Prev Page marks where the row starts.
    prev.show(false);
    const plat::Rect first = prev.rect();
    // The flag is cleared for good, not just for the layout: Inquiry later refuses to run because
    // of it.
    if (m_bInstantInquiry) m_bInquiryButton = false;
    if (!m_bInquiryButton) inquiry.show(false);
    plat::Window& last = m_bInquiryButton ? inquiry : next;
    // In template units the row runs from 67 to 249 with Inquiry, 182 wide, and from 67 to 188
    // without it, 121 wide. Finished isn't counted at its own place, as it moves to that of Prev
    // Page below.
    const plat::Rect row = Union(first, last.rect());
    const int rowWidth = row.right - row.left;

    // The control is exactly as wide as one row of the page, so each row is a line.
    text.SetFont(PageFont());
    // The width is a count of characters. Clamping keeps the view inside the page buffer.
    const int measured = std::clamp(size.width, 0, kMessagePageBytes - 1);
    const plat::Size extent = plat::textExtent(text.font(), std::string_view(page, measured));
    const plat::Rect placed = text.rect();
    text.move({placed.left, placed.top, placed.left + extent.cx, placed.top + extent.cy * size.lines + 2});

    plat::Rect shown = text.rect();
    const int labelWidth = shown.width();
    const bool narrow = labelWidth < rowWidth;
    int offset = 0;
    if (narrow) {
        MoveTo(text, (rect().width() - rowWidth) / 2, shown.top);
        shown = text.rect();
    } else {
        // The shift that puts the middle of the row under the middle of the text. For text at 5
        // and 500 wide, with a row at 110 and 300 wide, it is 5 + 250 - 150 - 110 = -5: the row
        // starts at 105 and both centres are at 255.
        offset = shown.left + labelWidth / 2 - rowWidth / 2 - row.left;
    }

    const int buttonsTop = shown.bottom + 15;
    if (m_bInquiryButton) MoveTo(inquiry, inquiry.rect().left + offset, buttonsTop);
    MoveTo(finished, first.left + offset, buttonsTop);
    MoveTo(next, next.rect().left + offset, buttonsTop);

    // The window, frame and caption included, ends 15 pixels right of the
    // text (of the row, when that is wider) and 45 below the buttons.
    const plat::Rect end = last.rect();
    const plat::FrameInsets frame = plat::frameInsets(*this);
    const int outerWidth = (narrow ? end.right : shown.right) + 15;
    const int outerHeight = end.bottom + 45;
    const plat::Rect& at = rect();
    // The sizes above include the frame while move takes the rectangle without it, so the insets
    // are subtracted.
    move({at.left, at.top, at.left + outerWidth - frame.left - frame.right,
          at.top + outerHeight - frame.top - frame.bottom});
}

void CHostMessageDlg::onCommand(int id) {
    switch (id) {
    case kNextPageButton: return NextPage();
    case kInquiryButton: return Inquiry();
    default: return Dialog::onCommand(id);
    }
}

void CHostMessageDlg::NextPage() {
    // The command is checked against the button's state, so on the last page it does nothing even
    // if it arrives by another way than a click.
    if (!control(kNextPageButton)->enabled()) return;
    // The engine is told that the next page is wanted before either inquiry below starts.
    m_engine.MarkNextPage();
    endDialog(plat::kIdOk);
    if (m_bInstantInquiry) m_engine.InstantInquiry(true);
    else m_engine.Inquire(false, false);
}

void CHostMessageDlg::Inquiry() {
    if (!m_bInquiryButton || !control(kInquiryButton)->visible()) return;
    endDialog(plat::kIdOk);
    m_engine.Inquire(m_bInTransaction, true);
}

bool CHostMessageDlg::preTranslate(const plat::Message& m) {
    if (!plat::EscapeHandOver::isEscape(m)) return false;
    plat::Window* target = plat::Window::fromHandle(m.window);
    // Escape meant for a window outside this dialog is left alone.
    if (!target || target->topLevel() != this) return false;
    if (!m_engine.IsReentry()) {
        onCommand(plat::kIdOk);
        return true;
    }
    // The dialog's own keys cancel it; the key goes on to the main window afterwards.
    m_escape.note();
    return false;
}

// Only the page text gets its own colours; an empty result leaves the other controls with their
// defaults.
std::optional<plat::ControlColors> CHostMessageDlg::controlColors(const plat::Window& control) const {
    if (control.controlId() != kMessageText) return std::nullopt;
    return kMessagePageColors;
}

}  // namespace marten
