#include "vcl/Widgets.h"

#include "vcl/Clipbrd.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/Guard.h"
#include "vcl/Menus.h"
#include "win32/Drop.h"
#include "win32/ShellApi.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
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
    // The button goes down on whichever control lies under the pointer, so
    // the window watches the mouse events of all of them.
    QCoreApplication::instance()->installEventFilter(this);
}

FormWidget::~FormWidget()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool FormWidget::TakesDrop(const QDropEvent& event) const
{
    // A drag this program started (the board dragged out) is not taken back.
    return event.source() == nullptr && AcceptsFileDrops(form_.WindowHandle()) &&
           !LocalFiles(event.mimeData()).empty();
}

bool FormWidget::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this)
            WatchForDragOut(*static_cast<QMouseEvent*>(event));
    }
    return QWidget::eventFilter(watched, event);
}

void FormWidget::WatchForDragOut(const QMouseEvent& event)
{
    if (event.type() == QEvent::MouseButtonPress) {
        if (event.button() == Qt::LeftButton)
            pressedAt_ = event.globalPosition().toPoint();
        return;
    }
    if (!(event.buttons() & Qt::LeftButton)) {
        pressedAt_.reset();
        return;
    }
    if (event.type() != QEvent::MouseMove || !pressedAt_ ||
        (event.globalPosition().toPoint() - *pressedAt_).manhattanLength() <
            QApplication::startDragDistance())
        return;
    pressedAt_.reset();
    // The drag runs a loop of its own until it is dropped; the move then
    // reaches its control as any other.
    DragOut();
}

void FormWidget::DragOut()
{
    if (!form_.OnStartDrag)
        return;
    TDataObject data;
    bool filled = false;
    Guarded([&] {
        form_.OnStartDrag(&form_, data);
        filled = true;
    });
    if (!filled || data.Empty())
        return;
    // The toolkit deletes the drag once it has ended.
    auto* drag = new QDrag(this);
    drag->setPixmap(QPixmap::fromImage(data.Preview()));
    drag->setMimeData(data.TakeMimeData().release());
    drag->exec(Qt::CopyAction, Qt::CopyAction);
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
    if (TakesDrop(*event))
        event->acceptProposedAction();
}

void FormWidget::dragMoveEvent(QDragMoveEvent* event)
{
    if (TakesDrop(*event))
        event->acceptProposedAction();
}

void FormWidget::dropEvent(QDropEvent* event)
{
    if (!TakesDrop(*event))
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
