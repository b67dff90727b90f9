// What a remote supervisor override request asks of the teller and of the
// override dialog: notes in message boxes, the chat dialog's text, the
// dialog's message area, the question whether to keep trying, the picture of
// the teller's screen and the half-second wait. dialog_teller.h does it with
// the override dialog; tests fake it.
//
// Rule: wait() lasts its full time and only reports whether the teller
// cancelled (Escape or the dialog's Cancel button) meanwhile.
#pragma once

#include "platform/paint/canvas.h"

#include <string>

namespace marten::remote {

class OverrideTeller {
public:
    virtual ~OverrideTeller() = default;

    // A message box with an OK button and no icon.
    virtual void tell(const std::string& text) = 0;
    // A new chat dialog: its text, empty when it was closed without Send.
    virtual std::string chatMessage() = 0;
    // The override dialog's message area.
    virtual void showStatus(const std::string& text) = 0;
    // Yes or No: the mailbox could not be written, again.
    virtual bool keepTrying() = 0;
    // The teller application's window as it looks now.
    virtual plat::Canvas picture() = 0;
    // Half a second; true when the teller cancelled during it.
    virtual bool wait() = 0;
};

}  // namespace marten::remote
