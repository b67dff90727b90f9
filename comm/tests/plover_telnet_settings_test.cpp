// The transport's settings read from their text: "Host Name" as a host and a
// port, and back; "Send Time Limit" and "Wait Tick" as milliseconds.
#include "telnet_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace plover_test {
namespace {

using plover::HostAndPort;

// Only the last colon counts: "a:b:2323" gives host "a:b" and port 2323, while "a:23:b" is refused
// because "b" is not a number.
TEST(TelnetSettings, AHostNameIsAHostAndThePortAfterItsLastColon) {
    struct Case {
        const char* text;
        std::optional<HostAndPort> address;
    };
    // Leading zeros are allowed and the digits are decimal, so "0023" is 23, not octal 19. Signs
    // and blanks are refused on either side of the number. An empty host is accepted here, with or
    // without a port.
    for (const Case& c : {
             Case{"10.1.2.3", HostAndPort{"10.1.2.3", 23}},
             Case{"", HostAndPort{"", 23}},   // the connect says what is wrong with it
             Case{"branch-host:1", HostAndPort{"branch-host", 1}},
             Case{"branch-host:0023", HostAndPort{"branch-host", 23}},
             Case{"branch-host:65535", HostAndPort{"branch-host", 65535}},
             Case{"a:b:2323", HostAndPort{"a:b", 2323}},
             Case{":2323", HostAndPort{"", 2323}},
             Case{"branch-host:65536", std::nullopt},
             Case{"branch-host:4294967319", std::nullopt},   // 23 past the 32-bit range
             Case{"branch-host:0", std::nullopt},
             Case{"branch-host:", std::nullopt},
             Case{"branch-host: 23", std::nullopt},
             Case{"branch-host:+23", std::nullopt},
             Case{"branch-host:23 ", std::nullopt},
             Case{"a:23:b", std::nullopt},
         }) {
        SCOPED_TRACE(c.text);
        const std::optional<HostAndPort> split = plover::SplitHostName(c.text);
        // Has to be an ASSERT: the lines below dereference both optionals, which is valid only
        // when the two agree on holding a value.
        ASSERT_EQ(split.has_value(), c.address.has_value());
        if (!split) continue;
        EXPECT_EQ(split->host, c.address->host);
        EXPECT_EQ(split->port, c.address->port);
    }
}

// Checks both directions: the joined text must be the expected one, and splitting that text must
// give back the same host and port.
TEST(TelnetSettings, AHostAndPortIsWrittenAsTheTextThatSplitsIntoThem) {
    struct Case {
        HostAndPort address;
        const char* text;
    };
    // Port 23 is left off as the default, except when the host itself contains a colon. "a:b"
    // without a port would be split at its colon and refused for the port "b", so it is written
    // "a:b:23".
    for (const Case& c : {
             Case{{"branch-host", 23}, "branch-host"},
             Case{{"branch-host", 2323}, "branch-host:2323"},
             Case{{"a:b", 23}, "a:b:23"},   // "a:b" alone does not split
             Case{{"", 23}, ""},
             Case{{"", 1}, ":1"},
         }) {
        EXPECT_EQ(plover::JoinHostName(c.address), c.text);
        const std::optional<HostAndPort> again = plover::SplitHostName(c.text);
        ASSERT_TRUE(again) << c.text;
        EXPECT_EQ(again->host, c.address.host) << c.text;
        EXPECT_EQ(again->port, c.address.port) << c.text;
    }
}

// The text is in seconds and the result in milliseconds: "1" gives 1000 and "3600" gives 3600000.
// An empty text means the default of 30 seconds, whereas "0" is out of range and refused.
TEST(TelnetSettings, TheSendTimeLimitIsWholeSecondsFromOneToAnHour) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> ms;
    };
    for (const Case& c : {
             Case{"", 30000},
             Case{"1", 1000},
             Case{"0030", 30000},
             Case{"3600", 3600000},
             Case{"0", std::nullopt},
             Case{"3601", std::nullopt},
             Case{"4294967297", std::nullopt},   // 1 past the 32-bit range
             Case{"-5", std::nullopt},
             Case{"10s", std::nullopt},
             Case{" 10", std::nullopt},
             Case{"1.5", std::nullopt},
         }) {
        // Comparing the optionals covers both outcomes at once, as an empty one equals only
        // another empty one.
        EXPECT_EQ(plover::SendTimeLimitMs(c.text), c.ms) << c.text;
    }
}

// Unlike the send limit, this text is already in milliseconds and is not scaled. Both ends are
// included, 10 and 10000, and an empty text gives 1000.
TEST(TelnetSettings, TheWaitTickIsWholeMillisecondsFromTenToTenSeconds) {
    struct Case {
        const char* text;
        std::optional<std::uint32_t> ms;
    };
    // "050" must be read as decimal 50; taken as octal it would be 40 and still in range, so only
    // the exact value shows the difference.
    for (const Case& c : {
             Case{"", 1000},
             Case{"10", 10},
             Case{"050", 50},
             Case{"10000", 10000},
             Case{"9", std::nullopt},
             Case{"0", std::nullopt},
             Case{"10001", std::nullopt},
             Case{"4294967346", std::nullopt},   // 50 past the 32-bit range
             Case{"-50", std::nullopt},
             Case{"50ms", std::nullopt},
             Case{" 50", std::nullopt},
             Case{"0.5", std::nullopt},
         }) {
        EXPECT_EQ(plover::WaitTickMs(c.text), c.ms) << c.text;
    }
}

}  // namespace
}  // namespace plover_test
