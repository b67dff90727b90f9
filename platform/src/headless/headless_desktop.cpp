/*
 * Spreads news of windows, menus, keys and beeps to a list of observers: a snapshot writer, a
 * transcript writer, an optional message-box echo and the UI script runner. The desktop adds
 * little of its own: it remembers which windows are open, keeps frame windows from the runner, and
 * works out the text and the answer of message boxes. Idle time and timers both call the runner,
 * which is how a script gets its turns between messages.
 */
#include "platform/headless/headless_desktop.h"

#include "platform/headless/snapshot_writer.h"
#include "platform/headless/transcript_writer.h"
#include "platform/headless/ui_script_runner.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box_echo.h"
#include "platform/ui/window.h"

#include <optional>
#include <set>

namespace plat {

struct HeadlessDesktop::Impl {
    Impl(std::vector<UiRule> rules, std::FILE* transcriptFile, bool echoMessageBoxes)
        : transcript(transcriptFile), runner(std::move(rules), observers) {
        // In this order: a window's picture and line come before the
        // message-box echo and before any action taken on it.
        own.push_back(observers.add(snapshots));
        own.push_back(observers.add(transcript));
        if (echoMessageBoxes) own.push_back(observers.add(echo.emplace()));
        own.push_back(observers.add(runner));
    }

    // The member order matters. The runner is constructed with observers, which must therefore
    // exist before it. The subscriptions in own come after the list and all the observers, so they
    // are destroyed before anything they connect.
    DesktopObservers observers;
    SnapshotWriter snapshots;
    TranscriptWriter transcript;
    std::optional<MessageBoxEcho> echo;
    UiScriptRunner runner;
    std::vector<DesktopObservers::Subscription> own;
    std::set<WindowHandle> open;   // a window is not shown before it opens

    // Every observer hears of a window, but the UI script answers only the
    // windows that ask a person something: an application's own main window
    // is not for a rule to act on.
    template <class Tell>
    void tellAbout(Window& window, Tell&& tellOne) {
        // A frame window still reaches the snapshots, the transcript and the echo; only the runner
        // is passed over.
        const bool forTheScript = window.windowClass() != WindowClass::Frame;
        observers.tell([&](DesktopObserver& o) {
            if (forTheScript || &o != static_cast<DesktopObserver*>(&runner)) tellOne(o);
        });
    }
};

HeadlessDesktop::HeadlessDesktop(std::vector<UiRule> rules, std::FILE* transcript, bool echoMessageBoxes)
    : impl_(std::make_unique<Impl>(std::move(rules), transcript, echoMessageBoxes)) {}

HeadlessDesktop::~HeadlessDesktop() = default;

DesktopObservers& HeadlessDesktop::observers() { return impl_->observers; }

const UiScriptRunner& HeadlessDesktop::runner() const { return impl_->runner; }

void HeadlessDesktop::idle() { impl_->runner.run(); }
// Which timer fired makes no difference: each one gives the runner a turn, just as idle time does.
void HeadlessDesktop::timer(std::uint32_t) { impl_->runner.run(); }

Result<void> HeadlessDesktop::setSnapshotDirectory(std::string directory) {
    return impl_->snapshots.setDirectory(std::move(directory));
}

bool HeadlessDesktop::perform(std::vector<UiAction> actions) { return impl_->runner.perform(std::move(actions)); }

// The handle is entered first, so that a change reported while the observers are being told is not
// dropped by windowChanged. A message box is announced twice: as a window, then with its text. The
// second round goes to the runner too, since a message box is not a frame.
void HeadlessDesktop::windowOpened(Window& window) {
    impl_->open.insert(window.handle());
    impl_->tellAbout(window, [&](DesktopObserver& o) { o.windowOpened(window); });
    if (window.windowClass() == WindowClass::MessageBox) {
        const std::string text = messageBoxText(window);
        impl_->observers.tell([&](DesktopObserver& o) { o.messageBoxShown(window, text); });
    }
}

void HeadlessDesktop::windowChanged(Window& window) {
    // The focus may move into a window before it opens.
    if (!impl_->open.contains(window.handle())) return;
    impl_->tellAbout(window, [&](DesktopObserver& o) { o.windowChanged(window); });
}

// The mirror image of windowOpened: for a message box the answer goes out first and the general
// notice last. The handle is erased before either, so changes reported during the closing are
// ignored.
void HeadlessDesktop::windowClosed(Window& window) {
    impl_->open.erase(window.handle());
    if (auto* box = dynamic_cast<Dialog*>(&window); box && window.windowClass() == WindowClass::MessageBox) {
        std::string answer;
        // The end code is looked up as a control id, so the box must still have its controls at
        // this point. If no control carries that id, the answer stays empty but is reported all
        // the same.
        if (Window* b = box->control(box->endCode())) answer = withoutMnemonic(b->text());
        impl_->observers.tell([&](DesktopObserver& o) { o.messageBoxAnswered(window, answer); });
    }
    impl_->tellAbout(window, [&](DesktopObserver& o) { o.windowClosed(window); });
}

void HeadlessDesktop::menuItemChanged(int commandId, const std::string& text, bool checked) {
    impl_->observers.tell([&](DesktopObserver& o) { o.menuItemChanged(commandId, text, checked); });
}

void HeadlessDesktop::menuStructureChanged(const MenuStructureChange& change) {
    impl_->observers.tell([&](DesktopObserver& o) { o.menuStructureChanged(change); });
}

void HeadlessDesktop::beeped() {
    impl_->observers.tell([](DesktopObserver& o) { o.beeped(); });
}

void HeadlessDesktop::note(std::string_view text) {
    impl_->observers.tell([&](DesktopObserver& o) { o.note(text); });
}

void HeadlessDesktop::keyPostedToMainWindow(std::uint32_t key) {
    // Kept in posting order, in addition to being told to the observers.
    mainWindowKeys_.push_back(key);
    impl_->observers.tell([&](DesktopObserver& o) { o.keyPostedToMainWindow(key); });
}

}  // namespace plat
