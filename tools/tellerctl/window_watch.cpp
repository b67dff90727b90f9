#include "window_watch.h"

#include "json_reader.h"

#include "platform/base/clock.h"
#include "platform/loop/message_loop.h"

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

namespace tellerctl {

namespace {

// The time-limit report, ready to write from a signal handler: two buffers,
// one filled while the other is the one to write.
char reports[2][8192];
volatile std::sig_atomic_t currentReport = 0;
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

bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// Blanks and line breaks run together into one space.
std::string oneLine(std::string_view text) {
    std::string out;
    for (char c : text) {
        bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (blank) {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The no-break space of the wait screen, as the transcript gives it (UTF-8).
std::string withPlainSpaces(std::string text) {
    for (std::size_t at; (at = text.find("\xC2\xA0")) != std::string::npos;) text.replace(at, 2, " ");
    return text;
}

bool ruleMatches(const plat::UiRule& rule, const std::string& windowClass, const std::string& caption,
                 const std::vector<std::string>& texts) {
    if (rule.caption && !contains(caption, *rule.caption)) return false;
    if (rule.windowClass && *rule.windowClass != windowClass) return false;
    if (rule.text) {
        bool shown = false;
        for (const std::string& t : texts)
            shown = shown || contains(t, *rule.text) || contains(plat::withoutMnemonic(t), *rule.text);
        if (!shown) return false;
    }
    return true;
}

}  // namespace

WindowWatch::WindowWatch(std::vector<plat::UiRule> rules, std::FILE* transcript, std::FILE* err, bool terminal,
                         bool verbose)
    : rules_(std::move(rules)), transcript_(transcript), err_(err), terminal_(terminal), verbose_(verbose) {
    cookie_io_functions_t io{};
    io.write = [](void* self, const char* data, std::size_t size) -> ssize_t {
        return WindowWatch::written(self, data, size);
    };
    stream_ = fopencookie(this, "w", io);
    if (stream_) setvbuf(stream_, nullptr, _IOLBF, 0);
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

WindowWatch::~WindowWatch() {
    if (terminal_ || !verbose_) {
        plat::messageLoop().killTimer(kProgressWindow, kRedrawTimer);
        plat::messageLoop().killTimer(kProgressWindow, kNamingTimer);
        plat::messageLoop().removeWindowHandler(kProgressWindow);
    }
    if (stream_) std::fclose(stream_);
    clearProgress();
}

long WindowWatch::written(void* self, const char* data, std::size_t size) {
    auto* watch = static_cast<WindowWatch*>(self);
    if (watch->transcript_) {
        std::fwrite(data, 1, size, watch->transcript_);
        std::fflush(watch->transcript_);
    }
    watch->pending_.append(data, size);
    for (std::size_t end; (end = watch->pending_.find('\n')) != std::string::npos;) {
        std::string one = watch->pending_.substr(0, end);
        watch->pending_.erase(0, end + 1);
        watch->line(one);
    }
    return static_cast<long>(size);
}

void WindowWatch::line(std::string_view json) {
    auto parsed = ParseJson(json);
    if (!parsed || parsed.value().kind != JsonNode::Kind::Object) return;
    const JsonNode& event = parsed.value();
    const JsonNode* handle = event.field("window");
    if (!handle || handle->kind != JsonNode::Kind::Number) return;
    const auto window = static_cast<std::uint32_t>(handle->number);
    std::string kind = event.textOf("event");
    if (kind == "open" || kind == "change") {
        opened(window, event, kind == "open");
    } else if (kind == "close") {
        if (open_.erase(window)) {
            clearProgress();
            updateReport();
        }
    }
}

void WindowWatch::opened(std::uint32_t window, const JsonNode& event, bool isNew) {
    Shown shown;
    shown.windowClass = event.textOf("class");
    shown.caption = event.textOf("caption");
    std::vector<std::string> texts;
    std::string& controls = shown.controls;
    if (const JsonNode* list = event.field("controls")) {
        for (const JsonNode& c : list->items) {
            const JsonNode* visible = c.field("visible");
            if (visible && visible->kind == JsonNode::Kind::Bool && !visible->boolean) continue;
            std::string text = withPlainSpaces(c.textOf("text"));
            texts.push_back(c.textOf("text"));
            if (!controls.empty()) controls += "; ";
            controls += c.textOf("class") + " \"" + oneLine(text) + "\"";
            if (c.textOf("class") == "static" && !text.empty())
                shown.text += (shown.text.empty() ? "" : " ") + oneLine(text);
        }
    } else {
        texts.push_back(event.textOf("text"));
        shown.text = oneLine(withPlainSpaces(event.textOf("text")));
    }
    for (const plat::UiRule& rule : rules_) shown.answered = shown.answered || ruleMatches(rule, shown.windowClass, shown.caption, texts);

    auto known = open_.find(window);
    shown.openedAt = known != open_.end() ? known->second.openedAt : plat::clock().tickCount();
    const bool wasAnswered = known != open_.end() && known->second.answered;
    shown.named = known != open_.end() && known->second.named;
    open_[window] = shown;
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
    if (verbose_ && !shown.answered && (isNew || wasAnswered)) {
        clearProgress();
        std::fprintf(err_, "tellerctl:   %s: it waits until it ends by itself or --timeout runs out\n",
                     noRuleText(!rules_.empty()));
    }
    std::fflush(err_);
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
    for (const auto& [handle, shown] : open_)
        if (shown.windowClass == "dialog") dialog = &shown;
    if (!dialog) return;
    const std::uint32_t seconds = (plat::clock().tickCount() - dialog->openedAt) / 1000;
    std::string what = dialog->text.empty() ? dialog->caption : dialog->text;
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
        if (now - shown.openedAt < kNameUnansweredAfterMs) continue;
        clearProgress();
        std::fprintf(err_, "tellerctl: dialog \"%s\" opened: %s\n", shown.caption.c_str(),
                     shown.controls.empty() ? "no controls" : shown.controls.c_str());
        std::fprintf(err_, "tellerctl:   %s: it waits until it ends by itself or --timeout runs out\n",
                     noRuleText(!rules_.empty()));
        std::fflush(err_);
        shown.named = true;
    }
}

void WindowWatch::clearProgress() {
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
        if (!shown.answered) text += rules_.empty() ? " (no UI script answers it)" : " (no rule of the UI script answers it)";
        text += "\n";
    }
    const int next = 1 - currentReport;
    std::size_t n = text.size() < sizeof reports[0] - 1 ? text.size() : sizeof reports[0] - 1;
    std::memcpy(reports[next], text.data(), n);
    reports[next][n] = '\0';
    currentReport = next;
}

void WindowWatch::writeTimeLimitReport(int fd) {
    const char* text = reports[currentReport];
    if (!*text) text = kNoReport;
    std::size_t n = 0;
    while (text[n]) ++n;
    (void)!write(fd, text, n);
}

}  // namespace tellerctl
