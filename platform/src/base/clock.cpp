/*
 * Supplies the time to the rest of the program through a replaceable Clock. clock() returns the
 * installed clock, or the system clock when none is set, so code that asks through it can be run
 * against a ManualClock. The system clock reads the kernel's clocks and local time, while
 * ManualClock computes its date from a start second and a millisecond count, using plain calendar
 * arithmetic without time zones.
 */
#include "platform/base/clock.h"

#include "base/civil_days.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace plat {
namespace {

// The tm fields count years from 1900, months from 0 and weekdays from Sunday as 0. A tm_year of
// 124 is 2024, and Sunday becomes 1.
LocalDateTime fromTm(const std::tm& tm, int millisecond) {
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.millisecond = millisecond;
    t.dayOfWeek = tm.tm_wday + 1;
    return t;
}

std::uint32_t ticksOf(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    // The cast keeps the low 32 bits: the wrap callers expect after 49.7 days.
    const auto ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
    return static_cast<std::uint32_t>(ms);
}

class SystemClock final : public Clock {
public:
    std::uint32_t tickCount() override { return ticksOf(CLOCK_MONOTONIC); }
    // The kernel's last tick of the same clock, read without the time
    // counter: about 4 ns here against 26 ns.
    std::uint32_t coarseTickCount() override { return ticksOf(CLOCK_MONOTONIC_COARSE); }

    LocalDateTime now() override {
        timespec ts{};
        clock_gettime(CLOCK_REALTIME, &ts);
        std::tm tm{};
        if (!localtime_r(&ts.tv_sec, &tm)) return {};
        return fromTm(tm, static_cast<int>(ts.tv_nsec / 1000000));
    }

    void sleep(std::uint32_t ms) override {
        // nanosleep wants less than a full second in the nanosecond part, so 1500 ms is split into
        // 1 s and 500000000 ns.
        timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
        // A signal cuts the sleep short; the rest is still owed.
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
};

SystemClock systemClock;
std::atomic<Clock*> installed{nullptr};

// Treats the fields as they stand, with no zone or daylight saving shift. Milliseconds and the
// weekday are not used.
std::int64_t wallSeconds(const LocalDateTime& t) {
    return detail::daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 +
           t.minute * 60 + t.second;
}

}  // namespace

Clock& clock() {
    // Pairs with the release store in setClock, so a thread that sees the new pointer also sees
    // the clock as it was set up before.
    Clock* current = installed.load(std::memory_order_acquire);
    return current ? *current : systemClock;
}

// Passing null brings back the system clock. The pointer is not owned, so the clock must outlive
// its use here.
void setClock(Clock* clock) { installed.store(clock, std::memory_order_release); }

LocalDateTime localDateTimeOf(std::int64_t secondsSinceEpoch) {
    const auto seconds = static_cast<time_t>(secondsSinceEpoch);
    std::tm tm{};
    if (!localtime_r(&seconds, &tm)) return {};   // beyond the years localtime can name
    return fromTm(tm, 0);
}

ManualClock::ManualClock(LocalDateTime start) { setNow(start); }

void ManualClock::setNow(const LocalDateTime& when) {
    startSeconds_ = wallSeconds(when);
    elapsed_ = when.millisecond;
}

LocalDateTime ManualClock::now() {
    const std::int64_t ms = startSeconds_ * 1000 + elapsed_;
    // Rounding down keeps the time of day positive before 1970: -1 ms gives day -1 and 86399999
    // ms, which is 1969-12-31 23:59:59.999.
    const std::int64_t days = detail::floorDiv(ms, 86400000);
    const std::int64_t msOfDay = ms - days * 86400000;
    const detail::CivilDay date = detail::civilFromDays(days);
    LocalDateTime t;
    t.year = static_cast<int>(date.year);
    t.month = date.month;
    t.day = date.day;
    t.hour = static_cast<int>(msOfDay / 3600000);
    t.minute = static_cast<int>(msOfDay / 60000 % 60);
    t.second = static_cast<int>(msOfDay / 1000 % 60);
    t.millisecond = static_cast<int>(msOfDay % 1000);
    // Worked out from the day number, so the weekday passed to setNow has no effect.
    t.dayOfWeek = detail::dayOfWeekFromDays(days);
    return t;
}

}  // namespace plat
