#pragma once

#include "codecs/PictureLimits.h"

#include <string>
#include <vector>

// What a probe program printed and cost, run in a process of its own so that
// its peak memory is its own.
struct ProbeRun {
    std::string outcome;      // the probe's first line
    long long peakBytes = 0;  // the process's peak resident memory
    long long addedBytes = 0; // of that, what came after the probe's second line's figure (kB)
    double cpuSeconds = 0;
};

// The picture memory as a process measures it: under AddressSanitizer every
// byte the program holds has an eighth of a byte of shadow besides.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr long long kPictureMemoryMeasured = kMaxPictureMemory + kMaxPictureMemory / 8;
#else
inline constexpr long long kPictureMemoryMeasured = kMaxPictureMemory;
#endif

// Runs a probe that prints its outcome on a line, then its resident memory in
// kB before the work on a second line, and exits 0.
ProbeRun RunProbe(const std::vector<std::string>& arguments);
