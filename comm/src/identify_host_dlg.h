// CIdentifyHostDlg: asks the teller (or the branch's IT staff) for the host
// to connect to, when none is configured.
#pragma once

#include "platform/ui/dialog.h"

#include <string>

namespace plover {

class CIdentifyHostDlg : public plat::Dialog {
public:
    explicit CIdentifyHostDlg(std::string hostText);
    const std::string& HostText() const { return m_strHost; }

protected:
    void onInitDialog() override;
    void onOK() override;

private:
    std::string m_strHost;
};

}  // namespace plover
