// The module's start-up and shut-down on its module-wide objects: the
// station and the simulation switch from Corvid.ini, the start-up trace, and
// the host name remembered at the end.
#include "plover_test_support.h"

#include "comm_module_app.h"
#include "telnet_comm.h"

#include "platform/profile.h"

#include <gtest/gtest.h>

#include <string>

namespace plover_test {
namespace {

using plover::CommApp;
using plover::Transport;

constexpr const char* kSimulatorLine =
    "  - ********************** Simulator Mode:  See Corvid.ini **********************\n";

class Module : public ClockedWorkstation {
protected:
    // Corvid.ini is also the locator file: the product directory stays in it.
    void settings(const std::string& lines) {
        writeFile(windowsDir() / "corvid.ini",
                  "[Settings]\nCorvid Path=" + productDir().string() + "\n" + lines);
    }
};

TEST_F(Module, StartUpTakesTheStationAndTheSimulationSwitchFromCorvidIni) {
    struct Case {
        const char* lines;
        const char* station;
        bool simulation;
    };
    for (const Case& c : {
             Case{"Station=7\nSimulation=1\n", "7", true},
             Case{"", "1", false},
             Case{"Station=12\nSimulation=0\n", "12", false},
         }) {
        SCOPED_TRACE(c.lines);
        settings(c.lines);
        ASSERT_TRUE(CommApp().initInstance());
        EXPECT_EQ(CommApp().Station(), c.station);
        EXPECT_EQ(CommApp().Simulation(), c.simulation);
        EXPECT_EQ(Transport().SettingsInitialised(), c.simulation);
        const std::string t = trace(c.station);
        EXPECT_NE(t.find(">>>>>>>>>> Entered CCommTarget::InitInstance (Application Restart) <<<<<<<<<<"),
                  std::string::npos) << t;
        EXPECT_NE(t.find("<<<<<<<<<< Exiting CCommTarget::InitInstance >>>>>>>>>>"), std::string::npos) << t;
        EXPECT_EQ(t.find(kSimulatorLine) != std::string::npos, c.simulation) << t;
        std::filesystem::remove(workDir() / (std::string(c.station) + ".log"));
    }
}

TEST_F(Module, InSimulationOpenTouchesNoNetworkAndShowsNothing) {
    settings("Simulation=1\n");
    ASSERT_TRUE(CommApp().initInstance());
    Target target(Transport(), CommApp().WaitScreen());
    std::int16_t notify = 0;
    EXPECT_EQ(target->Open("TELLER1", "", &notify, ""), 0);
    EXPECT_EQ(Transport().GetStatus(), -2);
    EXPECT_EQ(transcript(), "");
    EXPECT_EQ(trace().find("PLOVER SETTINGS"), std::string::npos);   // the socket library was never started
}

TEST_F(Module, ShutDownRemembersTheHostName) {
    // The name as the host name dialog leaves it (the dialog itself is
    // HostSettings' business; asking here would mark the settings of the one
    // module-wide transport as done for every later test).
    settings("");
    ASSERT_TRUE(CommApp().initInstance());
    auto& telnet = dynamic_cast<plover::CTelnetComm&>(Transport());
    telnet.SetHostName("10.20.30.40:2323");
    CommApp().exitInstance();
    EXPECT_EQ(plat::getProfileString("PLOVER.INI", "Comm Transport", "Host Name", ""), "10.20.30.40:2323");
    telnet.SetHostName("");   // nothing for later tests to save
}

}  // namespace
}  // namespace plover_test
