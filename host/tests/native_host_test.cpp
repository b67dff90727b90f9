// The engine on its own: the settings it reads when it is constructed, the
// account formatting, and the calls it makes into the comm transport.
#include "native_host.h"

#include "comm_driver.h"
#include "test_workstation.h"

#include "platform/config/directories.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/module_version.h"
#include "support/product_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace marten {
namespace {

// A comm transport that records each call by DISPID and answers with a
// status the test chooses.
class FakeTransport : public plat::Dispatch {
public:
    struct Call {
        plat::DispId dispid;
        std::vector<plat::Variant> args;
        // The texts of the by-reference string arguments, taken during the
        // call: the strings they point to are the caller's and end with it.
        std::vector<std::string> refTexts;
    };
    std::vector<Call> calls;
    std::int32_t answer = 0;

    std::string_view className() const override { return "FakeTransport"; }
    std::span<const plat::MemberInfo> members() const override { return {}; }
    plat::Status invoke(plat::DispId dispid, plat::InvokeKind, std::span<plat::Variant> args, plat::Variant* result,
                        plat::ErrorInfo*) override {
        calls.push_back({dispid, {args.begin(), args.end()}, {}});
        for (const plat::Variant& arg : args)
            if (plat::AutoString* const* text = arg.get<plat::AutoString*>(); text && *text)
                calls.back().refTexts.push_back((*text)->toAnsi());
        if (dispid == 7) std::memcpy(static_cast<char*>(args[0].get<plat::Address>()->pointer), "A~E", 3);
        if (result) *result = plat::Variant(answer);
        return plat::Status::Ok;
    }
    std::string text(std::size_t call, std::size_t arg) const {
        return calls.at(call).args.at(arg).get<plat::AutoString>()->toAnsi();
    }
};

class NativeHostTest : public ::testing::Test {
protected:
    NativeHostTest() {
        (void)testing::Workstation();
        testing::RemoveFile(bankIni);
    }
    ~NativeHostTest() override { testing::RemoveFile(bankIni); }

