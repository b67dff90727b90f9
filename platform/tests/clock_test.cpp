/*
 * Checks a manual clock that tests move by hand, the system clock, and the conversion of seconds
 * since 1970 to local time. Code reaches the current clock through clock(), and setClock() swaps
 * it for the whole process, with null bringing the system one back. Tests of the system clock
 * therefore install null first and do not depend on what ran before.
 */
#include "platform/base/clock.h"

#include "temp_windows_dir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <optional>
#include <tuple>

namespace plat {
namespace {

// TZ for one test; the C library rereads it on the way in and on the way out.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) : env_(std::in_place, "TZ", zone) { tzset(); }
    ~ScopedTimeZone() {
        env_.reset();
        tzset();
    }

private:
    // Optional so that the destructor can restore TZ before its tzset(). A plain member would be
    // restored only after the destructor's body, leaving the C library in the test's zone.
    std::optional<testing::ScopedEnv> env_;
};

// Turns a time into a tuple so that one comparison covers all eight fields. Weekdays count from
// Sunday as 1, so Monday 5 January 2026 has 2.
auto fields(const LocalDateTime& t) {
    return std::tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond,
                      t.dayOfWeek);
}

struct ManualCase {
    const char* name;
    LocalDateTime start;
    std::uint32_t advanceMs;
    LocalDateTime expected;
};

// The starts carry weekday 0, so the clock must work out the day from the date. 999 ms plus 2
// gives 1001, hence second 1 and millisecond 1. Six weeks are 3628800000 ms, which fits an
// unsigned 32-bit count but not a signed one.
TEST(ManualClockTest, WallTimeMovesWithTheTicks) {
    const ManualCase cases[] = {
        {"milliseconds carry", {2026, 1, 5, 9, 0, 0, 999, 0}, 2, {2026, 1, 5, 9, 0, 1, 1, 2}},
        {"past midnight", {2026, 1, 5, 23, 59, 59, 500, 0}, 600, {2026, 1, 6, 0, 0, 0, 100, 3}},
        {"leap day", {2024, 2, 28, 23, 59, 59, 0, 0}, 1000, {2024, 2, 29, 0, 0, 0, 0, 5}},
        {"new year", {2025, 12, 31, 23, 59, 59, 0, 0}, 1000, {2026, 1, 1, 0, 0, 0, 0, 5}},
        {"six weeks", {2026, 1, 5, 9, 0, 0, 0, 0}, 42u * 86400000u, {2026, 2, 16, 9, 0, 0, 0, 2}},
        {"before 1970", {1969, 12, 31, 23, 0, 0, 0, 0}, 3600000, {1970, 1, 1, 0, 0, 0, 0, 5}},
    };
    for (const ManualCase& c : cases) {
        SCOPED_TRACE(c.name);
        ManualClock clock(c.start);
        clock.advance(c.advanceMs);
        EXPECT_EQ(fields(clock.now()), fields(c.expected));
    }
}

TEST(ManualClockTest, StartsOnAMondayMorning) {
    EXPECT_EQ(fields(ManualClock().now()), fields({2026, 1, 5, 9, 0, 0, 0, 2}));
}

TEST(ManualClockTest, SleepAdvancesAndSetNowKeepsTheTicks) {
    ManualClock clock;
    const std::uint32_t start = clock.tickCount();
    clock.sleep(6000);
    EXPECT_EQ(clock.tickCount() - start, 6000u);
    EXPECT_EQ(clock.now().second, 6);

    // Setting the wall time leaves the tick count at 6000 past the start, so measured intervals
    // survive a clock change. The next second is added to the new time.
    clock.setNow({2030, 6, 1, 12, 0, 0, 250, 0});
    EXPECT_EQ(clock.tickCount() - start, 6000u);
    clock.advance(1000);
    EXPECT_EQ(fields(clock.now()), fields({2030, 6, 1, 12, 0, 1, 250, 7}));
}

TEST(ManualClockTest, TickCountWraps) {
    ManualClock clock;
    const std::uint32_t start = clock.tickCount();
    // The two steps add up to 2^32 + 1, more than one argument can hold, so the count ends one
    // past its start.
    clock.advance(std::numeric_limits<std::uint32_t>::max());
    clock.advance(2);
    EXPECT_EQ(clock.tickCount(), start + 1);   // unsigned arithmetic wraps
    EXPECT_EQ(clock.tickCount() - start, 1u);
}

TEST(ClockTest, InstalledClockServesUntilRestored) {
    ManualClock manual;
    setClock(&manual);
    EXPECT_EQ(&clock(), &manual);
    // Uninstalls the manual clock before it goes out of scope, or later callers would reach a dead
    // object.
    setClock(nullptr);
    EXPECT_NE(&clock(), &manual);
}

TEST(ClockTest, SystemSleepWaitsAtLeastTheTime) {
    setClock(nullptr);
    const std::uint32_t before = clock().tickCount();
    clock().sleep(20);
    // Unsigned subtraction gives the right interval even if the count wraps during the sleep.
    EXPECT_GE(clock().tickCount() - before, 20u);
}

TEST(ClockTest, SystemNowIsTheLocalTime) {
    ScopedTimeZone zone("EST5");
    setClock(nullptr);
    // The second may turn while the clock is read, so the result may match the reading before or
    // the one after. Milliseconds are checked for range, then zeroed, because the converted times
    // have whole seconds.
    const std::time_t before = std::time(nullptr);
    LocalDateTime now = clock().now();
    const std::time_t after = std::time(nullptr);
    EXPECT_GE(now.millisecond, 0);
    EXPECT_LT(now.millisecond, 1000);
    now.millisecond = 0;
    const bool matches = fields(now) == fields(localDateTimeOf(before)) ||
                         fields(now) == fields(localDateTimeOf(after));
    EXPECT_TRUE(matches);
}

// EST5 lies five hours behind UTC, so second 0 falls at 19:00 on Wednesday, the last day of 1969.
// The negative case steps back 365 days to the start of that year.
TEST(ClockTest, LocalDateTimeOfFollowsTheTimeZone) {
    struct Case {
        const char* tz;
        std::int64_t seconds;
        LocalDateTime expected;
    };
    const Case cases[] = {
        {"UTC", 0, {1970, 1, 1, 0, 0, 0, 0, 5}},
        {"EST5", 0, {1969, 12, 31, 19, 0, 0, 0, 4}},
        {"UTC", 1798537200, {2026, 12, 29, 9, 40, 0, 0, 3}},
        {"UTC", -86400LL * 365, {1969, 1, 1, 0, 0, 0, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tz);
        ScopedTimeZone zone(c.tz);
        EXPECT_EQ(fields(localDateTimeOf(c.seconds)), fields(c.expected));
    }
}

}  // namespace
}  // namespace plat
