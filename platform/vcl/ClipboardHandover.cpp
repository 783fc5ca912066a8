#include "vcl/ClipboardHandover.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

// The handover of the freedesktop clipboard-manager convention: the owner of
// the clipboard asks the owner of CLIPBOARD_MANAGER to convert it to
// SAVE_TARGETS; the manager then reads every format the clipboard offers and
// answers with a SelectionNotify. The toolkit makes this request itself as it
// shuts down, but then serves the manager only from a loop of its own, which
// handles selection requests and not the property notifications that a large
// format (ICCCM's incremental transfer) is sent by, and waits up to five
// seconds for the answer. Made here while the event loop still runs, every
// format goes over as it is asked for.
//
// Not every manager answers: xfce4-clipman copies the clipboard each time its
// owner changes, never replies to SAVE_TARGETS, and serves its copy once the
// clipboard has no owner. So the wait ends as soon as the manager has stopped
// asking for data, and the clipboard is then let go, which is what such a
// manager waits for.

namespace {

// The longest the handover may hold the program's end, and how long a
// manager may go without asking for anything before it is taken to be done
// (or never to answer).
constexpr int kHandOverMilliseconds = 2000;
constexpr int kQuietMilliseconds = 300;

template <class T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t SelectionOwner(xcb_connection_t* connection, xcb_atom_t selection)
{
    const XcbReply<xcb_get_selection_owner_reply_t> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr),
        &std::free);
    return reply ? reply->owner : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// A window of its own that receives the manager's answer; gone with it.
class RequestorWindow {
public:
    explicit RequestorWindow(xcb_connection_t* connection)
        : connection_(connection), window_(xcb_generate_id(connection))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    ~RequestorWindow()
    {
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }
    RequestorWindow(const RequestorWindow&) = delete;
    RequestorWindow& operator=(const RequestorWindow&) = delete;
    xcb_window_t Id() const { return window_; }

private:
    xcb_connection_t* connection_;
    xcb_window_t window_;
};

// Ends the wait when the manager's answer reaches the window, and notes when
// the manager last asked for data.
class AnswerFilter : public QAbstractNativeEventFilter {
public:
    AnswerFilter(xcb_window_t window, QEventLoop& loop) : window_(window), loop_(loop)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
        sinceRequest_.start();
    }
    ~AnswerFilter() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    AnswerFilter(const AnswerFilter&) = delete;
    AnswerFilter& operator=(const AnswerFilter&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const int type = event->response_type & 0x7F;
        // A request for a format, or a step of an incremental transfer.
        if (type == XCB_SELECTION_REQUEST || type == XCB_PROPERTY_NOTIFY)
            sinceRequest_.restart();
        if (type != XCB_SELECTION_NOTIFY ||
            reinterpret_cast<const xcb_selection_notify_event_t*>(event)->requestor != window_)
            return false;
        loop_.quit();
        return true;
    }
    bool Quiet() const { return sinceRequest_.elapsed() >= kQuietMilliseconds; }

private:
    xcb_window_t window_;
    QEventLoop& loop_;
    QElapsedTimer sinceRequest_;
};

} // namespace

void HandClipboardToManager()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!application || !QGuiApplication::clipboard()->ownsClipboard())
        return;
    auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    const xcb_atom_t manager = Atom(connection, "CLIPBOARD_MANAGER");
    if (manager == XCB_ATOM_NONE || SelectionOwner(connection, manager) == XCB_WINDOW_NONE)
        return;

    {
        const RequestorWindow requestor(connection);
        QEventLoop loop;
        const AnswerFilter filter(requestor.Id(), loop);
        // A property the window does not have: the manager saves every format.
        xcb_convert_selection(connection, requestor.Id(), manager, Atom(connection, "SAVE_TARGETS"),
                              Atom(connection, "_MOSAICA_SAVE_TARGETS"), XCB_CURRENT_TIME);
        xcb_flush(connection);
        QTimer quiet;
        QObject::connect(&quiet, &QTimer::timeout, &loop, [&] {
            if (filter.Quiet())
                loop.quit();
        });
        quiet.start(kQuietMilliseconds / 3);
        QTimer::singleShot(kHandOverMilliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // The manager holds the data now, or will not take it: either way the
    // clipboard is let go, so that the toolkit does not try the handover a
    // second time as it shuts down and hold the program's end for seconds.
    if (QGuiApplication::clipboard()->ownsClipboard())
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
}
