// CPlaceHoldDlg: "Place Hold", the details of a hold placed on an account or
// taken off it.
//
// The caption names the account type the transaction code belongs to
// ("Place Checking Hold", "Remove Certificate Hold"); the number field is a
// number of days when placing and the hold's reference number when removing.
// The account is a masked edit in upper case, the number a whole number and
// the amount a currency amount in the user's locale. OK checks the three in
// the order the teller sees them and stops at the first that is missing.
#pragma once

#include "platform/base/currency.h"
#include "platform/ui/dialog.h"

#include <cstdint>
#include <string>

namespace marten {

class CPlaceHoldDlg : public plat::Dialog {
public:
    static constexpr int kAccountEdit = 1004;
    static constexpr int kNumberEdit = 1007;
    static constexpr int kAmountEdit = 1008;
    static constexpr int kNumberLabel = 1013;
    static constexpr std::size_t kAccountLimit = 16;

    // code: the hold's transaction code; place: true to place a hold, false
    // to remove one.
    CPlaceHoldDlg(std::int16_t code, bool place);

    // The caption for a code and flag: "Place " or "Remove ", the account type
    // by code, "Hold".
    static std::string CaptionFor(std::int16_t code, bool place);

    // What the number and amount fields show when the dialog opens (empty
    // without presets).
    void SetPresets(std::int32_t number, plat::Currency amount) {
        m_lPresetNumber = number;
        m_curPresetAmount = amount;
        m_bPresets = true;
    }

    // After OK.
    const std::string& AccountText() const { return m_strAccount; }
    std::int32_t DaysOrReference() const { return m_lNumber; }
    plat::Currency Amount() const { return m_curAmount; }

protected:
    void onInitDialog() override;
    void onOK() override;

private:
    std::int16_t m_nCode;
    bool m_bPlace;
    std::string m_strAccount;
    std::int32_t m_lNumber = 0;
    plat::Currency m_curAmount{};
    bool m_bPresets = false;
    std::int32_t m_lPresetNumber = 0;
    plat::Currency m_curPresetAmount{};
};

}  // namespace marten
