/*
 * Runs the remote override over real mailbox files in a scratch directory, with a scripted
 * headless desktop as the teller and a function of the test's as the supervisor. The base fixture
 * redirects the Windows directory and the clock; the dialog fixture adds the mailbox setting and a
 * handler that records message boxes. A dialog test calls script(), then sets desk->look, then
 * runs the dialog, whose message loop comes back to look when idle. Both sides so take turns in
 * one loop and share nothing but the files and the window texts that the test reads.
 */
#include "override_dlg.h"
#include "remote_override/file_mailbox.h"
#include "remote_override/mailbox_names.h"
#include "remote_override/remote_override_request.h"

#include "fake_dialog_engine.h"
#include "hostui/host_reject_dlg.h"
#include "platform/base/clock.h"
#include "platform/config/profile.h"
#include "platform/headless/headless_desktop.h"
#include "platform/headless/ui_script.h"
#include "platform/ui/desktop_observer.h"
#include "platform/loop/keys.h"
#include "platform/loop/message_loop.h"
#include "platform/paint/bmp_reader.h"
#include "platform/ui/input.h"
#include "platform/ui/main_window.h"
#include "platform/ui/window_render.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace marten {
namespace {

namespace fs = std::filesystem;
using testing::FakeDialogEngine;

// Handed to COverrideDlg as its text and compared again after a request has ended, which shows
// that the status lines shown meanwhile were replaced.
constexpr const char* kReason = "\n\nSupervisor approval required to override host rejection.";

// A file that cannot be opened reads as an empty string, so an empty result alone does not prove
// that the file exists.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The unnamed stream is closed at the end of the statement, so the bytes can be read back by the
// next one. A failed open is not reported here.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The code is byte 0, the number starts at 1, the name at 5 and the note at 31. Replacing as many
// bytes as the text has keeps the length at 98, and the zeros left over end the shorter texts. A
// number of four digits fills bytes 1 to 4 and has no zero after it.
std::string AnswerRecord(char code, const std::string& number, const std::string& name, const std::string& note) {
    std::string r(98, '\0');
    r[0] = code;
    r.replace(1, number.size(), number);
    r.replace(5, name.size(), name);
    r.replace(31, note.size(), note);
    return r;
}

// A workstation of its own: a Windows directory with corvid.ini and a
// mailbox directory, short enough for the mailbox's 29-character names.
class RemoteOverrideFiles : public ::testing::Test {
protected:
    RemoteOverrideFiles() {
        // mkdtemp writes the final name into this array, so it cannot be a string literal. The 15
        // characters, "/m" and "/RSO-REQ.1" make 27, within the limit of 29.
        char pattern[] = "/tmp/rso-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        root = pattern;
        fs::create_directories(root / "w");
        fs::create_directories(mail());
        if (const char* old = std::getenv("CORVID_WINDOWS_DIR")) oldWindowsDir = old;
        setenv("CORVID_WINDOWS_DIR", (root / "w").c_str(), 1);
        plat::setClock(&clock);
    }
    // The clock hook points at a member and the message box handler captures the fixture, so
    // neither may stay set for the next test.
    ~RemoteOverrideFiles() override {
        plat::setMessageBoxHandler({});
        plat::messageLoop().setWaitLimit(0);
        plat::setDesktop(nullptr);
        plat::setClock(nullptr);
        if (oldWindowsDir) setenv("CORVID_WINDOWS_DIR", oldWindowsDir->c_str(), 1);
        else unsetenv("CORVID_WINDOWS_DIR");
        // With an error code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path mail() const { return root / "m"; }
    // Replaces the whole ini file, so settings from an earlier call are gone. Each line passed in
    // brings its own line end.
    void settings(const std::string& lines) { WriteAll(root / "w" / "corvid.ini", "[Settings]\n" + lines); }
    // Sorted because a directory is listed in no fixed order; digits come before capitals, so
    // 1.bmp leads.
    std::vector<std::string> mailboxFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(mail())) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path root;
    // Empty when the variable was not set, which the destructor restores by unsetting it rather
    // than by setting an empty value.
    std::optional<std::string> oldWindowsDir;
    plat::ManualClock clock;
};

TEST_F(RemoteOverrideFiles, TheMailboxComesFromTheSettings) {
    struct Case {
        std::string lines;
        std::optional<std::string> request;   // nullopt: refused
        std::string picture;
    };
    // A filled Mailbox Path wins over File Server Directory, an empty one falls back to it, and
    // the station is 1 when none is set. A closing slash is not doubled. The last path is refused
    // for its length: its 20 characters and the 10 of "/RSO-REQ.1" make 30, one over the limit.
    const std::vector<Case> cases = {
        {"File Server Directory=/f/SRV\n", "/f/SRV/RSO-REQ.1", "/f/SRV/1.bmp"},
        {"Mailbox Path=/mb\nFile Server Directory=/f/SRV\n", "/mb/RSO-REQ.1", "/mb/1.bmp"},
        {"Mailbox Path=\nFile Server Directory=/f/SRV/\nStation=12\n", "/f/SRV/RSO-REQ.12", "/f/SRV/12.bmp"},
        {"Mailbox Path=/mb/\nStation=branch01\n", "/mb/RSO-REQ.branch01", "/mb/branch01.bmp"},
        // Read as 11 characters at most.
        {"Mailbox Path=/mb\nStation=abcdefghijklmnop\n", "/mb/RSO-REQ.abcdefghijk", "/mb/abcdefghijk.bmp"},
        {"Station=7\n", std::nullopt, ""},
        {"Mailbox Path=/a/long/mailbox/path\n", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        settings(c.lines);
        const auto names = remote::ReadMailboxNames();
        ASSERT_EQ(names.has_value(), c.request.has_value());
        if (!names) continue;
        EXPECT_EQ(names->request, *c.request);
        EXPECT_EQ(names->picture, c.picture);
    }
}

TEST_F(RemoteOverrideFiles, TheFilesAreWrittenWholeAndTheAnswerTakenOnce) {
    auto names = remote::MailboxNamesFor(mail().string(), "1");
    ASSERT_TRUE(names);
    remote::FileMailbox box(*names);

    const std::string message = "Please look" + std::string(55, ' ');
    ASSERT_TRUE(box.writeMessage(message));
    EXPECT_EQ(ReadAll(mail() / "RSO-MSG.1"), message);
    ASSERT_TRUE(box.writeMessage(""));
    EXPECT_EQ(ReadAll(mail() / "RSO-MSG.1"), "") << "a shorter message leaves nothing of the longer one";

    // The request gets its final name after the picture is written, so a supervisor who reacts to
    // the request finds the picture already there.
    ASSERT_TRUE(box.writeRequestAside(remote::BuildRequest('4', "0042")));
    EXPECT_FALSE(box.requestPresent()) << "not before it is placed";
    plat::Canvas picture(40, 30, plat::colors::Window);
    picture.fillRect({5, 5, 20, 15}, plat::colors::Selection);
    ASSERT_TRUE(box.writePicture(picture));
    ASSERT_TRUE(box.placeRequest());
    EXPECT_TRUE(box.requestPresent());
    const std::string request = ReadAll(mail() / "RSO-REQ.1");
    // One byte of level, four of number and 26 of text make 31: here 23 characters and 8 zero
    // bytes.
    EXPECT_EQ(request, std::string("40042Teller Number 0042") + std::string(8, '\0'));
    EXPECT_EQ(mailboxFiles(), (std::vector<std::string>{"1.bmp", "RSO-MSG.1", "RSO-REQ.1"}))
        << "nothing left aside";

    auto image = plat::readBmpFile((mail() / "1.bmp").string());
    ASSERT_TRUE(image) << image.error().message;
    EXPECT_EQ(image.value().width, 40);
    EXPECT_EQ(image.value().height, 30);
    EXPECT_EQ(image.value().pixel(10, 10), plat::colors::Selection);
    EXPECT_EQ(image.value().pixel(30, 25), plat::colors::Window);
    // ImageMagick's identify serves as a second, independent reader and has to be installed. Its
    // error output is merged into the line, so a failure shows up in the comparison below.
    std::FILE* p = ::popen(("identify -format '%m %w %h %z' '" + (mail() / "1.bmp").string() + "' 2>&1").c_str(), "r");
    ASSERT_NE(p, nullptr);
    char line[256] = {};
    const std::size_t n = std::fread(line, 1, sizeof line - 1, p);
    ::pclose(p);
    EXPECT_EQ(std::string(line, n), "BMP3 40 30 8") << "24 bits: three channels of 8";

    remote::AnswerBuffer into{};
    EXPECT_FALSE(box.takeAnswer(into)) << "no answer yet";
    WriteAll(mail() / "RSO-ANS.1", "A00");
    {
        // The supervisor's station still writing it.
        const int held = ::open((mail() / "RSO-ANS.1").c_str(), O_RDWR);
        ASSERT_GE(held, 0);
        // A flock lock belongs to the open file, not to the process, so this descriptor can stand
        // for another station's. Closing it releases the lock, and the next look can take the
        // answer.
        ASSERT_EQ(::flock(held, LOCK_EX), 0);
        EXPECT_FALSE(box.takeAnswer(into));
        ::close(held);
    }
    const auto read = box.takeAnswer(into);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, 3u);
    EXPECT_FALSE(fs::exists(mail() / "RSO-ANS.1"));
    // An answer longer than the record is cut to kAnswerBytes rather than refused; value_or(0)
    // turns a refusal into a failed comparison.
    WriteAll(mail() / "RSO-ANS.1", std::string(300, 'W'));
    EXPECT_EQ(box.takeAnswer(into).value_or(0), remote::kAnswerBytes);

    box.remove(remote::MailboxFile::Request);
    EXPECT_FALSE(box.requestPresent());
}

// A supervisor at another station, in the test's process: at each look of
// the teller's loop it does the next step once the mailbox is ready for it.
// A request that never comes would leave the dialogs waiting for ever: after
// a few hundred looks the top window is sent Escape at each look instead.
class SupervisorDesktop : public plat::HeadlessDesktop {
public:
    using HeadlessDesktop::HeadlessDesktop;
    // Belongs to the desktop that script() creates, so it has to be set after that call.
    std::function<void()> look;
    // Counted down before the test in idle(), so look runs at 399 idles and the 400th sends the
    // first Escape. At zero the count stays put, and later idles go on sending Escape.
    int looksLeft = 400;

