#pragma once

#include <QPointer>
#include <QShowEvent>
#include <QWidget>

// One modal dialog of the layer, from before it is made until it has closed.
// The dialog belongs to the board: it is transient for the board's window, so
// that the window manager keeps it above the always-on-top board, gives it
// the keyboard and leaves the board blocked while it is open. When it closes
// the keyboard goes back to the window that had it, so that its shortcuts
// work again at once, also where the window system does not do so by itself.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;

    // The window that the dialog belongs to: the main form while it is shown,
    // else the active window; null when the program shows no window.
    QWidget* Owner() const { return owner_; }

private:
    QPointer<QWidget> previous_;
    QPointer<QWidget> owner_;
};

// Sizes a dialog about to be shown to fit in the free area of its screen and
// centres it there, frame included.
void CentreOnScreen(QWidget& dialog);

// A dialog of the layer, made with its owner as parent: centred on the screen
// (the toolkit would centre it over its owner) and wholly on the screen, and
// active as soon as it is mapped.
template <class Dialog> class LayerDialog : public Dialog {
public:
    using Dialog::Dialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        Dialog::showEvent(event);
        if (event->spontaneous())
            return;
        CentreOnScreen(*this);
        this->activateWindow();
    }
};
