#pragma once

#include "rtl/Seam.h"

#include <ctime>

// The clock: libc's time() unless a test stands in for it.
class TClock {
public:
    TClock() = default;
    virtual ~TClock() = default;
    TClock(const TClock&) = delete;
    TClock& operator=(const TClock&) = delete;
    // The current time, in seconds since the epoch as time() counts them.
    virtual std::time_t Now() = 0;
};

TSeam<TClock>& ClockSeam();

// The current time, from the clock in use.
std::time_t CurrentTime();