    void windowOpened(plat::Window& w) override {
        HeadlessDesktop::windowOpened(w);
        open.push_back(&w);
    }
    // Searched by value because windows need not close in the order they opened, and dropped so
    // that idle() sends no key to a closed window.
    void windowClosed(plat::Window& w) override {
        open.erase(std::remove(open.begin(), open.end(), &w), open.end());
        HeadlessDesktop::windowClosed(w);
    }
    void idle() override {
        if (looksLeft > 0 && --looksLeft > 0) {
            if (look) look();
        } else if (!open.empty()) {
            // The last window opened and not yet closed gets the key, so nested dialogs end from
            // the inside out.
            plat::input::pressKey(*open.back(), plat::vk::Escape);
        }
        HeadlessDesktop::idle();
    }

private:
    // Not owned; in order of opening, the topmost last.
    std::vector<plat::Window*> open;
};

class RemoteOverrideDialog : public RemoteOverrideFiles {
protected:
    RemoteOverrideDialog() {
        settings("Mailbox Path=" + mail().string() + "\n");
        // Answers at once, so a message box does not hold up the loop, and keeps the request for
        // the test to compare.
        plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& r) {
            boxes.push_back(r);
            return plat::MessageResult::Ok;
        });
    }
    // Makes a new desktop with a fresh count of looks and no look function. A test that runs
    // several dialogs calls it before each of them.
    void script(const std::string& text) {
        auto rules = plat::parseUiScript(text);
        ASSERT_TRUE(rules) << rules.error().message;
        desk = std::make_unique<SupervisorDesktop>(std::move(rules.value()), nullptr);
        plat::setDesktop(desk.get());
        // The looks go on in real time when the clock cannot be moved on.
        plat::messageLoop().setWaitLimit(20);
    }
    bool present(const char* name) const { return fs::exists(mail() / name); }
    // The answer put in place as a whole file.
    void answer(const std::string& bytes) {
        // A rename within one directory happens in one step, so the teller's look finds either no
        // answer or the complete record, not a half-written one.
        WriteAll(mail() / "answer.tmp", bytes);
        fs::rename(mail() / "answer.tmp", mail() / "RSO-ANS.1");
    }

    static constexpr const char* kChat =
        "on caption \"Remote Supervisor Chat\"\n  type \"Savings 1234\"\n  press \"&Send\"\n";
    FakeDialogEngine engine;
    std::unique_ptr<SupervisorDesktop> desk;
    std::vector<plat::MessageBoxRequest> boxes;
};

