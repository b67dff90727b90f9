/*
 * Shows the teller station as a window with three static texts: a status line, the fields being
 * entered and a pane of printed lines. Callbacks reach it through the TellerScreen interface,
 * while showExchange and entering are called directly with what is being exchanged or set. Each
 * change updates the stored state first and then rebuilds the whole text of the control concerned.
 * The constructor registers the window as main window and as screen, and the destructor undoes
 * both.
 */
#include "teller_window.h"

#include "platform/paint/canvas.h"
#include "platform/paint/font_metrics.h"
#include "platform/ui/main_window.h"

#include <algorithm>

namespace tellerctl {

namespace {

constexpr int kMargin = 6;
constexpr int kStatusHeight = 16;
// The rows stack downwards with gaps of 6: the status line starts at 6, the entry at 6 + 16 + 6 =
// 28 and the pane at 28 + 34 + 6 = 68.
constexpr int kEntryTop = kMargin + kStatusHeight + 6;
constexpr int kEntryHeight = 34;   // two rows of fields
constexpr int kPaneTop = kEntryTop + kEntryHeight + 6;
constexpr int kStatusId = 100;
constexpr int kPrintedId = 101;
constexpr int kEntryId = 102;

std::string statusLine(bool online) {
    return std::string("Teller station    Host: ") + (online ? "on-line" : "off-line");
}

}  // namespace

TellerWindow::TellerWindow()
    : plat::FrameWindow("Corvid", kClientSize, &MainMenu()),
      status_(this, kStatusId, statusLine(false), {kMargin, kMargin, kClientSize.cx - kMargin, kMargin + kStatusHeight},
              plat::WindowClass::Static, plat::style::StaticNoPrefix),
      entry_(this, kEntryId, "", {kMargin, kEntryTop, kClientSize.cx - kMargin, kEntryTop + kEntryHeight},
             plat::WindowClass::Static, plat::style::StaticNoPrefix),
      printed_(this, kPrintedId, "", {kMargin, kPaneTop, kClientSize.cx - kMargin, kClientSize.cy - kMargin},
               plat::WindowClass::Static, plat::style::StaticNoPrefix) {
    // The three controls already exist here, and the screen is set last, so a callback finds a
    // complete window.
    open();
    plat::setMainWindow(this);
    SetTellerScreen(this);
}

TellerWindow::~TellerWindow() {
    // Callbacks would otherwise go on calling a window that is gone. The main window is reset only
    // if it is still this one.
    SetTellerScreen(nullptr);
    if (plat::mainWindow() == this) plat::setMainWindow(nullptr);
}

void TellerWindow::printed(std::string_view text) {
    // A printed text may hold several lines; the pane keeps as many of the
    // last ones as it shows.
    std::size_t start = 0;
    // With <=, an empty text still adds one empty line, and "a\n" adds "a" and then an empty line.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.emplace_back(line);
        start = end + 1;
    }
    // A line wider than the pane wraps and takes several rows: the rows are
    // counted, so that the newest is never below the pane's foot.
    const plat::FontSpec font = printed_.font();
    const int width = printed_.rect().width();
    // The inner max avoids dividing by a line height of 0; the outer one leaves room for at least
    // one row.
    const std::size_t room =
        static_cast<std::size_t>(std::max(printed_.rect().height() / std::max(plat::lineHeight(font), 1), 1));
    std::size_t rows = 0;
    std::size_t keep = 0;
    // Counts from the newest line back. With room for 5 rows and lines taking 3, 2 and 2 rows,
    // oldest first, the last two use 4, the third would make 7, and `keep` ends at 2.
    for (auto line = lines_.rbegin(); line != lines_.rend(); ++line, ++keep) {
        const std::size_t taken = std::max<std::size_t>(plat::wrapLines(*line, font, width).size(), 1);
        // The newest line is kept even when it alone takes more rows than there are.
        if (rows + taken > room && keep > 0) break;
        rows += taken;
    }
    lines_.erase(lines_.begin(), lines_.end() - static_cast<std::ptrdiff_t>(keep));
    showPrinted();
}

void TellerWindow::onLineChanged(bool online) {
    online_ = online;
    showStatus();
}

// An empty text takes the exchange off the status line again.
void TellerWindow::showExchange(std::string text) {
    exchange_ = std::move(text);
    showStatus();
}

void TellerWindow::showStatus() {
    status_.setText(exchange_.empty() ? statusLine(online_) : statusLine(online_) + "    " + exchange_);
}

// Follows member calls by name. InitHost empties the entry line; a Set call with one argument
// stores it under the rest of the name, so SetAmount with 5 shows "Amount 5". Other calls leave
// the line alone.
void TellerWindow::entering(std::string_view member, const std::vector<std::string>& args) {
    if (member == "InitHost") {
        fields_.clear();
    } else if (member.size() > 3 && member.substr(0, 3) == "Set" && args.size() == 1) {
        const std::string name(member.substr(3));
        // A field set again keeps its place and changes only its value, so the fields stay in the
        // order they were first set.
        auto at = std::find_if(fields_.begin(), fields_.end(), [&](const auto& f) { return f.first == name; });
        if (at == fields_.end()) fields_.emplace_back(name, args[0]);
        else at->second = args[0];
    } else {
        return;
    }
    std::string text;
    for (const auto& [name, value] : fields_) text += (text.empty() ? "" : "    ") + name + " " + value;
    entry_.setText(text);
}

const std::string& TellerWindow::entryText() const { return entry_.text(); }

const std::string& TellerWindow::statusText() const { return status_.text(); }
const std::string& TellerWindow::printedText() const { return printed_.text(); }

// Rebuilds the pane from lines_, which printed has already cut to what fits.
void TellerWindow::showPrinted() {
    std::string text;
    for (const std::string& line : lines_) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    printed_.setText(std::move(text));
}

}  // namespace tellerctl
