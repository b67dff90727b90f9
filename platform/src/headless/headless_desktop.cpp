#include "platform/headless/headless_desktop.h"

#include "base/json_text.h"
#include "headless/script_actions.h"
#include "platform/base/clock.h"
#include "platform/ui/dialog.h"
#include "platform/loop/keys.h"
#include "platform/ui/message_box.h"
#include "platform/paint/png_writer.h"
#include "platform/paint/raster_font.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <map>

namespace plat {

namespace {

using detail::jsonString;

constexpr WindowHandle kDesktopHandle = kDesktopWindow;

bool reached(std::uint32_t t, std::uint32_t due) { return static_cast<std::int32_t>(t - due) >= 0; }

bool contains(const std::string& haystack, const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
}

// Every text a person reads in the window: its controls' texts.
bool showsText(Window& w, const std::string& text) {
    for (Window* c : w.children())
        if (c->visible() && (contains(c->shownText(), text) || contains(withoutMnemonic(c->shownText()), text)))
            return true;
    return false;
}

bool matches(const UiRule& rule, Window& w) {
    if (rule.caption && !contains(w.text(), *rule.caption)) return false;
    if (rule.windowClass && *rule.windowClass != windowClassName(w.windowClass())) return false;
    if (rule.text && !showsText(w, *rule.text)) return false;
    return true;
}

}  // namespace

struct HeadlessDesktop::Impl {
    struct WindowState {
        std::vector<bool> fired;     // per rule
        std::vector<bool> matched;   // per rule, at the last look
        std::string snapshot;
    };
    struct Sequence {
        WindowHandle window;
        std::vector<UiAction> actions;
        std::size_t next = 0;
        bool waiting = false;
        std::uint32_t resumeAt = 0;
        std::uint32_t timerId = 0;
    };

    std::vector<UiRule> rules;
    std::FILE* transcript = nullptr;
    bool echo = false;
    std::uint32_t start = clock().tickCount();
    std::map<WindowHandle, WindowState> windows;
    std::vector<WindowHandle> openOrder;   // the most recently opened last
    std::vector<Sequence> sequences;
    std::uint32_t nextTimer = 1;
    std::string snapshotDirectory;   // empty: no snapshots
    struct Picture {
        int width = 0;
        std::vector<std::uint8_t> rgb;
        bool operator==(const Picture&) const = default;
    };
    std::map<WindowHandle, Picture> lastPicture;
    unsigned snapshotCount = 0;
    std::string lastSnapshotError;

    // An image of the window, unless it looks as it did in the last one.
    void snapshot(Window& w, const char* event) {
        if (snapshotDirectory.empty()) return;
        auto picture = renderWindow(w);
        if (!picture) return reportSnapshotError(picture.error().message);
        Picture& last = lastPicture[w.handle()];
        Picture now{picture.value().width(), picture.value().rgb()};
        if (now == last && std::strcmp(event, "open") != 0) return;
        last = std::move(now);
        char name[64];
        std::snprintf(name, sizeof name, "/%04u-w%u-%s.png", ++snapshotCount, static_cast<unsigned>(w.handle()), event);
        if (auto written = writePng(picture.value(), snapshotDirectory + name); !written)
            reportSnapshotError(written.error().message);
    }

    void reportSnapshotError(const std::string& message) {
        // Once per kind of failure: a full disk would say so at every change.
        if (message == lastSnapshotError) return;
        lastSnapshotError = message;
        std::fprintf(stderr, "snapshot: %s\n", message.c_str());
    }

    void write(const std::string& body) {
        if (!transcript) return;
        std::fprintf(transcript, "{\"t\":%u,%s}\n", clock().tickCount() - start, body.c_str());
        std::fflush(transcript);
    }

