#pragma once

#include <QtGlobal>

// Watches the toolkit while it opens the window system. Where no display can
// be opened the toolkit would abort; instead the program says so in one line
// on standard error and ends with status 0. Another failure to start ends
// the same way, with the toolkit's own words. What the toolkit says while
// it opens a display that works reaches standard error as usual afterwards.
class DisplayOpening {
public:
    DisplayOpening();
    ~DisplayOpening();
    DisplayOpening(const DisplayOpening&) = delete;
    DisplayOpening& operator=(const DisplayOpening&) = delete;

private:
    QtMessageHandler previous_;
};
