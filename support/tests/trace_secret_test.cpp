// The secret of a trace log (the host password) is written as a mask in
// every line and raw dump, and only while it is set.
#include "support/station_name.h"
#include "support/trace_log.h"

#include "temp_workstation.h"

#include "platform/message_loop.h"

#include <memory>

namespace support_test {
namespace {

using support::CTraceLog;
using namespace std::string_literals;

constexpr const char* kSecret = "PASSWORD1";

class TraceSecret : public TempWorkstation {
protected:
    void SetUp() override {
        TempWorkstation::SetUp();
        recordProductPath(productDir_.string());
        log = std::make_unique<CTraceLog>();
        log->SetFileName("1");
        log->SetMode(2);
    }
    std::string trace() {
        log.reset();
        return readFile(workDir_ / "1.log");
    }
    std::unique_ptr<CTraceLog> log;
};

TEST_F(TraceSecret, EveryLineAndRawDumpWritesTheMask) {
    log->SetSecret(kSecret);
    log->Line(1, CTraceLog::kPlain, "login %s and %s", kSecret, kSecret);
    log->LineText(1, CTraceLog::kEntry, "sent PASSWORD1");
    log->RawAppend("PASSWORD1\r\n");
    // Masked before the cut at 2,047 characters: no head of it is left.
    log->LineText(1, CTraceLog::kPlain, std::string(2040, 'a') + kSecret);
    log->Line(1, CTraceLog::kPlain, "%s%s", std::string(2040, 'b').c_str(), kSecret);
    const std::string t = trace();
    EXPECT_EQ(t.find("PASSW"), std::string::npos) << t;
    EXPECT_NE(t.find("- login ******** and ********\n"), std::string::npos);
    EXPECT_NE(t.find("> sent ********"), std::string::npos);
    EXPECT_NE(t.find("\n********\r\n"), std::string::npos);
    EXPECT_NE(t.find(std::string(2040, 'a') + "*******\n"), std::string::npos);
    EXPECT_NE(t.find(std::string(2040, 'b') + "*******\n"), std::string::npos);
}

TEST_F(TraceSecret, AForgottenOrEmptySecretMasksNothing) {
    log->SetSecret(kSecret);
    log->SetSecret("");   // replaces the older one
    log->Line(1, CTraceLog::kPlain, "one %s", kSecret);
    log->SetSecret(kSecret);
    log->ForgetSecret();
    log->RawAppend("two PASSWORD1\n");
    EXPECT_EQ(trace(), "\n- one PASSWORD1\ntwo PASSWORD1\n");
}

// The lines of a call that has not returned wait in memory, but no longer
// than the message loop's next round.
TEST_F(TraceSecret, ABatchStillOpenGoesOutAtTheLoopsNextRound) {
    log->Line(1, CTraceLog::kEntry, "Entered a call that has not returned");
    plat::messageLoop().dispatchPending();
    EXPECT_NE(readFile(workDir_ / "1.log").find("> Entered a call that has not returned"), std::string::npos);
}

TEST(StationName, APlainFileNameHasNoWayOutOfItsDirectory) {
    struct Case {
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"", true},       {"1", true},        {"12ab", true},  {".hidden", true}, {"a.b", true},
        {".", false},     {"..", false},      {"../x", false}, {"a/b", false},    {"/x", false},
        {"a\0b"s, false}, {"x\ty", false},    {"x\n", false},  {"\x7F", false},
    };
    for (const Case& c : cases) EXPECT_EQ(support::IsPlainFileName(c.name), c.plain) << support::PrintableName(c.name);
    EXPECT_EQ(support::PrintableName("a\nb\\c"), "a\\x0Ab\\x5Cc");
}

}  // namespace
}  // namespace support_test
