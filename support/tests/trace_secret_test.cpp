// What the trace log keeps in memory goes out in time, and a station name
// cannot lead its file out of the trace directory. (Login data are masked
// by the callers that hold them: comm/tests/plover_trace_safety_test.cpp.)
#include "support/station_name.h"
#include "support/trace_log.h"

#include "temp_workstation.h"

#include "platform/loop/message_loop.h"

#include <memory>

namespace support_test {
namespace {

using support::CTraceLog;
using namespace std::string_literals;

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
        // "<name>.log" must still be a name the file system takes (255 bytes).
        {std::string(251, 's'), true}, {std::string(252, 's'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(support::IsPlainFileName(c.name), c.plain) << support::PrintableName(c.name);
    EXPECT_EQ(support::PrintableName("a\nb\\c"), "a\\x0Ab\\x5Cc");
}

}  // namespace
}  // namespace support_test
