// The busy cursor while a dropped picture is read and first drawn, and the
// pointer as it was afterwards, also when the picture cannot be read.
#include "BoardDriver.h"
#include "MainWindow1.h"
#include "Modals.h"
#include "vcl/ExtCtrls.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The pointer's shape at each paint of a widget: the busy cursor, or none
// set by the program.
class PaintCursors : public QObject {
public:
    explicit PaintCursors(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<std::optional<Qt::CursorShape>> seen;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const QCursor* cursor = QApplication::overrideCursor();
            seen.push_back(cursor ? std::optional(cursor->shape()) : std::nullopt);
        }
        return false;
    }
};

TEST(BusyCursorTest, WhileAPictureIsReadAndFirstDrawn)
{
    struct Row {
        const char* name;
        std::function<void(const std::string&)> write;
        bool readable;
    };
    const QImage picture = [] {
        QImage p(64, 48, QImage::Format_RGB32);
        p.fill(Qt::darkCyan);
        return p;
    }();
    const Row rows[] = {
        {"picture.bmp", [&](const std::string& path) { WriteBmp24(path, picture); }, true},
        {"picture.jpg", [&](const std::string& path) { WriteJpeg(path, picture); }, true},
        {"broken.bmp",
         [](const std::string& path) {
             WriteBytes(path, {'B', 'M', 1, 2, 3});
         },
         false},
    };
    QTemporaryDir dir;
    BoardDriver board;
    ModalWatcher modals;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = dir.filePath(QString::fromLatin1(row.name)).toStdString();
        row.write(path);
        board.HoverCell(5);
        PaintCursors cursors(board.Form().Image5->Widget());
        modals.Clear();
        board.Drop({path});
        if (row.readable) {
            ASSERT_FALSE(cursors.seen.empty());
            EXPECT_EQ(cursors.seen.front(), std::optional(Qt::WaitCursor));
        } else {
            EXPECT_EQ(modals.Boxes().size(), 1u);
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

} // namespace
