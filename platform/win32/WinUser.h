#pragma once

#include "rtl/Seam.h"

// The beep: the desktop's own unless a test stands in for it.
class TBeeper {
public:
    TBeeper() = default;
    virtual ~TBeeper() = default;
    TBeeper(const TBeeper&) = delete;
    TBeeper& operator=(const TBeeper&) = delete;
    virtual void Beep() = 0;
};

TSeam<TBeeper>& BeepSeam();

// Sounds the default beep.
void MessageBeep(unsigned type);
