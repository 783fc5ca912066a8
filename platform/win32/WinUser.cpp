/*
 * MessageBeep ignores its type and sounds the seam's beeper, by default the application's beep,
 * which tests can replace.
 */
#include "win32/WinUser.h"

#include <QApplication>

namespace {

class TDesktopBeeper : public TBeeper {
public:
    void Beep() override { QApplication::beep(); }
};

} // namespace

TSeam<TBeeper>& BeepSeam()
{
    static TDesktopBeeper real;
    static TSeam<TBeeper> seam(real);
    return seam;
}

void MessageBeep(unsigned)
{
    BeepSeam()->Beep();
}