TEST_F(RemoteOverrideDialog, AGrantFillsTheTellerIdAndEndsTheDialogWithFour) {
    script(std::string("on caption \"Override Required\"\n  type \"R\"\n") + kChat);
    std::string messageSeen, pictureSeen;
    int phase = 0;
    // Phase 0 waits for the request, reads the files and removes the request, which is how a
    // supervisor takes it. The answer follows at a later look, so the dialog goes through the
    // taken state first. Phase 2 does nothing more.
    desk->look = [&] {
        if (phase == 0 && present("RSO-REQ.1")) {
            // All three are there once the request is.
            messageSeen = ReadAll(mail() / "RSO-MSG.1");
            pictureSeen = ReadAll(mail() / "1.bmp");
            fs::remove(mail() / "RSO-REQ.1");
            phase = 1;
        } else if (phase == 1) {
            answer(AnswerRecord('A', "0042", "Ann Smith", "Go ahead."));
            phase = 2;
        }
    };
    COverrideDlg dlg(engine, kReason);
    EXPECT_EQ(dlg.Run(), 4);
    EXPECT_EQ(dlg.TellerID(), 42);
    EXPECT_EQ(messageSeen, "Savings 1234" + std::string(54, ' '));
    // 54 bytes are the two BMP headers, 14 and 40.
    ASSERT_GE(pictureSeen.size(), 54u);
    EXPECT_EQ(pictureSeen.substr(0, 2), "BM");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Ann Smith received your request.\nGo ahead.");
    EXPECT_EQ(boxes[0].icon, plat::MessageIcon::None);
    EXPECT_EQ(boxes[0].buttons, plat::MessageButtons::Ok);
    // The supervisor removed the request and the dialog the answer; the message and the picture
    // stay behind.
    EXPECT_EQ(mailboxFiles(), (std::vector<std::string>{"1.bmp", "RSO-MSG.1"}));
}

