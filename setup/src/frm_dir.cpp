/*
 * Runs the modal window that asks for the server directory and hands back the typed text, or
 * nothing when the technician gives up. The text box holds the answer: the drive and directory
 * lists only write into it, and OK judges what it then contains through CheckServerPath.
 * m_strDirPath ties the lists together, since the names in the directory list are relative to it;
 * it is empty until Browse is first pressed. Each way of giving up goes through NotCopied, which
 * leaves m_result empty for AskServerPath to return.
 */
#include "frm_dir.h"

#include "drive_list.h"
#include "form_layout.h"
#include "server_directory.h"

#include "platform/config/directories.h"
#include "platform/loop/keys.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

namespace setup {

namespace {

using plat::ControlTemplate;
using plat::WindowClass;

constexpr const char* kPrompt =
    "Setup could not detect the Server Path to your Halvorn Product.  If the product has not been installed, "
    "please install it before continuing.  If the product is installed please enter the path to the Server "
    "Directory and click OK to continue.";

constexpr int kLabelCx = 260, kTextCx = 200;

// The text box is centred at (280 - 200) / 2 = 40 and ends at 240, the same span as the row of
// three buttons. The two lists are created hidden (the last argument, false) and stay so until
// Browse shows them.
plat::DialogTemplate dirTemplate() {
    plat::DialogTemplate t;
    t.caption = "Server Path";
    t.cx = kFormCx;
    t.cy = kFormCy;
    // Label1 and Text1 are centred across the window.
    t.controls = {
        ControlTemplate{WindowClass::Static, frmDir::kLabel1, kPrompt, 0, (kFormCx - kLabelCx) / 2, 6, kLabelCx, 64},
        ControlTemplate{WindowClass::Edit, frmDir::kText1, "", plat::style::EditAutoScroll, (kFormCx - kTextCx) / 2,
                        74, kTextCx, 12},
        ControlTemplate{WindowClass::Button, frmDir::kcmdOK, "OK", plat::style::DefaultButton, 40, 92, 60, 14},
        ControlTemplate{WindowClass::Button, frmDir::kCommand1, "Browse", 0, 110, 92, 60, 14},
        ControlTemplate{WindowClass::Button, frmDir::kCommand2, "Cancel", 0, 180, 92, 60, 14},
        ControlTemplate{WindowClass::ComboBox, frmDir::kDrive1, "", 0, 10, 112, 90, 12, false},
        ControlTemplate{WindowClass::ListBox, frmDir::kDir1, "", 0, 110, 112, 160, 44, false},
    };
    return t;
}

std::string joined(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// Whether a path is the directory or below it.
bool within(const std::string& path, const std::string& dir) {
    // The root needs its own test: the general one below looks for a '/' right after the
    // directory's name, which "/srv" does not have after "/".
    if (dir == "/") return !path.empty() && path[0] == '/';
    // The character after the prefix must be a separator, so "/srv/corvid" is within "/srv" but
    // "/srv2" is not.
    return path.compare(0, dir.size(), dir) == 0 && (path.size() == dir.size() || path[dir.size()] == '/');
}

// An empty path becomes "/", and one that already ends in '/' is left as it is.
std::string withSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

void tell(const char* text) {
    plat::messageBox({text, kFileCopyTitle, plat::MessageIcon::None, plat::MessageButtons::Ok});
}

}  // namespace

frmDir::frmDir(const plat::Rect& mainWindow, std::vector<std::string> drives, std::string mediaRoot)
    : plat::Dialog(dirTemplate()),
      m_rectMain(mainWindow),
      m_drives(std::move(drives)),
      m_strMediaRoot(std::move(mediaRoot)) {}

std::optional<std::string> frmDir::AskServerPath() {
    // Cleared first, so that an answer from an earlier run cannot be returned for this one.
    m_result.reset();
    runModal();
    return m_result;
}

void frmDir::onInitDialog() {
    move(m_rectMain);
    control(kLabel1)->setFont({"MS Sans Serif", 10, 700});
    // Filled in the order of m_drives, because onCommand selects a drive by its index in that
    // vector.
    if (auto* drives = controlAs<plat::ComboBoxControl>(kDrive1))
        for (const std::string& d : m_drives) drives->addItem(d);
    plat::setFocus(control(kText1));
}

void frmDir::onCommand(int id) {
    if (id != kCommand1) return plat::Dialog::onCommand(id);
    // Browse: the lists open on the current directory, on the drive that
    // holds it; the text box keeps what was typed until a choice is made.
    control(kDrive1)->show(true);
    control(kDir1)->show(true);
    // A directory is already shown, so pressing Browse again keeps the technician's place instead
    // of going back to the current directory.
    if (!m_strDirPath.empty()) return;
    const std::string here = plat::currentDirectory();
    auto* drives = controlAs<plat::ComboBoxControl>(kDrive1);
    int holder = -1;
    // Several mount points can hold the directory, and the longest is the one it is really on: for
    // "/srv/corvid" with drives "/" and "/srv", "/srv" wins. holder stays -1 when none matches,
    // and no drive is then selected.
    for (std::size_t i = 0; i < m_drives.size(); ++i)
        if (within(here, m_drives[i]) && (holder < 0 || m_drives[i].size() > m_drives[static_cast<std::size_t>(holder)].size()))
            holder = static_cast<int>(i);
    if (drives && holder >= 0) drives->select(holder);
    ShowDirectory(here);
}

void frmDir::onOK() {
    const std::string typed = control(kText1)->text();
    ServerPathVerdict verdict = CheckServerPath(typed, false, m_strMediaRoot);
    if (verdict == ServerPathVerdict::NotCopied) return NotCopied();
    if (verdict == ServerPathVerdict::AskLocalDisk) {
        const plat::MessageResult sure = plat::messageBox(
            {"This is not usually the server directory.  It is usually not on drive C.   Are you sure that this is "
             "the right path to your server?",
             kFileCopyTitle, plat::MessageIcon::None, plat::MessageButtons::YesNo});
        // Any answer but Yes leaves the window open with the typed path still in the box.
        if (sure != plat::MessageResult::Yes) return;
        // The second argument now says that the local disk was confirmed. The new verdict still
        // goes through the tests below, so a Yes alone does not get a path accepted.
        verdict = CheckServerPath(typed, true, m_strMediaRoot);
    }
    // Browse opens on the media: a product directory there holds the very
    // files that mark a server, and the copy would overwrite the media.
    if (verdict == ServerPathVerdict::OnTheMedia) return tell(kServerOnMediaText);
    if (verdict != ServerPathVerdict::Accepted) {
        tell("This is not the path to the server.  Either enter the correct path to the server or empty the text box.");
        return;
    }
    // Set only here, after every refusal has returned; AskServerPath reads it once the modal loop
    // has ended.
    m_result = typed;
    endDialog(plat::kIdOk);
}

void frmDir::onCancel() { NotCopied(); }

// Closing the window by its frame leaves it as Cancel does: the copy would
// otherwise go on with no server directory at all.
void frmDir::onClose() { NotCopied(); }

void frmDir::NotCopied() {
    tell("The Files have not been copied.");
    m_result.reset();
    endDialog(plat::kIdCancel);
}

// Choosing a drive lists its top directory at once, while choosing a directory only puts its path
// in the text box and leaves the list where it is.
void frmDir::onSelectionChange(int id) {
    if (id == kDrive1) {
        auto* drives = controlAs<plat::ComboBoxControl>(kDrive1);
        if (drives && drives->selection() >= 0) {
            ShowDirectory(drives->items()[static_cast<std::size_t>(drives->selection())]);
            control(kText1)->setText(withSeparator(m_strDirPath));
        }
    } else if (id == kDir1) {
        ChooseListedDirectory();
    }
}

bool frmDir::preTranslate(const plat::Message& m) {
    // Enter in the directory list opens the directory, as a double click does.
    if (m.id == plat::msg::KeyDown && m.wParam == plat::vk::Enter && plat::focusWindow() == control(kDir1)) {
        OpenListedDirectory();
        return true;
    }
    return false;
}

// The list shows the directory's subdirectories under "..".
void frmDir::ShowDirectory(const std::string& path) {
    // Has to change together with the list's items: ListedPath joins the selected name to this
    // path.
    m_strDirPath = path;
    std::vector<std::string> items;
    // The root has nothing above it. Elsewhere ".." is there even when the directory cannot be
    // read, so there is a way back up.
    if (path != "/") items.push_back("..");
    for (std::string& name : Subdirectories(path)) items.push_back(std::move(name));
    if (auto* list = controlAs<plat::ListBoxControl>(kDir1)) list->setItems(std::move(items));
}

// Gives the full path of the selected entry, or an empty string when nothing is selected, which
// both callers take as nothing to do. With "/srv" shown, "corvid" gives "/srv/corvid" and ".."
// gives "/".
std::string frmDir::ListedPath() const {
    auto* list = controlAs<plat::ListBoxControl>(kDir1);
    if (!list || list->selection() < 0) return {};
    const std::string& item = list->items()[static_cast<std::size_t>(list->selection())];
    return item == ".." ? ParentDirectory(m_strDirPath) : joined(m_strDirPath, item);
}

void frmDir::ChooseListedDirectory() {
    if (const std::string path = ListedPath(); !path.empty()) control(kText1)->setText(withSeparator(path));
}

void frmDir::OpenListedDirectory() {
    // The path is taken once, before ShowDirectory replaces both the items and m_strDirPath that
    // it was made from.
    if (const std::string path = ListedPath(); !path.empty()) {
        ShowDirectory(path);
        control(kText1)->setText(withSeparator(path));
    }
}

}  // namespace setup
