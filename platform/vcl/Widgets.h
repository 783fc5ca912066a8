#pragma once

#include <QPoint>
#include <QWidget>
#include <optional>

class QDropEvent;
class QMouseEvent;

class TControl;
class TForm;

// The widget of a control: paints through the control and passes its mouse
// moves and double clicks on.
class ControlWidget : public QWidget {
public:
    ControlWidget(TControl& control, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    TControl& control_;
};

// The top-level widget of a form: its window settings, closing, the popup
// menu on a right click, file drops from the desktop and drags of the
// window's content out to other programs.
class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm& form);
    ~FormWidget() override;
    FormWidget(const FormWidget&) = delete;
    FormWidget& operator=(const FormWidget&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // True for a drag of local files from another program onto a form
    // registered for drops.
    bool TakesDrop(const QDropEvent& event) const;
    // Watches the mouse over the window and its controls for a drag out.
    void WatchForDragOut(const QMouseEvent& event);
    void DragOut();
    TForm& form_;
    // Where the left button went down, while a drag out may still start.
    std::optional<QPoint> pressedAt_;
};
