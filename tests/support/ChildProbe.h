#pragma once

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

// Runs a probe that prints its outcome on a line, then its resident memory in
// kB before the work on a second line, and exits 0.
ProbeRun RunProbe(const std::vector<std::string>& arguments);
