#include "win32/WinUser.h"

#include "rtl/SystemServices.h"

void MessageBeep(unsigned)
{
    SystemServices().Beep();
}
