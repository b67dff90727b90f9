// Actions a person types at a terminal, for the window on top: what stands
// in for the mouse and keyboard of a program that runs without a screen and
// without a UI script. One line is one action of the UI-script language
// (press "OK", type "text", key Enter, select "Item", close).
#pragma once

#include "platform/headless/headless_desktop.h"

#include <cstdio>
#include <string>

namespace setup {

class TypedActions {
public:
    // Reads lines from fd (watched on the message loop) until its end;
    // complaints go to err.
    TypedActions(plat::HeadlessDesktop& desktop, int fd, std::FILE* err);
    ~TypedActions();
    TypedActions(const TypedActions&) = delete;
    TypedActions& operator=(const TypedActions&) = delete;

    // One typed line (without its newline).
    void Line(const std::string& line);

private:
    void Readable();

    plat::HeadlessDesktop& m_desktop;
    int m_fd;
    std::FILE* m_err;
    std::string m_pending;
    bool m_watching = false;
};

}  // namespace setup
