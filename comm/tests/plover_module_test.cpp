// The module's start-up and shut-down on its module-wide objects: the
// station and the simulation switch from Corvid.ini, the start-up trace, and
// the host name remembered at the end.
#include "plover_test_support.h"


#include "interfaces/comm_members.h"
#include "platform/config/profile.h"
#include "platform/automation/server_module.h"
#include "platform/automation/variant.h"

#include <gtest/gtest.h>

#include <string>

namespace plover_test {
namespace {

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
        ASSERT_TRUE(module->App().initInstance());
        EXPECT_EQ(module->App().Station(), c.station);
        EXPECT_EQ(module->App().Simulation(), c.simulation);
        EXPECT_EQ(module->App().Transport().SettingsInitialised(), c.simulation);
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
    ASSERT_TRUE(module->App().initInstance());
    Target target(module->App().Transport(), module->App().WaitScreen());
    std::int16_t notify = 0;
    EXPECT_EQ(target->Open("TELLER1", "", &notify, ""), 0);
    EXPECT_EQ(module->App().Transport().GetStatus(), -2);
    EXPECT_EQ(transcript(), "");
    EXPECT_EQ(trace().find("PLOVER SETTINGS"), std::string::npos);   // the socket library was never started
}

TEST_F(Module, ShutDownRemembersTheHostName) {
    // The name as the host name dialog leaves it (the dialog itself is
    // HostSettings' business).
    settings("");
    ASSERT_TRUE(module->App().initInstance());
    plover::CTelnetComm& telnet = module->Line();
    telnet.SetHostName("10.20.30.40:2323");
    module->App().exitInstance();
    EXPECT_EQ(plat::getProfileString("PLOVER.INI", "Comm Transport", "Host Name", ""), "10.20.30.40:2323");
}

// The wait screen ticks as PLOVER.INI says; a setting it cannot take is
// traced and the second kept. Simulation, so that no line is needed.
TEST_F(Module, TheWaitScreenTicksAsPloverIniSays) {
    struct Case {
        const char* setting;   // nullptr: no key at all
        std::uint32_t tickMs;
        bool refused;
    };
    for (const Case& c : {
             Case{nullptr, 1000, false},
             Case{"50", 50, false},
             Case{"10", 10, false},
             Case{"10000", 10000, false},
             Case{"", 1000, false},
             Case{"9", 1000, true},
             Case{"10001", 1000, true},
             Case{"fast", 1000, true},
             Case{"50ms", 1000, true},
             Case{"-50", 1000, true},
         }) {
        SCOPED_TRACE(c.setting ? c.setting : "(none)");
        settings("Simulation=1\n");
        writeFile(windowsDir() / "PLOVER.INI",
                  c.setting ? std::string("[Comm Transport]\nWait Tick=") + c.setting + "\n" : "");
        ASSERT_TRUE(module->App().initInstance());
        const std::uint32_t start = clock.tickCount();
        std::int16_t notify = 0;
        EXPECT_EQ(module->App().WaitScreen().Run({.nOperation = plover::CommOperation::kStatus, .pNotify = &notify}),
                  0);
        EXPECT_EQ(clock.tickCount() - start, c.tickMs);
        EXPECT_EQ(trace().find("\"Wait Tick\" must be") != std::string::npos, c.refused) << trace();
        module->App().exitInstance();
        std::filesystem::remove(workDir() / "1.log");
    }
}

// The class factory makes each object on the transport start-up picked, and
// each keeps the module loaded until it is released.
TEST_F(Module, EachObjectTheFactoryMakesHoldsTheModuleOnThePickedTransport) {
    for (bool simulation : {true, false}) {
        SCOPED_TRACE(simulation);
        settings(simulation ? "Simulation=1\n" : "");
        ASSERT_TRUE(module->App().initInstance());
        plat::ServerModule& server = module->Server();
        const plat::ClassId id = *plat::ClassId::parse(plover::kCommTargetClassId);
        plat::ClassFactory* factory = nullptr;
        ASSERT_EQ(server.getClassObject(&id, &factory), plat::Status::Ok);
        const long before = server.lockCount();
        {
            plat::DispatchPtr first, second;
            ASSERT_EQ(factory->createInstance(first), plat::Status::Ok);
            ASSERT_EQ(factory->createInstance(second), plat::Status::Ok);
            EXPECT_EQ(server.lockCount(), before + 2);
            EXPECT_EQ(server.canUnloadNow(), plat::Status::False);
            // Status with HOST_NONOTIFY: the line answers at once that it is
            // down; simulation plays it under the wait screen and answers 0.
            std::int16_t notify = 1;
            std::vector<plat::Variant> args{plat::Variant(&notify)};
            plat::Variant result;
            ASSERT_EQ(first->invoke(comm::kStatus, plat::InvokeKind::Method, args, &result, nullptr), plat::Status::Ok);
            EXPECT_EQ(*result.get<std::int32_t>(), simulation ? 0 : -2);
        }
        EXPECT_EQ(server.lockCount(), before);
        module->App().exitInstance();
        std::filesystem::remove(workDir() / "1.log");
    }
}

}  // namespace
}  // namespace plover_test
