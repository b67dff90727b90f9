// CStartDateDlg: "Starting History Date", the first day of the account
// history a Host Inquiry asks for.
//
// The date field is a masked edit of the date kind and starts at today (the
// platform's clock). On OK the result text is the date in the user's short-
// date form (support::LocaleDatePattern), or six blanks when the field holds
// no valid date: the request's date field is six characters either way.
#pragma once

#include "platform/ui/dialog.h"

#include <string>

namespace marten {

class CStartDateDlg : public plat::Dialog {
public:
    static constexpr int kDateEdit = 1006;

    CStartDateDlg();

    const std::string& ResultText() const { return m_strResult; }

protected:
    void onInitDialog() override;
    void onOK() override;

private:
    std::string m_strResult;
};

}  // namespace marten
