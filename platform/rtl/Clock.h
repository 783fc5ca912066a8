#pragma once

#include <ctime>

// The current time, as the system services give it: libc's time() on the
// desktop.
std::time_t CurrentTime();