    const std::string bankIni = support::BankIniPath();
    // A transport that records what the engine asks of it.
    plat::DispatchPtr transport{new FakeTransport};
    FakeTransport& fake = static_cast<FakeTransport&>(*transport);
    CommDriver driver = [this] {
        CommDriver d;
        d.Attach(transport);
        return d;
    }();
};

TEST_F(NativeHostTest, AMissingConfigurationGivesTheDefaults) {
    CNativeHost host(nullptr, nullptr);
    EXPECT_TRUE(host.ShowHostAccept());
    EXPECT_FALSE(host.DayTimeProcessorSetting());
    EXPECT_FALSE(host.SaturdayNoNextDay());
    EXPECT_FALSE(host.SundayNoNextDay());
    EXPECT_EQ(host.Station(), "");
    EXPECT_EQ(host.GetType(), "Native Host");
    EXPECT_EQ(host.GetVersion(), "Version 2,1,0,5");
    EXPECT_EQ(host.GetAccountLength(), 16);
}

// The banner of the comm transport reads the module file's version, the
// teller application asks GetVersion: both must give the one number.
TEST_F(NativeHostTest, TheModuleFileCarriesTheVersionTheEngineGives) {
    const std::string module = plat::executableDirectory() + "/../lib/Marten.so";
    ASSERT_TRUE(std::filesystem::exists(module)) << module;
    std::string version = "Version " + plat::FileVersionText(module);
    for (char& c : version) c = c == '.' ? ',' : c;
    EXPECT_EQ(version, CNativeHost(nullptr, nullptr).GetVersion());
}

TEST_F(NativeHostTest, ReadsItsSwitchesFromTheBankSettingsAndTheStationFromTheProduct) {
    testing::WriteSetting(bankIni, "Show Host Accept", "0");
    testing::WriteSetting(bankIni, "Day Time Processor", "1");
    testing::WriteSetting(bankIni, "Saturday No Next Day", "2");
    testing::WriteSetting(bankIni, "Sunday No Next Day", "yes");   // not a number: the default
    const std::string productIni = support::ProductPath(true) + "corvid.ini";
    testing::WriteSetting(productIni, "Station", "branch01");
    CNativeHost host(nullptr, nullptr);
    testing::RemoveFile(productIni);
    EXPECT_FALSE(host.ShowHostAccept());
    EXPECT_TRUE(host.DayTimeProcessorSetting());
    EXPECT_TRUE(host.SaturdayNoNextDay());
    EXPECT_FALSE(host.SundayNoNextDay());
    // The whole name, as Plover takes it, so one station has one trace file.
    EXPECT_EQ(host.Station(), "branch01");
}

TEST_F(NativeHostTest, FormatAccountKeepsDigitsUnlessSimulating) {
    CNativeHost host(nullptr, nullptr);
    EXPECT_EQ(host.FormatAccount("12-345 67", true).text(), "0000000001234567");
    EXPECT_EQ(host.FormatAccount("12-345 67", false).text(), "1234567");
    EXPECT_EQ(host.FormatAccount("12345678901234567890", true).text(), "1234567890123456");
    EXPECT_EQ(host.FormatAccount("", true).text(), std::string(16, '0'));
    // The setting is read each time, from the teller application's file.
    testing::WriteSetting("Corvid.ini", "Simulation", "1");
    const std::string simulated(host.FormatAccount("12-345 67", true).text());
    testing::WriteSetting("Corvid.ini", "Simulation", "0");
    EXPECT_EQ(simulated, "000000012-345 67");
}

TEST_F(NativeHostTest, TheCommDescriptionNamesReversalsReentriesAndOverrides) {
    CNativeHost host(&driver, nullptr);
    host.Record().nReversal = 1;
    host.SetCommDescription("Deposit", 2);
    host.Record().nReversal = 0;
    host.Record().nReentry = 1;
    host.SetCommDescription("Deposit", 1);
    host.Record().nReentry = 0;
    host.SetCommDescription("Deposit", 0);
    ASSERT_EQ(fake.calls.size(), 3u);
    EXPECT_EQ(fake.calls[0].dispid, 12);
    EXPECT_EQ(fake.text(0, 0), "Deposit REV SUP ORIDE");
    EXPECT_EQ(fake.text(1, 0), "Deposit REN TLR ORIDE");
    EXPECT_EQ(fake.text(2, 0), "Deposit");
}

TEST_F(NativeHostTest, SendsAndReadsThroughTheTransportWhileOnLine) {
    CNativeHost host(&driver, nullptr);

    EXPECT_EQ(host.SendRequest("REQUEST", 7), 0);
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].dispid, 2);
    EXPECT_EQ(fake.text(0, 0), "REQUEST");
    EXPECT_EQ(fake.calls[0].args[1], plat::Variant(std::int16_t{7}));

    char buffer[8] = {};
    EXPECT_EQ(host.ReadReply(buffer, 7, 0), 0);
    EXPECT_STREQ(buffer, "A~E");
    EXPECT_EQ(fake.calls[1].dispid, 7);
    ASSERT_NE(fake.calls[1].args[5].get<plat::AutoString*>(), nullptr);   // the marker, by reference
    EXPECT_EQ(fake.calls[1].refTexts, std::vector<std::string>{"~E"});

    // A failure is kept, and nothing more is sent until the session is back.
    fake.answer = -2;
    EXPECT_EQ(host.GetStatus(0), -2);
    EXPECT_EQ(host.SendRequest("AGAIN", 5), -2);
    EXPECT_EQ(fake.calls.size(), 3u);
}

TEST_F(NativeHostTest, CloseClosesTheTransportAndGoesOffLine) {
    CNativeHost host(&driver, nullptr);
    host.Close();
    ASSERT_EQ(fake.calls.size(), 1u);
    EXPECT_EQ(fake.calls[0].dispid, 4);
    EXPECT_EQ(host.LastStatus(), -2);
    EXPECT_EQ(host.OnLineItemText(), "Activate &On-Line");
}

TEST_F(NativeHostTest, WithoutATransportNothingPretendsToReachAHost) {
    CommDriver unbound;
    CNativeHost host(&unbound, nullptr);
    EXPECT_EQ(host.Open(), -2);
    EXPECT_EQ(host.GetStatus(0), -2);
    EXPECT_EQ(unbound.GetType(), "");
    EXPECT_EQ(host.OnLineItemText(), "Activate &On-Line");
}

TEST_F(NativeHostTest, ACommandWithoutAHostCodeIsNeverSent) {
    CNativeHost host(&driver, nullptr);
    EXPECT_EQ(host.Post(), 1);
    EXPECT_TRUE(fake.calls.empty());
}

}  // namespace
}  // namespace marten
