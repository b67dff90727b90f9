// frmDir: "Server Path", shown when no setting names the product's server
// directory. The technician types the directory, or browses for it with the
// drive list (the mount points) and the directory list; OK takes it only
// when it holds a file that marks a server directory, and never a directory
// on the installation media (the media itself, one in it or one holding it).
//
// Cancel, an empty path and closing the window by its frame all end the
// program with "The Files have not been copied.".
#pragma once

#include "platform/ui/dialog.h"

#include <optional>
#include <string>
#include <vector>

namespace setup {

class frmDir : public plat::Dialog {
public:
    static constexpr int kcmdOK = plat::kIdOk;
    static constexpr int kCommand2 = plat::kIdCancel;   // Cancel
    static constexpr int kCommand1 = 201;               // Browse
    static constexpr int kLabel1 = 202;
    static constexpr int kText1 = 203;
    static constexpr int kDrive1 = 204;
    static constexpr int kDir1 = 205;

    // mainWindow: where the main window is (this one takes its size and
    // place); drives: what the drive list offers; mediaRoot: the media's
    // root, which is never taken as the server.
    frmDir(const plat::Rect& mainWindow, std::vector<std::string> drives, std::string mediaRoot);

    // Runs the window: the server path as typed, or nothing when the
    // technician left it (the message is then shown).
    std::optional<std::string> AskServerPath();

protected:
    void onInitDialog() override;
    void onCommand(int id) override;
    void onOK() override;
    void onCancel() override;
    void onClose() override;
    void onSelectionChange(int id) override;
    bool preTranslate(const plat::Message& m) override;

private:
    void NotCopied();
    void ShowDirectory(const std::string& path);
    void ChooseListedDirectory();
    void OpenListedDirectory();
    std::string ListedPath() const;

    plat::Rect m_rectMain;
    std::vector<std::string> m_drives;
    std::string m_strMediaRoot;
    std::string m_strDirPath;   // the directory the list shows
    std::optional<std::string> m_result;
};

}  // namespace setup
