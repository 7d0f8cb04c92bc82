/*
 * Hands out the time and random numbers through two replaceable shared pointers behind one mutex;
 * while a pointer is null, a built-in object made on first use answers instead. The getters return
 * plain references after the lock is released, so a caller must not keep one across a call that
 * installs a replacement.
 */
#include "platform/core/clock.h"

#include <mutex>
#include <random>

namespace platform {

namespace {

class SystemClock : public Clock {
public:
    ClockReading now() const override {
        timespec ts{};
        ::clock_gettime(CLOCK_REALTIME, &ts);
        ClockReading r;
        r.seconds = ts.tv_sec;
        r.milliseconds = static_cast<int>(ts.tv_nsec / 1000000);
        const std::time_t t = ts.tv_sec;
        ::localtime_r(&t, &r.local);
        return r;
    }
};

class LinearRandom : public RandomSource {
public:
    // Seeds 0 and 1 start the same sequence.
    void seed(std::uint32_t value) override { m_engine.seed(value == 0 ? 1 : value); }
    // The remainder brings the engine's value into 0 to 32767: after seed 1 the engine yields
    // 48271, so the first number is 15503.
    int next() override { return static_cast<int>(m_engine() % 32768u); }

private:
    std::minstd_rand m_engine{1};
};

std::mutex g_mutex;
std::shared_ptr<const Clock> g_clock;
std::shared_ptr<RandomSource> g_random;

const std::shared_ptr<const Clock>& systemClock() {
    static const std::shared_ptr<const Clock> instance = std::make_shared<SystemClock>();
    return instance;
}

const std::shared_ptr<RandomSource>& builtInRandom() {
    static const std::shared_ptr<RandomSource> instance = std::make_shared<LinearRandom>();
    return instance;
}

} // namespace

ClockReading ClockReading::at(int year, int month, int day, int hour, int minute, int second,
                              int milliseconds) {
    ClockReading r;
    r.local.tm_year = year - 1900;
    r.local.tm_mon = month - 1;
    r.local.tm_mday = day;
    r.local.tm_hour = hour;
    r.local.tm_min = minute;
    r.local.tm_sec = second;
    r.local.tm_isdst = 0;
    // timegm normalises the tm it is given, so it works on a copy: 31 April stays 31 April in
    // `local`, while the seconds and the weekday are those of 1 May.
    std::tm copy = r.local;
    r.seconds = ::timegm(&copy);
    r.local.tm_wday = copy.tm_wday;
    r.local.tm_yday = copy.tm_yday;
    r.milliseconds = milliseconds;
    return r;
}

const Clock& clock() {
    std::lock_guard lock(g_mutex);
    return g_clock ? *g_clock : *systemClock();
}

void setClock(std::shared_ptr<const Clock> clock) {
    std::lock_guard lock(g_mutex);
    g_clock = std::move(clock);
}

RandomSource& randomSource() {
    std::lock_guard lock(g_mutex);
    return g_random ? *g_random : *builtInRandom();
}

void setRandomSource(std::shared_ptr<RandomSource> source) {
    std::lock_guard lock(g_mutex);
    g_random = std::move(source);
}

} // namespace platform
