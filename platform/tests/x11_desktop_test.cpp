// The X11 desktop on a real X server: Xvfb on a free display, with xdotool
// sending real X key and mouse events and xwd taking the screen's picture.
// No window manager runs: the close box is a WM_DELETE_WINDOW message the
// test sends itself. Without Xvfb (or xdotool, xwd, convert) each test is
// skipped with a line that says so.
#include "platform/x11/x11_desktop.h"

#include "input_dialog.h"
#include "platform/loop/message_loop.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/main_window.h"
#include "platform/x11/desktop_choice.h"
#include "temp_windows_dir.h"
#include "platform/ui/window_render.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace plat {
namespace {

using testing::InputDialog;

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// quiet: its output to /dev/null (else the test's log shows what it says).
pid_t spawn(const std::vector<std::string>& argv, bool quiet = true) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// The process that holds display n's lock file (its pid, as text), or -1.
pid_t lockHolder(int n) {
    std::ifstream in("/tmp/.X" + std::to_string(n) + "-lock");
    long pid = -1;
    if (!(in >> pid)) return -1;
    return static_cast<pid_t>(pid);
}

class X11DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwd", "convert"})
            if (!onPath(tool)) GTEST_SKIP() << "X11 desktop tests skipped: " << tool << " is not installed";
        for (int n = 90; n < 130 && server_ < 0; ++n) {
            const std::string name = ":" + std::to_string(n);
            if (exists("/tmp/.X" + std::to_string(n) + "-lock") || exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            const pid_t pid = spawn({"Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
            if (pid < 0) break;
            // Up when its socket is there and the lock is its own (another
            // test may be starting a server on the same number); gone when
            // another took the number first.
            for (int i = 0; i < 100; ++i) {
                if (exists("/tmp/.X11-unix/X" + std::to_string(n)) && lockHolder(n) == pid) {
                    server_ = pid;
                    display_ = name;
                    break;
                }
                int status = 0;
                if (waitpid(pid, &status, WNOHANG) == pid) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (server_ < 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
        if (server_ < 0) GTEST_SKIP() << "X11 desktop tests skipped: Xvfb could not start";
        setenv("DISPLAY", display_.c_str(), 1);
        auto opened = X11Desktop::open(display_, std::make_unique<HeadlessDesktop>(std::vector<UiRule>{}, nullptr));
        ASSERT_TRUE(opened) << opened.error().message;
        desk_ = std::move(opened.value());
        setDesktop(desk_.get());
        // Nothing may hang: the loop never sleeps longer than this at once.
        messageLoop().setWaitLimit(200);
        peer_ = XOpenDisplay(display_.c_str());
        ASSERT_NE(peer_, nullptr);
    }

    void TearDown() override {
        if (peer_) XCloseDisplay(peer_);
        setDesktop(nullptr);
        desk_.reset();
        messageLoop().setWaitLimit(0);
        for (pid_t p : tools_) waitpid(p, nullptr, 0);
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }

    // Runs the dialog; `act` runs once its X window is up (at its first
    // timer). A dialog still up after ten seconds ends with -1.
    int run(InputDialog& dialog, std::function<void(InputDialog&)> act) {
        int ticks = 0;
        dialog.atInit = [](InputDialog& d) { messageLoop().setTimer(d.handle(), 1, 100); };
        dialog.onTick = [&, act](InputDialog& d) {
            if (++ticks == 1) {
                desk_->sync();
                act(d);
            } else if (ticks == 100) {
                d.endDialog(-1);
            }
        };
        const int code = dialog.runModal();
        messageLoop().killTimer(dialog.handle(), 1);
        return code;
    }

    // xdotool commands one after the other ("type" takes every word after
    // it), left running while the dialog pumps.
    void xdotool(const std::vector<std::string>& commands) {
        std::string line;
        for (const auto& c : commands) line += (line.empty() ? "xdotool " : " && xdotool ") + c;
        const pid_t pid = spawn({"sh", "-c", line}, false);
        ASSERT_GT(pid, 0);
        tools_.push_back(pid);
    }

    unsigned long xWindow(const Window& w) const { return desk_->xWindowOf(w); }

    pid_t server_ = -1;
    std::string display_;
    std::unique_ptr<X11Desktop> desk_;
    Display* peer_ = nullptr;
    std::vector<pid_t> tools_;
};

TEST_F(X11DesktopTest, ADialogIsAnXWindowTitledWithItsCaption) {
    InputDialog dialog;
    std::string title;
    const int code = run(dialog, [&](InputDialog& d) {
        char* name = nullptr;
        if (XFetchName(peer_, xWindow(d), &name) && name) {
            title = name;
            XFree(name);
        }
        d.endDialog(kIdCancel);
    });
    EXPECT_EQ(code, kIdCancel);
    EXPECT_EQ(title, "Input");
    EXPECT_EQ(xWindow(dialog), 0u);   // gone with the dialog
}

TEST_F(X11DesktopTest, TypedKeysReachTheEditAndEnterPressesTheDefaultButton) {
    InputDialog dialog;
    const int code = run(dialog, [&](InputDialog& d) {
        xdotool({"windowfocus --sync " + std::to_string(xWindow(d)), "type --delay 5 Ab1-x", "key BackSpace Return"});
    });
    EXPECT_EQ(code, kIdOk);
    EXPECT_EQ(dialog.name, "Ab1-");
}

TEST_F(X11DesktopTest, AClickOnAButtonPressesIt) {
    InputDialog dialog;
    const int code = run(dialog, [&](InputDialog& d) {
        const Rect r = d.control(kIdCancel)->rect();
        const FrameInsets insets = frameInsets(d);
        xdotool({"mousemove --window " + std::to_string(xWindow(d)) + " " +
                 std::to_string(insets.left + (r.left + r.right) / 2) + " " +
                 std::to_string(insets.top + (r.top + r.bottom) / 2) + " click 1"});
    });
    EXPECT_EQ(code, kIdCancel);
    EXPECT_EQ(dialog.commands, std::vector<int>{kIdCancel});   // a click, not the close box
}

TEST_F(X11DesktopTest, TheScreenShowsTheRenderedPicturePixelForPixel) {
    InputDialog dialog;
    std::string shot;
    std::vector<std::uint8_t> rendered;
    int width = 0, height = 0;
    const std::string file = ::testing::TempDir() + "x11_shot_" + std::to_string(getpid()) + ".rgb";
    run(dialog, [&](InputDialog& d) {
        auto picture = renderWindow(d);
        ASSERT_TRUE(picture);
        rendered = picture.value().rgb();
        width = picture.value().width();
        height = picture.value().height();
        const std::string command = "xwd -display " + display_ + " -id " + std::to_string(xWindow(d)) +
                                    " -silent | convert xwd:- -depth 8 rgb:" + file;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(file, std::ios::binary);
        shot.assign(std::istreambuf_iterator<char>(in), {});
        d.endDialog(kIdCancel);
    });
    std::remove(file.c_str());
    ASSERT_EQ(shot.size(), rendered.size()) << "a " << width << " x " << height << " window";
    std::size_t differing = 0;
    for (std::size_t i = 0; i < shot.size(); ++i) differing += static_cast<std::uint8_t>(shot[i]) != rendered[i];
    EXPECT_EQ(differing, 0u);
}

TEST_F(X11DesktopTest, TheCloseBoxClosesTheDialogAsCancel) {
    InputDialog dialog;
    const int code = run(dialog, [&](InputDialog& d) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = xWindow(d);
        e.xclient.message_type = XInternAtom(peer_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(peer_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(peer_, xWindow(d), False, NoEventMask, &e);
        XFlush(peer_);
    });
    EXPECT_EQ(code, kIdCancel);
    EXPECT_TRUE(dialog.commands.empty());   // no button was pressed
}

// The main window under a modal dialog is an X window of its own, which X
// hands keys and clicks like any other: the layer must refuse them.
class LoggingFrame : public FrameWindow {
public:
    LoggingFrame() : FrameWindow("Teller", {300, 200}, nullptr) {}
    void handleMessage(const Message& m) override {
        if (m.id == msg::KeyDown || m.id == msg::Char || m.id == msg::LButtonDown || m.id == msg::Close)
            heard.push_back(m.id);
        FrameWindow::handleMessage(m);
    }
    std::vector<std::uint32_t> heard;
};

TEST_F(X11DesktopTest, TheMainWindowUnderAModalDialogRefusesInput) {
    LoggingFrame frame;
    frame.open();
    setMainWindow(&frame);
    InputDialog dialog;
    const int code = run(dialog, [&](InputDialog& d) {
        const std::string main = std::to_string(xWindow(frame));
        // The events reach the server in this order, so the dialog's Escape
        // comes after all that was sent to the main window.
        xdotool({"windowfocus --sync " + main, "key a", "mousemove --window " + main + " 50 50 click 1",
                 "windowfocus --sync " + std::to_string(xWindow(d)), "key Escape"});
    });
    setMainWindow(nullptr);
    EXPECT_EQ(code, kIdCancel);
    EXPECT_TRUE(frame.heard.empty()) << frame.heard.size() << " messages reached the main window";
}

// No server needed: a display that is not there is a clear failure, and a
// tool's default stays headless whatever DISPLAY says.
TEST(X11DesktopChoice, ADisplayThatCannotBeOpenedIsNamedAndToolsStayHeadless) {
    testing::ScopedEnv display("DISPLAY", ":1999");
    DesktopResources resources;
    DesktopSettings settings;
    settings.desktop = "x11";
    auto failed = makeChosenDesktop(resources, settings, DefaultDesktop::Headless, false);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().message, "cannot open X display :1999");
    auto tool = makeChosenDesktop(resources, DesktopSettings{}, DefaultDesktop::Headless, false);
    ASSERT_TRUE(tool) << tool.error().message;
    EXPECT_NE(dynamic_cast<HeadlessDesktop*>(tool.value().get()), nullptr);
}

}  // namespace
}  // namespace plat