TEST_F(RemoteOverrideDialog, TheRejectionDialogResendsUnderTheSupervisorsNumber) {
    engine.chAuthority = '2';
    script(std::string("on caption \"Host Rejection Message\"\n  press \"Override\"\n"
                       "on caption \"Override Required\"\n  type \"r\"\n") +
           kChat);
    // Needs no phase: removing the request makes the condition false at later looks. The request
    // is taken and answered in a single look here.
    desk->look = [&] {
        if (present("RSO-REQ.1")) {
            fs::remove(mail() / "RSO-REQ.1");
            answer(AnswerRecord('A', "0107", "Bo", ""));
        }
    };
    std::string overrideId;
    int result = 0;
    {
        // 18 characters and 1182 spaces make 1200.
        const std::string refusal = "INSUFFICIENT FUNDS" + std::string(1182, ' ');   // the reply's text, kept
        CHostRejectDlg dlg(engine, {'S', true, refusal});
        result = dlg.runModal();
        overrideId = dlg.OverrideID();
    }
    EXPECT_EQ(result, CHostRejectDlg::kOverride);
    EXPECT_EQ(overrideId, "0107");
    EXPECT_EQ(engine.overrideIds, std::vector<std::string>{"0107"});
    EXPECT_TRUE(engine.verifications.empty()) << "a remote grant asks no password";
}

