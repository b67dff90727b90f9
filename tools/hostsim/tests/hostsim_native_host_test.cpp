// The sample rules as the native host's answers: a teller's session of
// sign-on, the two passbook updates page by page, sign-off and the shut-down
// that ends the line, against the hostsim program.
#include "hostsim_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hostsim::test {
namespace {

struct Exchange {
    const char* code;     // the request's host code
    const char* reply;    // the reply, as the branch client reads it up to "~E"
};

const Exchange kSession[] = {
    {"0001", "A0000000000 093000LSignon Complete ~E"},
    {"1500", "P0000087498 093000M04"
             "D01111201910000125000 W01121205910000020000 D01111212910000031055 I01131231910000000412 ~E"},
    {"0099", "P0000087498 093000L03"
             "W01120103920000007500 D01110110920000100000 W01120115920000002000-~E"},
    {"1501", "P0001000000 093000M03"
             "D01110103910001000000 I01130331910000021250 I01130630910000021698 ~E"},
    {"0099", "P0001000000 093000L03"
             "I01130930910000022155 W01121001910000065000 I01131001910000000042-~E"},
    // With no pages pending, a next-page request is a request like any other.
    {"0099", "A0000123456 093000L  Accepted ~E"},
    {"0002", "A0000000000 093000LSignoff Complete ~E"},
    {"0003", "Z0000000000 093000LHost Session Ended ~E"},
};

TEST(HostsimNativeHost, AnswersATellersSessionAndClosesTheLineAtShutDown) {
    TempDir dir;
    HostsimProcess host({"--rules", CORVID_SOURCE_DIR "/data/hostsim/rules.txt", "--time", "093000", "--listen",
                         "127.0.0.1:0", "--once", "--no-login"},
                        dir.path() + "/stderr.txt");
    const int port = host.port();
    ASSERT_GT(port, 0);
    TelnetTestClient client(port);
    client.readUntil("~E");   // the greeting
    for (const Exchange& e : kSession) {
        SCOPED_TRACE(e.code);
        ASSERT_FALSE(client.peerClosed());
        client.sendMessage(MakeRequest(e.code));
        EXPECT_EQ(client.readReply(), e.reply);
    }
    EXPECT_EQ(WithoutLineEnds(client.readToEnd()), "") << "nothing after the shut-down's answer";
    EXPECT_TRUE(client.peerClosed());
    EXPECT_EQ(host.wait(), 0);
}

}  // namespace
}  // namespace hostsim::test
