#include "rtl/Clock.h"

#include "rtl/SystemServices.h"

std::time_t CurrentTime()
{
    return SystemServices().Now();
}
