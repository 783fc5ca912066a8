#include "vcl/ModalScope.h"

#include "vcl/Forms.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

ModalScope::ModalScope() : previous_(QApplication::activeWindow())
{
    TForm* main = Application->MainForm();
    QWidget* board = main ? main->Widget() : nullptr;
    owner_ = board && board->isVisible() ? board : previous_.data();
}

namespace {

// How long after a dialog has closed the window manager has had time to hand
// the keyboard on by itself.
constexpr int HandOnMilliseconds = 500;

// Gives the keyboard to a window of the program after a dialog has closed.
// The request carries the time of the key that closed the dialog. A window
// manager that hands the keyboard on by itself when the dialog goes (xfwm4
// gives it to the window it ranks next, a file manager say) may do so at a
// later time, and the X server then drops the older request. So the window
// asks once more a moment later if the keyboard has left the program: by
// then the toolkit has seen later times.
void GiveKeyboardBack(QWidget& window)
{
    window.activateWindow();
    QTimer::singleShot(HandOnMilliseconds, &window, [target = &window] {
        if (!QApplication::activeWindow() && target->isVisible())
            target->activateWindow();
    });
}

} // namespace

ModalScope::~ModalScope()
{
    // Where no window of the program had the keyboard before (a file dropped
    // from the file manager), the board takes it: the window manager may
    // leave it nowhere, or hand it back to the other program, when the
    // dialog goes.
    QWidget* back = previous_ ? previous_.data() : owner_.data();
    if (back)
        GiveKeyboardBack(*back);
}

void CentreOnScreen(QWidget& dialog)
{
    const QWidget* owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    QScreen* screen = owner ? owner->screen() : dialog.screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // The window manager's frame is known only once a window is mapped: the
    // owner's frame stands for the dialog's, as a title bar and a border.
    QMargins frame(4, 28, 4, 4);
    if (owner && owner->isVisible()) {
        const QRect outer = owner->frameGeometry();
        const QRect inner = owner->geometry();
        const QMargins seen(inner.left() - outer.left(), inner.top() - outer.top(),
                            outer.right() - inner.right(), outer.bottom() - inner.bottom());
        if (seen.top() > 0)
            frame = seen;
    }
    const int extraWidth = frame.left() + frame.right();
    const int extraHeight = frame.top() + frame.bottom();
    const QSize fits(
        std::min(dialog.width(), std::max(dialog.minimumWidth(), free.width() - extraWidth)),
        std::min(dialog.height(), std::max(dialog.minimumHeight(), free.height() - extraHeight)));
    const int left = free.left() + std::max(0, (free.width() - fits.width() - extraWidth) / 2);
    const int top = free.top() + std::max(0, (free.height() - fits.height() - extraHeight) / 2);
    // The client area's place, inside the frame.
    dialog.setGeometry(QRect(QPoint(left + frame.left(), top + frame.top()), fits));
}
