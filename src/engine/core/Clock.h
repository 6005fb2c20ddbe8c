#pragma once
// Where the frame loop gets its time from. SystemClock is the only code that reads the wall clock;
// tests and tools drive the loop with a ManualClock (or call Engine::Step directly).

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started.
    virtual double Now() const = 0;
    // Lets the given number of seconds pass (a frame limiter's wait). A manual clock just advances.
    virtual void Sleep(double seconds) = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double Now() const override;
    void Sleep(double seconds) override;

private:
    long long startNs_;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0.0) : now_(start) {}
    double Now() const override { return now_; }
    void Sleep(double seconds) override { Advance(seconds); }
    void Advance(double seconds) { now_ += seconds > 0.0 ? seconds : 0.0; }

private:
    double now_;
};

} // namespace engine
