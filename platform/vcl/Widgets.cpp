#include "vcl/Widgets.h"

#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Guard.h"
#include "vcl/Menus.h"
#include "win32/Drop.h"
#include "win32/ShellApi.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>

namespace {

TShiftState ShiftOf(const QMouseEvent& e)
{
    TShiftState s = 0;
    const auto mods = e.modifiers();
    if (mods & Qt::ShiftModifier)
        s |= ssShift;
    if (mods & Qt::ControlModifier)
        s |= ssCtrl;
    if (mods & Qt::AltModifier)
        s |= ssAlt;
    if (e.buttons() & Qt::LeftButton)
        s |= ssLeft;
    if (e.buttons() & Qt::RightButton)
        s |= ssRight;
    if (e.buttons() & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

std::vector<std::string> LocalFiles(const QMimeData* mime)
{
    std::vector<std::string> paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile())
            paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return paths;
}

} // namespace

ControlWidget::ControlWidget(TControl& control, QWidget* parent) : QWidget(parent), control_(control)
{
    setMouseTracking(true);
}

void ControlWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GuardedPaint([&] { control_.Paint(painter); });
}

void ControlWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    Guarded([&] { control_.MouseMove(ShiftOf(*event), p.x(), p.y()); });
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Guarded([&] { control_.DblClick(); });
}

void ControlWidget::mousePressEvent(QMouseEvent* event)
{
    // A right button press is left to the parent window, which opens its menu.
    if (event->button() == Qt::RightButton)
        event->ignore();
}

// The window tells the desktop it takes drops; which drags it accepts is
// decided as each one comes, by the form's registration for file drops.
FormWidget::FormWidget(TForm& form) : QWidget(nullptr), form_(form)
{
    setAcceptDrops(true);
}

bool FormWidget::TakesDrop(const QMimeData* mime) const
{
    return AcceptsFileDrops(form_.WindowHandle()) && !LocalFiles(mime).empty();
}

void FormWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    GuardedPaint([&] { form_.Paint(painter); });
}

void FormWidget::closeEvent(QCloseEvent* event)
{
    event->accept();
    Application->FormClosed(&form_);
}

void FormWidget::contextMenuEvent(QContextMenuEvent* event)
{
    if (TPopupMenu* menu = form_.PopupMenu()) {
        const QPoint at = event->globalPos();
        Guarded([&] { menu->Popup(at.x(), at.y()); });
    }
}

void FormWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (TakesDrop(event->mimeData()))
        event->acceptProposedAction();
}

void FormWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (TakesDrop(event->mimeData()))
        event->acceptProposedAction();
}

void FormWidget::dropEvent(QDropEvent* event)
{
    if (!TakesDrop(event->mimeData()))
        return;
    std::vector<std::string> paths = LocalFiles(event->mimeData());
    event->acceptProposedAction();
    // Delivered once the drag has ended, so that a box shown for a bad file
    // never holds the file manager's drag open.
    // Released if the window goes before the message arrives.
    auto pending = std::make_shared<TDropHandle>(NewDrop(std::move(paths)));
    QTimer::singleShot(0, this, [this, pending] {
        TMessage message;
        message.Msg = WM_DROPFILES;
        message.WParam = reinterpret_cast<WPARAM>(pending->release()); // the receiver's now
        Guarded([&] { form_.Dispatch(&message); });
    });
}
