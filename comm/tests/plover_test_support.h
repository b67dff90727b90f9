// What the Plover tests share: a throw-away workstation, a scripted desktop,
// a transport whose answers a test writes down, a host emulator process and a
// plain listening socket that plays a host byte by byte.
#pragma once

#include "comm_module.h"
#include "comm_target.h"
#include "comm_transport.h"
#include "host_wait_dlg.h"

#include "platform/base/clock.h"
#include "platform/headless/headless_desktop.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plover_test {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path);
void writeFile(const fs::path& path, std::string_view text);

// A workstation of its own for each test: a Windows directory
// (CORVID_WINDOWS_DIR), a product directory recorded in its corvid.ini with a
// viriza.ini that turns the full trace on, and a current directory, where the
// trace file goes. A headless desktop without rules stands in for the teller
// until a test gives it a script. A fresh set of the module's parts, as a
// load builds them, stands ready for the tests of start-up. Everything is put
// back at the end.
class Workstation : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Replaces the desktop with one that follows the script.
    void script(std::string_view text);
    std::string transcript();

    // The trace of station "1" (or another station's), "" when there is none.
    std::string trace(const std::string& station = "1") const;
    fs::path windowsDir() const { return root_ / "windows"; }
    fs::path productDir() const { return root_ / "product"; }
    fs::path workDir() const { return root_ / "work"; }

    std::unique_ptr<plat::HeadlessDesktop> desk;
    std::unique_ptr<plover::CCommModule> module;

private:
    fs::path root_;
    fs::path oldCwd_;
    std::optional<std::string> oldWindowsDir_;
    std::FILE* transcript_ = nullptr;
};

// The same on the driven clock: timers and scripted waits run at once.
class ClockedWorkstation : public Workstation {
protected:
    void SetUp() override {
        plat::setClock(&clock);
        Workstation::SetUp();
    }
    void TearDown() override {
        Workstation::TearDown();
        plat::setClock(nullptr);
    }
    plat::ManualClock clock;
};

// Message boxes answered with OK and kept for the test to look at.
class MessageBoxes {
public:
    MessageBoxes();
    ~MessageBoxes();
    std::vector<plat::MessageBoxRequest> shown;
};

// A transport that answers what the test wrote down, one answer per call (the
// last one repeats), and notes what the wait screen showed at each call.
class FakeTransport : public plover::CCommTransport {
public:
    struct Call {
        int operation;          // CommOperation::Kind
        std::string shownText;  // the wait screen's message text at the call
        bool quitVisible;
    };

    std::vector<std::int32_t> answers{0};
    std::string reply;                       // what a read that answers 0 leaves in the buffer
    std::int16_t notifyAfterSend = 0;        // stored into the notify value by Send, when not 0
    int unsentPolls = 0;                     // SendProgress answers 1000 this many times, then 0
    bool abandoned = false;                  // AbandonSend was called
    std::function<void(int call)> during;    // runs inside each call (1-based)
    const plover::CHostWaitDlg* screen = nullptr;
    std::vector<Call> calls;
    int depth = 0;
    int deepest = 0;

    std::int32_t Open(const char*, const char*, std::int16_t*, const char*) override { return answer(0); }
    std::int32_t Send(const char*, std::int16_t, std::int16_t, std::int16_t, std::int16_t* notify) override;
    std::int32_t Read(char* buffer, std::int16_t length, std::int16_t, std::int16_t, std::int16_t*, std::string_view,
                      bool) override;
    std::int32_t Status(std::int16_t*) override { return answer(4); }
    std::int32_t SendProgress() override;
    void AbandonSend() override { abandoned = true; }
    void Close() override { answer(1); }
    bool InitCommSettings() override {
        m_bSettingsOK = true;
        return true;
    }
    void SetStatus(std::int32_t status) { m_lStatus = status; }

private:
    std::int32_t answer(int operation);
    int record(int operation);   // the call's number
};

// A CCommTarget as a client holds one: created on the heap, released at the
// end. It holds its lock on a server side of the tests' own.
class Target {
public:
    Target(plover::CCommTransport& transport, plover::CHostWaitDlg& screen);
    ~Target();
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    plover::CCommTarget* operator->() { return object_; }
    // Send as a client calls it: through the dispatch interface, the message
    // as an automation string.
    std::int32_t send(std::string_view message, std::int16_t length, std::int16_t notify);

private:
    plover::CCommTarget* object_;
};

// hostsim on a free loopback port, without login, with the given rules.
class HostSim {
public:
    explicit HostSim(const std::string& rules);
    ~HostSim();
    HostSim(const HostSim&) = delete;
    HostSim& operator=(const HostSim&) = delete;
    bool running() const { return port_ != 0; }
    std::uint16_t port() const { return port_; }
    std::string hostName() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string requests() const;

private:
    fs::path dir_;
    int pid_ = -1;
    std::uint16_t port_ = 0;
};

// A host played by the test: a listening loopback socket and the one
// connection it accepts, written and read byte by byte.
class PlainHost {
public:
    PlainHost();
    ~PlainHost();
    PlainHost(const PlainHost&) = delete;
    PlainHost& operator=(const PlainHost&) = delete;
    std::string hostName() const { return "127.0.0.1:" + std::to_string(port_); }
    bool accept();                       // waits a few seconds at most
    // The connection accepted next holds little unread: a host that stops
    // reading fills the line soon.
    void smallReceiveBuffer();
    void write(std::string_view bytes);
    // Writes the bytes and waits (a few seconds at most) until the client's
    // side of the line holds them all: its next receive gets them in one.
    void writeDelivered(std::string_view bytes);
    // What the connection takes now, without waiting.
    std::size_t writeSome(std::string_view bytes);
    // What arrived within `ms` (stops early once `want` bytes are there).
    std::string read(std::size_t want, int ms = 2000);
    // Reads and drops everything until the client closes; false when it has
    // not within a few seconds.
    bool drainToClose();
    // Ends the connection in order (FIN), or drops it with a reset, as a host
    // that crashes does.
    void close();
    void reset();

private:
    int listener_ = -1;
    int peer_ = -1;
    std::uint16_t port_ = 0;
};

// A loopback port on which nothing listens.
std::uint16_t closedPort();

// Pumps the message loop until done() or the real-time limit passes.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));

// A 191-character request for the given host code and account.
std::string request(std::string_view code, std::string_view account);

}  // namespace plover_test
