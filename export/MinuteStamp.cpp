/*
 * Formats the current local time as a minute stamp, rereading the time zone on each call.
 */
#include "MinuteStamp.h"

#include "rtl/Clock.h"

#include <ctime>

std::string MinuteStamp()
{
    char stamp[24];
    tzset();
    const std::time_t now = CurrentTime();
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M", &local);
    return stamp;
}
