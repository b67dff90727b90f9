// Where the transport gets its host: "Host Name" in PLOVER.INI, else the
// host name dialog, and the name written back at the end.
#include "plover_test_support.h"

#include "telnet_comm.h"

#include "platform/config/profile.h"

#include <gtest/gtest.h>

#include <string>

namespace plover_test {
namespace {

using plover::CTelnetComm;

// Head of a script rule: each test appends the indented steps to be played when the window with
// this caption comes up.
constexpr const char* kDialog = "on caption \"Telnet Communications - Identify Host\"\n";

class HostSettings : public ClockedWorkstation {
protected:
    void SetUp() override {
        ClockedWorkstation::SetUp();
        // Runs while PLOVER.INI does not exist yet, so a host that a test configures later can
        // only come from InitCommSettings.
        telnet.ReadSettings();
        // trace() opens the station's name plus ".log", so this name has to match the station it
        // is asked for.
        telnet.Trace().SetFileName("1");
    }

    std::string savedHostName() {
        return plat::getProfileString("PLOVER.INI", "Comm Transport", "Host Name", "<none>");
    }

    CTelnetComm telnet;
};

TEST_F(HostSettings, AConfiguredHostIsTakenWithoutAsking) {
    writeFile(windowsDir() / "PLOVER.INI", "[Comm Transport]\nHost Name=branch-host:2323\n");
    EXPECT_TRUE(telnet.InitCommSettings());
    EXPECT_EQ(telnet.HostName(), "branch-host:2323");
    EXPECT_TRUE(telnet.BannerWritten());
    // An empty transcript is the proof that no dialog came up.
    EXPECT_EQ(transcript(), "");
    EXPECT_NE(trace().find("- Host          branch-host:2323\n"), std::string::npos) << trace();
}

TEST_F(HostSettings, WithoutAHostTheDialogAsksAndTheNameIsSavedAtTheEnd) {
    script(std::string(kDialog) + "  type \"branch-host:2323\"\n  press \"OK\"\n");
    EXPECT_TRUE(telnet.InitCommSettings());
    EXPECT_EQ(telnet.HostName(), "branch-host:2323");
    // With no host configured the edit box starts with the placeholder address, which the typed
    // name replaces.
    EXPECT_NE(transcript().find("{\"id\":1000,\"class\":\"edit\",\"text\":\"0.0.0.0\""), std::string::npos)
        << transcript();
    EXPECT_EQ(savedHostName(), "<none>");   // not before the module ends
    telnet.SaveSettings();
    EXPECT_EQ(savedHostName(), "branch-host:2323");
}

TEST_F(HostSettings, OKWithAnEmptyBoxAsksAgain) {
    MessageBoxes boxes;
    // One rule covers both rounds, since the dialog stays up after the message: Back empties the
    // box, the first OK is refused, then "h2" is typed and accepted.
    script(std::string(kDialog) + "  key Back\n  press \"OK\"\n  type \"h2\"\n  press \"OK\"\n");
    EXPECT_TRUE(telnet.InitCommSettings());
    EXPECT_EQ(telnet.HostName(), "h2");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Please enter a host name or address.");
    EXPECT_EQ(boxes.shown[0].icon, plat::MessageIcon::Stop);
}

TEST_F(HostSettings, CancelLeavesTheSettingsNotOK) {
    // The text typed before Cancel must be dropped, so HostName() is still the placeholder
    // afterwards.
    script(std::string(kDialog) + "  type \"ignored\"\n  press \"Cancel\"\n");
    EXPECT_FALSE(telnet.InitCommSettings());
    EXPECT_FALSE(telnet.SettingsOK());
    EXPECT_EQ(telnet.HostName(), "0.0.0.0");
    EXPECT_FALSE(telnet.BannerWritten());
}

TEST(HostName, ANameMayCarryAPort) {
    struct Case {
        const char* hostName;
        bool ok;
        const char* host;
        std::uint16_t port;
    };
    // Without a colon the port is 23. After a colon there must be digits only, from 1 to 65535, so
    // 65535 passes and 65536 and 0 are refused.
    for (const Case& c : {
             Case{"10.1.2.3", true, "10.1.2.3", 23},
             Case{"branch-host", true, "branch-host", 23},
             Case{"branch-host:2323", true, "branch-host", 2323},
             Case{"branch-host:65535", true, "branch-host", 65535},
             Case{"branch-host:65536", false, "", 0},
             Case{"branch-host:0", false, "", 0},
             Case{"branch-host:", false, "", 0},
             Case{"branch-host:23x", false, "", 0},
             Case{"branch-host:-1", false, "", 0},
         }) {
        SCOPED_TRACE(c.hostName);
        std::string host;
        std::uint16_t port = 0;
        ASSERT_EQ(plover::CTelnetComm::SplitHostName(c.hostName, host, port), c.ok);
        // For a refused name only the return value is checked; what host and port hold then is
        // left open.
        if (!c.ok) continue;
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
    }
}

}  // namespace
}  // namespace plover_test
