#include "win32/WinUser.h"

#include <QApplication>

namespace {
int beeps = 0;
} // namespace

void MessageBeep(unsigned)
{
    ++beeps;
    QApplication::beep();
}

int MessageBeepCount()
{
    return beeps;
}
