// The transcript writer: a desktop observer that writes what a person would
// have seen, one JSON object per line (docs/ui-scripts.md gives the lines):
// windows opened, changed and closed with their caption and each control's
// text and visible and enabled states, message boxes with their text, icon,
// buttons and the answer given, the actions taken in a person's place, menu
// items whose text or check mark changed and items inserted, replaced or
// removed, beeps, keys posted to the application's main window, and the
// application's notes. Each line starts with "t", the milliseconds since
// the writer was made.
//
// Readers (tests, tellerctl --transcript users) rely on the lines byte for
// byte: a new kind of event is a new line, never a change to an old one.
//
// Rules: user-interface thread only; the stream outlives the writer. A
// window's change is written only when what it shows differs from its last
// line.
#pragma once

#include "platform/loop/message_loop.h"
#include "platform/ui/desktop_observer.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace plat {

class TranscriptWriter : public DesktopObserver {
public:
    // out: where the lines go (not owned; nullptr writes nothing).
    explicit TranscriptWriter(std::FILE* out);

    void windowOpened(Window& window) override;
    void windowChanged(Window& window) override;
    void windowClosed(Window& window) override;
    void menuItemChanged(int commandId, const std::string& text, bool checked) override;
    void menuStructureChanged(const MenuStructureChange& change) override;
    void beeped() override;
    void keyPostedToMainWindow(std::uint32_t key) override;
    void note(std::string_view text) override;
    void actionTaken(WindowHandle window, std::string_view what, std::string_view target) override;

private:
    void write(const std::string& body);

    std::FILE* out_;
    std::uint32_t start_;
    std::map<WindowHandle, std::string> shown_;   // each open window's last line, from "window" on
};

}  // namespace plat
