// The teller application's main window as tellerctl stands in for it: the
// caption "Corvid", the teller application's menu bar (MainMenu(), with
// what BuildHostMenus puts in it) and a client area of 800 x 600 showing a
// status line (the host's on-line state, as the server last told it), the
// transaction being entered (the fields the script has set since the last
// InitHost, as a teller application's form would show them) and a pane
// with the last lines the server printed.
//
// It is what the server's dialogs stand over and what a picture of the
// teller's screen holds. Rule: make it after the desktop is installed and
// before the object, so that the object's first dialog finds it; it is the
// process's main window for as long as it lives.
#pragma once

#include "teller_callbacks.h"

#include "platform/ui/frame_window.h"

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tellerctl {

class TellerWindow : public plat::FrameWindow, public TellerScreen {
public:
    static constexpr plat::Size kClientSize{800, 600};

    TellerWindow();
    ~TellerWindow() override;

    void printed(std::string_view text) override;
    void onLineChanged(bool online) override;

    // A call the teller application is about to make: InitHost clears the
    // form, a Set member with one value fills its field.
    void entering(std::string_view member, const std::vector<std::string>& args);

    // What the last exchange came to (its code, the balance, the time it
    // took), shown on the status line after the on-line state; "" shows
    // the on-line state alone.
    void showExchange(std::string text);

    const std::string& statusText() const;
    const std::string& entryText() const;
    const std::string& printedText() const;

private:
    void showPrinted();

    void showStatus();

    bool online_ = false;
    std::string exchange_;
    plat::StaticControl status_;
    plat::StaticControl entry_;
    plat::StaticControl printed_;
    std::deque<std::string> lines_;
    std::vector<std::pair<std::string, std::string>> fields_;   // in the order first set
};

}  // namespace tellerctl
