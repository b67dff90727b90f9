// The clock: a millisecond tick count and the local date and time.
//
// Everything in the system that waits, times or stamps asks plat::clock(), so a
// test can install a ManualClock and run a six-second wait in microseconds.
// Rule: install a clock before the code under test starts timing, and restore
// the system clock (setClock(nullptr)) afterwards; the layer does not own it.
#pragma once

#include <cstdint>

namespace plat {

struct LocalDateTime {
    int year = 1970;
    int month = 1;        // 1..12
    int day = 1;          // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 5;    // 1 = Sunday ... 7 = Saturday
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t tickCount() = 0;   // ms since an arbitrary start; wraps after 49.7 days
    // The same count as the system last stepped it, a few ms behind at most
    // and several times cheaper to read: for a cache that only asks whether
    // its next look is due, on every call of a busy member.
    virtual std::uint32_t coarseTickCount() { return tickCount(); }
    virtual LocalDateTime now() = 0;         // local time
    virtual void sleep(std::uint32_t ms) = 0;
    // False for a clock that moves only when told to: the message loop then
    // moves it on to the next timer instead of waiting.
    virtual bool runsByItself() const { return true; }
};

Clock& clock();
void setClock(Clock* clock);   // nullptr: back to the system clock

// Local date and time of a time_t-style count of seconds since the epoch.
LocalDateTime localDateTimeOf(std::int64_t secondsSinceEpoch);

// A clock that moves only when told to. sleep() advances it at once.
class ManualClock : public Clock {
public:
    explicit ManualClock(LocalDateTime start = {2026, 1, 5, 9, 0, 0, 0, 2});

    std::uint32_t tickCount() override { return ticks_; }
    LocalDateTime now() override;
    void sleep(std::uint32_t ms) override { advance(ms); }
    bool runsByItself() const override { return false; }

    void advance(std::uint32_t ms) { ticks_ += ms; elapsed_ += ms; }
    void setNow(const LocalDateTime& when);   // the tick count keeps going

private:
    std::uint32_t ticks_ = 1000;
    std::int64_t startSeconds_ = 0;   // local wall time at elapsed_ == 0, as seconds since 1970
    std::int64_t elapsed_ = 0;        // ms
};

}  // namespace plat
