#pragma once
// Ends the test process when a call that must return at once blocks instead
// (opening a FIFO waits for a writer that never comes), so that such a fault
// fails the run with a signal rather than hanging it.

#include <unistd.h>

namespace corvane::testing {

class Watchdog {
public:
    explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
    ~Watchdog() { ::alarm(0); }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;
};

}  // namespace corvane::testing
