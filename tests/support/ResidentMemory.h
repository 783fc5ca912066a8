#pragma once

#include <fstream>
#include <string>

// The process's resident memory now, VmRSS of /proc/self/status, in kB; -1
// where it cannot be read.
inline long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string field; status >> field;) {
        if (field == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return -1;
}