TEST_F(RemoteOverrideDialog, ARefusalOrACancelLeavesTheDialogAsItWas) {
    struct Case {
        std::string what;
        int result;
        std::string tellerIdShown;   // after the request ended
        std::size_t cannotCancel;
        bool requestLeft;
    };
    // The first letter of a one-letter case is also the answer code sent. An empty tellerIdShown
    // skips the comparison of the texts. Where it is compared, the field is expected to show 0,
    // although the teller typed 7 before asking.
    const std::vector<Case> cases = {
        {"D", 0, "0", 0, false},
        {"V", 0, "0", 0, false},
        {"escape while waiting", 0, "", 0, false},
        {"click on Cancel while waiting", 0, "", 0, false},
        {"escape once taken", 0, "0", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        script(std::string("on caption \"Override Required\"\n  type \"7\"\n  type \"R\"\n") + kChat);
        COverrideDlg dlg(engine, kReason);
        int phase = 0;
        std::string tellerIdShown, messageShown;
        // Phase 0 waits for the request and then cancels, answers or merely takes it. Phase 1
        // waits until neither request nor answer is left, and phase 2 is the end. The case "escape
        // once taken" goes 0, 10, 11, 1, 2: taken, Escape pressed on the taken status, answered
        // after the box, ended.
        desk->look = [&] {
            const plat::Window* cancel = dlg.control(plat::kIdCancel);
            if (phase == 0 && present("RSO-REQ.1")) {
                phase = 1;
                if (c.what == "escape while waiting") plat::input::pressKey(dlg, plat::vk::Escape);
                else if (c.what == "click on Cancel while waiting") {
                    const plat::Rect& r = cancel->rect();
                    plat::input::click(dlg, {r.left + r.width() / 2, r.top + r.height() / 2});
                } else {
                    fs::remove(mail() / "RSO-REQ.1");
                    if (c.what != "escape once taken") answer(AnswerRecord(c.what[0], "0042", "Cy", "No."));
                    else phase = 10;
                }
            } else if (phase == 10 && dlg.control(COverrideDlg::kMessageText)->text() == remote::kTakenStatus) {
                // The teller has seen that a supervisor took it.
                plat::input::pressKey(dlg, plat::vk::Escape);
                phase = 11;
            } else if (phase == 11 && !boxes.empty()) {
                // Held back until a box has been recorded: an earlier answer could end the request
                // before the Escape was refused, and the expected count of one would fail.
                answer(AnswerRecord('D', "", "Cy", "No."));
                phase = 1;
            } else if (phase == 1 && !present("RSO-ANS.1") && !present("RSO-REQ.1")) {
                // The request has ended; the dialog is the teller's again.
                phase = 2;
                tellerIdShown = dlg.control(COverrideDlg::kTellerIdEdit)->text();
                messageShown = dlg.control(COverrideDlg::kMessageText)->text();
                // Closes the dialog itself, now that no request is running; this gives the result
                // 0.
                plat::input::pressKey(dlg, plat::vk::Escape);
            }
        };
        EXPECT_EQ(dlg.Run(), c.result);
        EXPECT_EQ(present("RSO-REQ.1"), c.requestLeft);
        std::size_t cannot = 0;
        // Counted by text, since the supervisor's note comes as a box too.
        for (const auto& b : boxes) cannot += b.text == remote::kCannotCancel;
        EXPECT_EQ(cannot, c.cannotCancel);
        if (!c.tellerIdShown.empty()) {
            EXPECT_EQ(tellerIdShown, c.tellerIdShown);
            EXPECT_EQ(messageShown, kReason) << "the dialog's own text again";
        }
    }
}

TEST_F(RemoteOverrideDialog, AMailboxThatCannotBeWrittenLetsTheTellerGiveUp) {
    // The file server's directory is not there (a short name: the mailbox names
    // take 29 characters at most).
    settings("Mailbox Path=" + (root / "g").string() + "\n");
    // Replaces the fixture's handler: No to the question whether to keep trying, so the request
    // gives up the first time it asks.
    plat::setMessageBoxHandler([this](const plat::MessageBoxRequest& r) {
        boxes.push_back(r);
        return r.buttons == plat::MessageButtons::YesNo ? plat::MessageResult::No : plat::MessageResult::Ok;
    });
    script(std::string("on caption \"Override Required\"\n  type \"R\"\n") + kChat);
    COverrideDlg dlg(engine, kReason);
    int chats = 0;
    std::string messageShown;
    // Waits for the question, then acts once: the text it stores is not empty and stops later
    // looks.
    desk->look = [&] {
        if (boxes.empty() || !messageShown.empty()) return;
        // Asked once: the dialog is the teller's again.
        messageShown = dlg.control(COverrideDlg::kMessageText)->text();
        plat::input::pressKey(dlg, plat::vk::Escape);
    };
    // Counts chats as their windows open, by title; the comparison adds 0 or 1.
    struct ChatCounter : plat::DesktopObserver {
        int* chats;
        void windowOpened(plat::Window& w) override { *chats += w.text() == "Remote Supervisor Chat"; }
    } counter;
    counter.chats = &chats;
    auto subscription = desk->observers().add(counter);
    EXPECT_EQ(dlg.Run(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The supervisor's mailbox cannot be written.\n\nKeep trying?");
    EXPECT_EQ(chats, 3) << "three attempts, each with its message";
    EXPECT_EQ(messageShown, kReason);
    EXPECT_FALSE(fs::exists(root / "g"));
}

TEST_F(RemoteOverrideDialog, ThePictureIsTheMainWindowsClientAreaElseTheDialogsOwn) {
    for (const bool withMainWindow : {true, false}) {
        SCOPED_TRACE(withMainWindow ? "with the teller application's window" : "with no main window");
        // Built in the first round alone, and gone at the end of it.
        std::optional<plat::Window> main;
        if (withMainWindow) {
            main.emplace(plat::WindowClass::Dialog, nullptr, 0, "Corvid", 0, plat::Rect{0, 0, 800, 600});
            plat::setMainWindow(&*main);
        }
        script(std::string("on caption \"Override Required\"\n  type \"R\"\n") + kChat);
        COverrideDlg dlg(engine, kReason);
        std::optional<plat::Image> picture;
        std::optional<plat::Canvas> dialogArea;
        desk->look = [&] {
            // Once the request is there the picture is complete, so it is read before the request
            // is removed. The dialog's own area is drawn now, while the dialog is still open, to
            // give the size to compare with.
            if (!present("RSO-REQ.1")) return;
            if (auto read = plat::readBmpFile((mail() / "1.bmp").string())) picture = std::move(read.value());
            if (auto own = plat::renderClientArea(dlg)) dialogArea = std::move(own.value());
            fs::remove(mail() / "RSO-REQ.1");
            answer(AnswerRecord('A', "0042", "Di", ""));
        };
        EXPECT_EQ(dlg.Run(), 4);
        // Cleared before the checks, since a failed ASSERT leaves the test at once and the window
        // would be destroyed with the pointer still set.
        plat::setMainWindow(nullptr);
        ASSERT_TRUE(picture);
        ASSERT_TRUE(dialogArea);
        const int width = withMainWindow ? 800 : dialogArea->width();
        const int height = withMainWindow ? 600 : dialogArea->height();
        EXPECT_EQ(picture->width, width);
        EXPECT_EQ(picture->height, height);
        if (!withMainWindow) {
            // The dialog's buttons and text, not a blank picture of its size.
            int ink = 0;
            // Counts the pixels in the text colour; a blank picture of the right size would give
            // none.
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) ink += picture->pixel(x, y) == plat::colors::WindowText;
            EXPECT_GT(ink, 100);
        }
    }
}

}  // namespace
}  // namespace marten
