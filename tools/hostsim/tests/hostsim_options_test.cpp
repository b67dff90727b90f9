// The command line and the listening address.
#include "listen_address.h"
#include "options.h"

#include <gtest/gtest.h>

namespace hostsim {
namespace {

TEST(Options, ReadsEveryOptionInBothSpellings) {
    // Values come both as "--name=value" and as "--name value", mixed here in one call. Durations
    // carry a unit and are kept in milliseconds, so "2s" becomes 2000.
    auto o = ParseOptions({"--listen=127.0.0.1:0", "--once", "--rules", "r.txt", "--request-log", "req.log",
                           "--login-file=login.txt", "--log", "diag.log", "--time", "093000", "--delay", "2s",
                           "--split=8", "--pause", "5ms", "--seed", "42", "--max-sessions", "3", "--quiet"});
    ASSERT_TRUE(o) << o.error().message;
    const Options& v = o.value();
    EXPECT_EQ(v.listen, "127.0.0.1:0");
    EXPECT_TRUE(v.once);
    EXPECT_EQ(v.rulesFile, "r.txt");
    EXPECT_EQ(v.requestLog, "req.log");
    EXPECT_EQ(v.loginFile, "login.txt");
    EXPECT_EQ(v.logFile, "diag.log");
    EXPECT_EQ(v.time, "093000");
    EXPECT_EQ(v.globals.delay, Millis(2000));
    EXPECT_EQ(v.globals.split, 8u);
    EXPECT_EQ(v.globals.pause, Millis(5));
    EXPECT_EQ(v.seed, 42u);
    EXPECT_EQ(v.maxSessions, 3u);
    EXPECT_TRUE(v.quiet);

    // The later of two --time options wins. "clock" has to clear the fixed time as well as set
    // clockTime, or the earlier 093000 would stay in force.
    auto clock = ParseOptions({"--time", "093000", "--time", "clock"});
    ASSERT_TRUE(clock);
    EXPECT_FALSE(clock.value().time);
    EXPECT_TRUE(clock.value().clockTime);
}

TEST(Options, RefusesWhatItCannotDoWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The expected texts are parts of the messages, so a message may say more around them. The
    // later cases are options that are valid alone but clash, or that lack the one they depend on:
    // --pause sets the gap between segments, and without --split there is no gap to set.
    const std::vector<Case> cases{
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--login", "teller:s3cret"}, "use --login-file FILE or HOSTSIM_LOGIN"},
        {{"--rules"}, "--rules: the value is missing"},
        {{"--once=yes"}, "--once: takes no value"},
        {{"--time", "2500"}, "--time: expected a time HHMMSS"},
        {{"--delay", "fast"}, "--delay: expected a duration"},
        {{"--split", "0"}, "--split: expected a number from 1"},
        {{"--seed", "-1"}, "--seed: expected a number"},
        {{"--max-sessions", "1000"}, "--max-sessions: expected a number from 1 to 256"},
        {{"--stdio", "--listen", "127.0.0.1:1"}, "--stdio and --listen: choose one"},
        {{"--stdio", "--login-file", "x"}, "there is no login over --stdio"},
        {{"--no-login", "--login-file", "x"}, "--no-login and --login-file: choose one"},
        {{"--pause", "5ms"}, "--pause: there are no segments"},
    };
    for (const Case& c : cases) {
        auto o = ParseOptions(c.args);
        // Has to be an ASSERT: the next line reads error(), which makes sense only when parsing
        // failed.
        ASSERT_FALSE(o) << c.args[0];
        EXPECT_NE(o.error().message.find(c.error), std::string::npos) << o.error().message;
    }
}

TEST(Options, HelpNamesEveryOption) {
    // Catches an option added to the parser but not explained.
    std::string help = HelpText();
    // This list is kept by hand, so a new option is checked once its name has been added here.
    for (const char* option : {"--listen", "--once", "--max-sessions", "--stdio", "--login-file", "HOSTSIM_LOGIN",
                               "--no-login", "--rules", "--time", "--seed", "--delay", "--split", "--pause",
                               "--request-log", "--log", "--quiet", "--help", "--check", "SIGHUP"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(ListenAddress, TakesLoopbackOnly) {
    struct Case {
        const char* text;
        const char* formatted;   // nullptr: refused
        const char* error;
    };
    for (const Case& c : {Case{"127.0.0.1:2323", "127.0.0.1:2323", ""}, Case{"127.1.2.3:0", "127.1.2.3:0", ""},
                          Case{"localhost:23", "127.0.0.1:23", ""}, Case{"[::1]:2323", "[::1]:2323", ""},
                          Case{"0.0.0.0:2323", nullptr, "loopback addresses only"},
                          Case{"192.168.1.10:23", nullptr, "loopback addresses only"},
                          Case{"[::]:23", nullptr, "loopback addresses only"},
                          Case{"bank.example:23", nullptr, "not a numeric address"},
                          Case{"127.0.0.1", nullptr, "expected HOST:PORT"},
                          Case{"127.0.0.1:65536", nullptr, "the port"},
                          Case{"127.0.0.1:http", nullptr, "the port"}}) {
        auto a = ParseListenAddress(c.text);
        if (!c.formatted) {
            // Stops the test if a refused address is accepted, since error() is read right after.
            ASSERT_FALSE(a) << c.text;
            EXPECT_NE(a.error().message.find(c.error), std::string::npos) << a.error().message;
            continue;
        }
        ASSERT_TRUE(a) << c.text << ": " << a.error().message;
        // The length goes along with the address because IPv4 and IPv6 socket addresses differ in
        // size.
        EXPECT_EQ(FormatAddress(reinterpret_cast<const sockaddr*>(&a.value().address), a.value().length), c.formatted);
    }
}

}  // namespace
}  // namespace hostsim
