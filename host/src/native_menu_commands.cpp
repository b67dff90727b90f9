// The menu commands the native engine handles before the base: the
// inquiries and the holds of the teller application's host menu.
#include "native_host.h"

#include "inquiry_types.h"

#include "hostui/place_hold_dlg.h"

#include "platform/ui/dialog.h"

#include <array>
#include <optional>

namespace marten {

namespace {

// Placing a hold on a checking, savings, certificate or club account; the
// command after each removes one.
constexpr std::array<std::int16_t, 4> kPlaceHoldTypes = {402, 405, 408, 411};

// Whether a hold command places (true) or removes (false) a hold; nullopt
// for a command that is none.
std::optional<bool> HoldPlaces(std::int16_t type) {
    for (const std::int16_t place : kPlaceHoldTypes) {
        if (type == place) return true;
        if (type == place + 1) return false;
    }
    return std::nullopt;
}

}  // namespace

bool CNativeHost::OnTransaction(std::int16_t command, std::int32_t* menu) {
    const auto type = static_cast<std::int16_t>(command - kMenuCommandBase);
    nLastInquiryType = type;
    if (FindInquiryType(type)) return RunInquiryCommand(type, command, menu);
    if (const std::optional<bool> place = HoldPlaces(type)) return RunHoldCommand(type, *place, command, menu);
    return COfflineHost::OnTransaction(command, menu);
}

// The teller application goes on with the command only when the inquiry
// left the host usable.
bool CNativeHost::RunInquiryCommand(std::int16_t, std::int16_t, std::int32_t*) {
    Inquire(false, true);
    return lStatus == kHostOk;
}

// The teller fills in the hold; nothing goes to the host for it yet, and
// the command is then answered as the base answers it.
bool CNativeHost::RunHoldCommand(std::int16_t type, bool place, std::int16_t command, std::int32_t* menu) {
    CPlaceHoldDlg dialog(type, place);
    dialog.SetPresets(1, plat::Currency::fromUnits(plat::Currency::kScale));
    if (dialog.runModal() != plat::kIdOk) return true;
    return COfflineHost::OnTransaction(command, menu);
}

}  // namespace marten
