// The teller's side of a remote supervisor override request as the override
// dialog gives it: message boxes, a new chat dialog for each message, the
// dialog's message area, the half-second wait on the dialog (Escape or its
// Cancel button cancel), and the picture of the teller application's main
// window's client area.
//
// When the process has no main window (a test, a tool), the picture is the
// override dialog's own client area. Rule: user-interface thread; the dialog
// outlives the object.
#pragma once

#include "remote_override/override_teller.h"

#include "platform/ui/dialog.h"

#include <cstdint>

namespace marten::remote {

inline constexpr std::uint32_t kPollMilliseconds = 500;

class DialogTeller : public OverrideTeller {
public:
    DialogTeller(plat::Dialog& dialog, int messageArea);

    void tell(const std::string& text) override;
    std::string chatMessage() override;
    void showStatus(const std::string& text) override;
    bool keepTrying() override;
    plat::Canvas picture() override;
    bool wait() override;

private:
    plat::Dialog& m_dialog;
    int m_nMessageArea;
};

// What the picture shows: the main window, else `fallback`.
const plat::Window& PictureWindow(const plat::Window& fallback);

}  // namespace marten::remote