    std::string describe(Window& w) {
        std::string s = "\"window\":" + std::to_string(w.handle()) + ",\"class\":" +
                        jsonString(windowClassName(w.windowClass())) + ",\"caption\":" + jsonString(w.text());
        if (w.windowClass() == WindowClass::MessageBox) {
            std::string text, icon = "none", buttons;
            for (Window* c : w.children()) {
                if (c->windowClass() == WindowClass::Static) text = c->text();
                else if (c->windowClass() == WindowClass::Icon) icon = c->text();
                else if (c->windowClass() == WindowClass::Button)
                    buttons += (buttons.empty() ? "" : ",") + jsonString(withoutMnemonic(c->text()));
            }
            return s + ",\"text\":" + jsonString(text) + ",\"icon\":" + jsonString(icon) + ",\"buttons\":[" + buttons + "]";
        }
        std::string controls;
        for (Window* c : w.children()) {
            controls += controls.empty() ? "{" : ",{";
            controls += "\"id\":" + std::to_string(c->controlId()) + ",\"class\":" +
                        jsonString(windowClassName(c->windowClass())) + ",\"text\":" + jsonString(c->shownText()) +
                        ",\"visible\":" + (c->visible() ? "true" : "false") +
                        ",\"enabled\":" + (c->enabled() ? "true" : "false") + "}";
        }
        return s + ",\"controls\":[" + controls + "]";
    }

    void look(Window& w, bool opened) {
        WindowState& state = windows[w.handle()];
        if (state.fired.empty()) {
            state.fired.assign(rules.size(), false);
            state.matched.assign(rules.size(), false);
        }
        bool any = false;
        for (std::size_t i = 0; i < rules.size(); ++i) {
            bool now = matches(rules[i], w);
            bool fire = now && (!state.fired[i] || (rules[i].repeat && !state.matched[i]));
            state.matched[i] = now;
            if (!fire) continue;
            state.fired[i] = true;
            any = true;
            sequences.push_back({w.handle(), rules[i].actions});
        }
        if (opened && !any && w.windowClass() == WindowClass::MessageBox) {
            // Nobody answers: the default button does.
            for (Window* c : w.children())
                if (c->windowClass() == WindowClass::Button && (c->styleBits() & style::DefaultButton)) {
                    UiAction press;
                    press.kind = UiAction::Kind::Press;
                    press.text = c->text();
                    sequences.push_back({w.handle(), {press}});
                    break;
                }
        }
    }

    void action(WindowHandle w, const std::string& what, const std::string& target) {
        write("\"event\":\"action\",\"window\":" + std::to_string(w) + ",\"action\":" + jsonString(what) +
              ",\"target\":" + jsonString(target));
    }

    // One step of a sequence. Actions that post messages yield, so the next
    // action sees their effect (a Tab moves the focus before the next "type").
    using Step = ScriptStep;

    Step step(Sequence& s, Window& w) {
        const UiAction& a = s.actions[s.next];
        if (a.kind != UiAction::Kind::Wait)
            return performScriptAction(a, w, [this](WindowHandle window, const std::string& what,
                                                    const std::string& target) { action(window, what, target); });
        // The wait is the desktop's own: it runs on the desktop's timers.
        MessageLoop& loop = messageLoop();
        std::uint32_t now = clock().tickCount();
        if (!s.waiting) {
            s.waiting = true;
            s.resumeAt = now + static_cast<std::uint32_t>(a.number);
            s.timerId = nextTimer++;
            loop.setTimer(kDesktopHandle, s.timerId, static_cast<std::uint32_t>(a.number));
            return Step::Blocked;
        }
        if (!reached(now, s.resumeAt)) return Step::Blocked;
        s.waiting = false;
        loop.killTimer(kDesktopHandle, s.timerId);
        return Step::Done;
    }

