#pragma once

#include <cstdint>
#include <ctime>
#include <memory>

// Where the platform takes the time of day and its random numbers from. Both can be replaced, so
// that tests see fixed times and repeatable numbers.
namespace platform {

struct ClockReading {
    std::int64_t seconds = 0; // since 1970-01-01 00:00:00 UTC
    int milliseconds = 0;     // 0 to 999
    std::tm local{};          // the same moment as a local calendar time

    // A reading whose local calendar time is the given one (the seconds count it as UTC).
    static ClockReading at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                           int milliseconds = 0);
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual ClockReading now() const = 0;
};

// A clock that always answers the same reading until it is set again.
class FixedClock : public Clock {
public:
    explicit FixedClock(ClockReading reading) : m_reading(reading) {}
    ClockReading now() const override { return m_reading; }
    void set(ClockReading reading) { m_reading = reading; }

private:
    ClockReading m_reading;
};

// The clock in use: the system's unless one was installed.
const Clock& clock();
// Installs a clock; a null pointer goes back to the system clock.
void setClock(std::shared_ptr<const Clock> clock);

// Pseudo-random numbers from 0 to 32767, repeatable after seed().
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual void seed(std::uint32_t value) = 0;
    virtual int next() = 0;
};

RandomSource& randomSource();
// Installs a source; a null pointer goes back to the built-in one.
void setRandomSource(std::shared_ptr<RandomSource> source);

} // namespace platform
