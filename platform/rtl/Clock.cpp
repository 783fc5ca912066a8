/*
 * Puts libc's time() behind a seam that tests may install over; CurrentTime asks whichever clock
 * is in use.
 */
#include "rtl/Clock.h"

namespace {

class TSystemClock : public TClock {
public:
    std::time_t Now() override { return std::time(nullptr); }
};

} // namespace

TSeam<TClock>& ClockSeam()
{
    static TSystemClock real;
    static TSeam<TClock> seam(real);
    return seam;
}

std::time_t CurrentTime()
{
    return ClockSeam()->Now();
}
