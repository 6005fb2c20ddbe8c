#pragma once
// A display for tests that draw: the one in DISPLAY if set, else an Xvfb server this process
// starts (and stops again). Software GL is forced so results do not depend on a graphics card.

#include <string>
#include <sys/types.h>

namespace test {

class HeadlessDisplay {
public:
    HeadlessDisplay();
    ~HeadlessDisplay();
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

    bool available() const { return available_; }
    // Why there is none (for GTEST_SKIP).
    const std::string& reason() const { return reason_; }

private:
    pid_t server_ = -1;
    bool available_ = false;
    std::string reason_;
};

} // namespace test