    void run() {
        for (std::size_t i = 0; i < sequences.size();) {
            Sequence& s = sequences[i];
            Window* w = Window::fromHandle(s.window);
            if (!w) {
                sequences.erase(sequences.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            // A person cannot reach a window under a modal one: its actions
            // wait until the windows opened over it have closed.
            if (!openOrder.empty() && openOrder.back() != s.window) {
                ++i;
                continue;
            }
            while (s.next < s.actions.size()) {
                Step result = step(s, *w);
                if (result == Step::Blocked) break;
                ++s.next;
                if (result == Step::Yield) break;
            }
            if (s.next >= s.actions.size()) sequences.erase(sequences.begin() + static_cast<std::ptrdiff_t>(i));
            else ++i;
        }
    }
};

HeadlessDesktop::HeadlessDesktop(std::vector<UiRule> rules, std::FILE* transcript, bool echoMessageBoxes)
    : impl_(std::make_unique<Impl>()) {
    impl_->rules = std::move(rules);
    impl_->transcript = transcript;
    impl_->echo = echoMessageBoxes;
}

HeadlessDesktop::~HeadlessDesktop() = default;

void HeadlessDesktop::idle() { impl_->run(); }
void HeadlessDesktop::timer(std::uint32_t) { impl_->run(); }

Result<void> HeadlessDesktop::setSnapshotDirectory(std::string directory) {
    if (access(directory.c_str(), W_OK | X_OK) != 0)
        return Error::ofErrno(errno, "cannot write snapshots to " + directory + ": " + std::strerror(errno));
    if (auto font = rasterFont(FontSpec{"MS Sans Serif", 8}); !font) return font.error();
    impl_->snapshotDirectory = std::move(directory);
    return success();
}

void HeadlessDesktop::windowOpened(Window& window) {
    std::erase(impl_->openOrder, window.handle());
    impl_->openOrder.push_back(window.handle());
    impl_->snapshot(window, "open");
    impl_->write("\"event\":\"open\"," + impl_->describe(window));
    impl_->windows[window.handle()].snapshot = impl_->describe(window);
    if (impl_->echo && window.windowClass() == WindowClass::MessageBox) {
        std::string text;
        for (Window* c : window.children())
            if (c->windowClass() == WindowClass::Static) text = c->text();
        std::fprintf(stderr, "%s: %s\n", window.text().c_str(), text.c_str());
    }
    impl_->look(window, true);
}

void HeadlessDesktop::windowChanged(Window& window) {
    // A window is not shown before it opens (the focus may move into it first).
    auto found = impl_->windows.find(window.handle());
    if (found == impl_->windows.end()) return;
    impl_->snapshot(window, "change");
    std::string now = impl_->describe(window);
    auto& state = found->second;
    if (now == state.snapshot) return;
    state.snapshot = now;
    impl_->write("\"event\":\"change\"," + now);
    impl_->look(window, false);
}

void HeadlessDesktop::windowClosed(Window& window) {
    std::string body = "\"event\":\"close\",\"window\":" + std::to_string(window.handle()) +
                       ",\"caption\":" + jsonString(window.text());
    if (auto* d = dynamic_cast<Dialog*>(&window)) {
        if (window.windowClass() == WindowClass::MessageBox) {
            std::string answer;
            if (Window* b = d->control(d->endCode())) answer = withoutMnemonic(b->text());
            body += ",\"answer\":" + jsonString(answer);
        } else {
            body += ",\"result\":" + std::to_string(d->endCode());
        }
    }
    impl_->write(body);
    impl_->windows.erase(window.handle());
    std::erase(impl_->openOrder, window.handle());
    impl_->lastPicture.erase(window.handle());
    std::erase_if(impl_->sequences, [&](const Impl::Sequence& s) { return s.window == window.handle(); });
}

bool HeadlessDesktop::perform(std::vector<UiAction> actions) {
    if (impl_->openOrder.empty()) return false;
    impl_->sequences.push_back({impl_->openOrder.back(), std::move(actions)});
    return true;
}

void HeadlessDesktop::menuItemChanged(int commandId, const std::string& text, bool checked) {
    impl_->write("\"event\":\"menu-item\",\"item\":" + std::to_string(commandId) + ",\"text\":" + jsonString(text) +
                 ",\"checked\":" + (checked ? "true" : "false"));
}

void HeadlessDesktop::beeped() { impl_->write("\"event\":\"beep\""); }

void HeadlessDesktop::note(std::string_view text) {
    impl_->write("\"event\":\"note\",\"text\":" + jsonString(text));
}

void HeadlessDesktop::keyPostedToMainWindow(std::uint32_t key) {
    mainWindowKeys_.push_back(key);
    impl_->write("\"event\":\"key-to-main-window\",\"key\":" + jsonString(vk::nameOf(key)));
}

Desktop& defaultDesktop() {
    static auto* fallback = new HeadlessDesktop({}, nullptr, true);   // lives as long as windows may open
    return *fallback;
}

}  // namespace plat
