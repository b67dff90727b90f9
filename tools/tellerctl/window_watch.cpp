/*
 * Follows the windows the desktop shows and turns them into messages, a redrawn progress line and
 * a time-limit report. The desktop's notices reach shown(), which takes a snapshot of the window,
 * stores it in open_ by handle and refreshes the report. Two timers on the message loop drive the
 * rest: tick() redraws the progress line and nameUnanswered() reports dialogs that have stayed
 * unanswered. Whatever prints a full line calls clearProgress() first, so that it does not run
 * into the progress line. The report is built ahead of time, because writeTimeLimitReport() may
 * only write bytes that are already there.
 */
#include "window_watch.h"

#include "platform/automation/auto_string.h"
#include "platform/base/clock.h"
#include "platform/loop/message_loop.h"
#include "platform/ui/window.h"

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

namespace tellerctl {

namespace {

// The time-limit report, ready to write from a signal handler: two buffers,
// one filled while the other is the one to write.
char reports[2][8192];
// Tells which buffer is the one to write. It is a volatile sig_atomic_t because a signal handler
// reads it while the main code may be changing it.
volatile std::sig_atomic_t currentReport = 0;
// Written when the current buffer is still empty, before a watch has filled one.
const char kNoReport[] = "tellerctl: the time limit ran out\n";

// A handle of tellerctl's own for its timers.
constexpr plat::WindowHandle kProgressWindow = 0x7FFF0002;

// How long a dialog no rule answers stays unnamed: a wait screen that closes
// by itself within it is not worth a line.
constexpr std::uint32_t kNameUnansweredAfterMs = 1000;

// The timers on kProgressWindow: the terminal line's redraw, and a finer one
// so that an unanswered dialog is named soon after its second, not up to a
// second later.
constexpr std::uint32_t kRedrawTimer = 1;
constexpr std::uint32_t kNamingTimer = 2;
constexpr std::uint32_t kNamingCheckMs = 100;

const char* noRuleText(bool hasRules) {
    return hasRules ? "no rule of the UI script answers it" : "no rule answers it (no --ui given)";
}

// Blanks and line breaks run together into one space.
std::string oneLine(std::string_view text) {
    std::string out;
    for (char c : text) {
        bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        // Leading blanks are dropped here and a trailing one below, so " Please \r\n wait "
        // becomes "Please wait".
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// A window's text (Windows-1252) as the terminal reads it (UTF-8).
std::string readable(std::string_view text) { return plat::AutoString::fromAnsi(text).toUtf8(); }

// The no-break space of the wait screen, as a space.
std::string withPlainSpaces(std::string text) {
    // Looks for the two UTF-8 bytes of the no-break space, so the text must have gone through
    // readable() first.
    for (std::size_t at; (at = text.find("\xC2\xA0")) != std::string::npos;) text.replace(at, 2, " ");
    return text;
}

}  // namespace

WindowWatch::WindowWatch(const plat::UiScriptRunner& runner, std::FILE* err, bool terminal, bool verbose)
    : runner_(runner), err_(err), terminal_(terminal), verbose_(verbose) {
    // The handler is needed if either timer runs. A verbose watch that is not on a terminal needs
    // neither: it names dialogs as they open and draws no line.
    if (terminal_ || !verbose_) {
        plat::messageLoop().setWindowHandler(kProgressWindow, [this](const plat::Message& m) {
            if (m.id != plat::msg::Timer) return;
            if (m.wParam == kRedrawTimer) tick();
            else if (m.wParam == kNamingTimer) nameUnanswered();
        });
    }
    if (terminal_) plat::messageLoop().setTimer(kProgressWindow, kRedrawTimer, 1000);
    if (!verbose_) plat::messageLoop().setTimer(kProgressWindow, kNamingTimer, kNamingCheckMs);
    updateReport();
}

// The handler holds `this`, so it has to be removed before the object goes.
WindowWatch::~WindowWatch() {
    if (terminal_ || !verbose_) {
        plat::messageLoop().killTimer(kProgressWindow, kRedrawTimer);
        plat::messageLoop().killTimer(kProgressWindow, kNamingTimer);
        plat::messageLoop().removeWindowHandler(kProgressWindow);
    }
    clearProgress();
}

void WindowWatch::windowOpened(plat::Window& window) { shown(window, true); }

// Only windows already in open_ are followed, so a change to a frame window, which shown() never
// stores, is ignored here.
void WindowWatch::windowChanged(plat::Window& window) {
    if (open_.contains(window.handle())) shown(window, false);
}

void WindowWatch::windowClosed(plat::Window& window) {
    if (open_.erase(window.handle())) {
        clearProgress();
        updateReport();
    }
}

void WindowWatch::shown(plat::Window& window, bool isNew) {
    // The teller application's own window waits for nobody.
    if (window.windowClass() == plat::WindowClass::Frame) return;
    Shown shown;
    shown.windowClass = plat::windowClassName(window.windowClass());
    shown.caption = readable(window.text());
    std::string& controls = shown.controls;
    if (window.windowClass() == plat::WindowClass::MessageBox) {
        // With several static controls, the last one's text is kept.
        for (plat::Window* c : window.children())
            if (c->windowClass() == plat::WindowClass::Static) shown.text = oneLine(withPlainSpaces(readable(c->text())));
    } else {
        for (plat::Window* c : window.children()) {
            if (!c->visible()) continue;
            std::string text = withPlainSpaces(readable(c->shownText()));
            const std::string_view cls = plat::windowClassName(c->windowClass());
            if (!controls.empty()) controls += "; ";
            controls += std::string(cls) + " \"" + oneLine(text) + "\"";
            if (c->windowClass() == plat::WindowClass::Static && !text.empty())
                shown.text += (shown.text.empty() ? "" : " ") + oneLine(text);
        }
    }
    shown.answered = runner_.answers(window);

    // sameAs leaves out openedAt and named. Those belong to the watch, not the window, and are
    // carried over below, so a dialog that changes its text keeps its running time and is not
    // named twice.
    auto known = open_.find(window.handle());
    // A change the watch cannot tell from what it knew says nothing new.
    if (known != open_.end() && known->second.sameAs(shown)) return;
    shown.openedAt = known != open_.end() ? known->second.openedAt : plat::clock().tickCount();
    const bool wasAnswered = known != open_.end() && known->second.answered;
    shown.named = known != open_.end() && known->second.named;
    open_[window.handle()] = shown;
    // Done before the early return for message boxes, so that they appear in the time-limit report
    // too.
    updateReport();
    if (shown.windowClass != "dialog") {
        clearProgress();   // the desktop prints message boxes itself
        return;
    }
    if (verbose_ && isNew) {
        clearProgress();
        std::fprintf(err_, "tellerctl: dialog \"%s\" opened: %s\n", shown.caption.c_str(),
                     controls.empty() ? "no controls" : controls.c_str());
    }
    // Told at opening, and again if a change makes a dialog lose the rule that answered it; other
    // changes repeat nothing.
    if (verbose_ && !shown.answered && (isNew || wasAnswered)) {
        clearProgress();
        std::fprintf(err_, "tellerctl:   %s: it waits until it ends by itself or --timeout runs out\n",
                     noRuleText(runner_.hasRules()));
    }
    std::fflush(err_);
    // Draws the new text at once instead of waiting up to a second for the timer.
    tick();
}

void WindowWatch::running(const std::string& call, const std::string& where) {
    call_ = call;
    where_ = where;
    updateReport();
}

void WindowWatch::tick() {
    nameUnanswered();
    if (!terminal_) return;
    const Shown* dialog = nullptr;
    // With several dialogs open, the one with the highest handle is shown, as the map runs in
    // handle order.
    for (const auto& [handle, shown] : open_)
        if (shown.windowClass == "dialog") dialog = &shown;
    if (!dialog) return;
    const std::uint32_t seconds = (plat::clock().tickCount() - dialog->openedAt) / 1000;
    std::string what = dialog->text.empty() ? dialog->caption : dialog->text;
    // 57 bytes and three dots make 60. The line has to stay short, since the carriage return goes
    // back only to the start of the current terminal row.
    if (what.size() > 60) what = what.substr(0, 57) + "...";
    std::fprintf(err_, "\r\033[K%s (%u s)", what.c_str(), seconds);
    std::fflush(err_);
    progressShown_ = true;
}

void WindowWatch::nameUnanswered() {
    if (verbose_) return;   // named as it opened
    const std::uint32_t now = plat::clock().tickCount();
    for (auto& [handle, shown] : open_) {
        if (shown.windowClass != "dialog" || shown.answered || shown.named) continue;
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to
        // 0x00000300 is 1024 ms, enough to name the dialog.
        if (now - shown.openedAt < kNameUnansweredAfterMs) continue;
        clearProgress();
        std::fprintf(err_, "tellerctl: dialog \"%s\" opened: %s\n", shown.caption.c_str(),
                     shown.controls.empty() ? "no controls" : shown.controls.c_str());
        std::fprintf(err_, "tellerctl:   %s: it waits until it ends by itself or --timeout runs out\n",
                     noRuleText(runner_.hasRules()));
        std::fflush(err_);
        shown.named = true;
    }
}

void WindowWatch::clearProgress() {
    // progressShown_ is set only by tick() on a terminal, so a redirected error stream gets no
    // escape sequences from here.
    if (!progressShown_) return;
    std::fputs("\r\033[K", err_);
    std::fflush(err_);
    progressShown_ = false;
}

void WindowWatch::updateReport() {
    std::string text = "tellerctl: the time limit ran out ";
    text += call_.empty() ? "outside any call" : "while running " + call_ + " (" + where_ + ")";
    text += "\n";
    if (open_.empty()) text += "tellerctl: no window is open\n";
    for (const auto& [handle, shown] : open_) {
        text += "tellerctl: still open: " + shown.windowClass + " \"" + shown.caption + "\"";
        if (!shown.text.empty()) text += " showing \"" + shown.text + "\"";
        if (!shown.answered) text += !runner_.hasRules() ? " (no UI script answers it)" : " (no rule of the UI script answers it)";
        text += "\n";
    }
    // Fills the buffer not in use and switches the index last, so that a handler running in
    // between finds the previous report. Keep this order. Text past 8191 bytes is cut to leave
    // room for the NUL.
    const int next = 1 - currentReport;
    std::size_t n = text.size() < sizeof reports[0] - 1 ? text.size() : sizeof reports[0] - 1;
    std::memcpy(reports[next], text.data(), n);
    reports[next][n] = '\0';
    currentReport = next;
}

// Runs in a signal handler: no allocation, no stdio and no locks, just a length loop and write().
void WindowWatch::writeTimeLimitReport(int fd) {
    const char* text = reports[currentReport];
    if (!*text) text = kNoReport;
    std::size_t n = 0;
    while (text[n]) ++n;
    (void)!write(fd, text, n);
}

}  // namespace tellerctl
