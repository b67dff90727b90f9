// frmMain: "Copying Files to Server", Setup's one main window: the product
// picture, the status line, and one button per product the media carries
// beside "Don't Copy" (which reads "Exit" once a copy has finished).
//
// The copy runs inside the button's press, as the status line repaints and
// the questions and error boxes come up over the window.
#pragma once

#include "copy_procedure.h"

#include "platform/ui/dialog.h"

#include <functional>
#include <string>
#include <vector>

namespace setup {

class frmMain : public plat::Dialog, private CopyHost {
public:
    static constexpr int kPicture1 = 101;
    static constexpr int kLabel1 = 102;
    // The Command1 array, by index.
    static constexpr int kCommand1 = 110;
    static constexpr int kCopyCorvid = kCommand1 + 0;
    static constexpr int kDontCopy = kCommand1 + 1;
    static constexpr int kCopyAvocet = kCommand1 + 2;

    struct Options {
        // Each new status line, as it changes (a terminal's echo); may be empty.
        std::function<void(const std::string&)> onStatus;
        // Each thing done to the disk ("copied A to B"); may be empty.
        std::function<void(const std::string&)> onRecord;
        // What the drive list of the Server Path window offers.
        std::vector<std::string> drives;
    };

    frmMain(SetupState state, Options options);

    // Runs the program's window until it ends; answers whether a copy finished.
    bool Run();
    const SetupState& State() const { return m_state; }

protected:
    void onInitDialog() override;
    void onCommand(int id) override;
    void onOK() override {}       // Enter with no button focused does nothing
    void onCancel() override {}   // nor does Escape: only a button ends the program
    void onClose() override { endDialog(plat::kIdCancel); }

private:
    void CopyFiles(Product product);
    void DontCopy();

    // CopyHost
    void SetStatus(const std::string& text) override;
    bool AskCopyAnyway(const std::string& question) override;
    void Tell(const std::string& text) override;
    ErrorAction ReportError(int number, const std::string& path) override;
    void Record(const std::string& line) override;
    std::optional<std::string> AskServerPath() override;

    SetupState m_state;
    Options m_options;
    bool m_bCopying = false;
    bool m_bCopied = false;
};

}  // namespace setup
