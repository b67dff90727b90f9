// The Escape a modal window lets through to the application's main window.
//
// While a dialog of a re-entry is up, the teller's Escape both ends the
// dialog and belongs to the teller application, whose main window is below
// it: the dialog notes the key when it sees it and hands it over, as a
// key-down posted to the main window, once the dialog is done with (so that
// the key does not reach the dialog's own loop again). A dialog holds one,
// forgets what it noted when a run starts and hands over when the run ends;
// a noted Escape is handed over once only. Single user-interface thread.
#pragma once

#include "platform/loop/message_loop.h"

namespace plat {

class EscapeHandOver {
public:
    // A key-down of Escape.
    static bool isEscape(const Message& m);

    // A new run: nothing noted.
    void forget() { noted_ = false; }
    void note() { noted_ = true; }
    bool noted() const { return noted_; }
    // Posts the noted Escape to the main window; nothing when none is noted.
    void handOver();

private:
    bool noted_ = false;
};

}  // namespace plat
