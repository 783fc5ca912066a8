// Sharing the board the way people share today, through the real window:
// Ctrl+C puts the board on the clipboard as PNG, as the very JPEG that Save
// writes and as that JPEG in a file; Ctrl+V puts what the clipboard holds into
// the hovered cell as a drop would, picture data through the codecs.
#include "BoardDriver.h"
#include "MainWindow1.h"
#include "Modals.h"
#include "PngFixtures.h"
#include "StandInDesktop.h"
#include "TestServices.h"
#include "vcl/ActnList.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <ctime>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Makes a picture of one colour in RGB32, so pixel reads of it need no format conversion.
QImage Filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Encodes the picture with Qt's writer for `format` into memory and returns the bytes written; if
// the writer fails, whatever it produced is returned unchecked.
QByteArray Encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// Returns an empty array when the file cannot be opened, so comparing against a file that was
// never written fails instead of crashing.
QByteArray FileBytes(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fixture for every test here: a fixed clock and an empty clipboard at the start and at the end,
// so one test's offer never reaches the next; the services, desktop, folder and watcher are
// declared before the board, so they are constructed before it and destroyed after it.
class ShareTest : public ::testing::Test {
protected:
    ShareTest()
    {
        // The clock always returns kNow, so the outbox file name the copy produces can be computed
        // in the test.
        services.SetClock([] { return kNow; });
        QGuiApplication::clipboard()->clear();
    }
    ~ShareTest() override { QGuiApplication::clipboard()->clear(); }

    std::string PathOf(const std::string& name) const
    {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // Executes the copy action itself rather than pressing its key, then settles before the
    // clipboard is read.
    void Copy()
    {
        board.Form().CopyBoard1->Execute();
        Settle();
    }
    // As Ctrl+V does, whose failures the window shows.
    void Paste()
    {
        board.Form().PasteCell1->Action()->trigger();
        Settle();
    }
    // Replaces the whole clipboard with a single format; the clipboard takes ownership of the
    // QMimeData, which is why it is allocated with new and never deleted here.
    static void Offer(const QString& format, const QByteArray& data)
    {
        auto* mime = new QMimeData;
        mime->setData(format, data);
        QGuiApplication::clipboard()->setMimeData(mime);
    }
    // Dereferences without a check, so callers must have something on the clipboard first.
    static const QMimeData& Offered() { return *QGuiApplication::clipboard()->mimeData(); }
    // Reads the snapshot 30 pixels right of and below the cell's centre.
    QColor CellColour(int cell) const
    {
        return QColor(board.Snapshot().pixel(BoardDriver::CellCentre(cell) + QPoint(30, 30)));
    }

    // Shared by the clock and the expected file name, so both name the same minute.
    static constexpr std::time_t kNow = 1'700'000'000;
    TTestServices services;
    StandInDesktop desktop;
    QTemporaryDir dir;
    ModalWatcher modals;
    BoardDriver board;
};

TEST_F(ShareTest, CopyOffersTheWindowAsPngTheSavedJpegAndItsFile)
{
    WriteBmp24(PathOf("red.bmp"), Filled(40, 30, QColor(200, 30, 30)));
    board.HoverCell(5);
    board.Drop({PathOf("red.bmp")});
    board.Form().N7->Click(); // black digits, so the badges are in the picture
    const QImage screen = board.Snapshot();

    // Copy by key first, so the JPEG on the clipboard can then be compared byte for byte with the
    // file Save writes.
    board.Key(Qt::Key_C, Qt::ControlModifier);
    // The answer is queued before Save opens its file dialog, which it then fills in with this
    // folder and name.
    modals.Answer(answer::TypeFileName(dir.path(), "saved.jpg"));
    board.Form().Save1->Click();
    Settle();
    ASSERT_TRUE(modals.AllAnswered());

    const QMimeData& offered = Offered();
    QImage png;
    ASSERT_TRUE(png.loadFromData(offered.data("image/png"), "PNG"));
    // Both sides are converted to RGB32 so that only the pixels are compared, not how each image
    // stores them.
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), screen.convertToFormat(QImage::Format_RGB32));
    const QByteArray jpeg = offered.data("image/jpeg");
    EXPECT_EQ(jpeg, FileBytes(PathOf("saved.jpg")));

    // The file: in the outbox, named after the minute, holding those bytes.
    const QList<QUrl> urls = offered.urls();
    ASSERT_EQ(urls.size(), 1);
    const QString file = urls.front().toLocalFile();
    // The expected name is kNow in local time as year, month, day, hour and minute: twelve digits,
    // which fit in the 24-byte buffer with room for the terminator.
    std::tm local{};
    localtime_r(&kNow, &local);
    char stamp[24];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M", &local);
    EXPECT_EQ(QFileInfo(file).fileName(), QString(stamp) + ".jpg");
    // The file lies one folder below the outbox, so its grandparent, not its parent, is compared.
    EXPECT_EQ(QFileInfo(QFileInfo(file).path()).path(), desktop.Path("cache/mosaica/outbox"));
    EXPECT_EQ(FileBytes(file.toStdString()), jpeg);
    // GNOME's copied-files format: the word copy, a newline, then the file's URL.
    EXPECT_EQ(offered.data("x-special/gnome-copied-files"), "copy\n" + urls.front().toEncoded());
    EXPECT_EQ(offered.text(), file);
    EXPECT_TRUE(modals.Boxes().empty());
}

// One kind of clipboard content, what the hovered cell must show after Ctrl+V, and the start of
// the error box's text, or null when no box may appear.
struct PasteCase {
    const char* name;
    const char* format;
    // What is offered: made from a 32 x 24 picture of the colour below, or
    // a file of that picture named in a file list.
    QByteArray (*offer)(const QImage& picture, const std::string& folder);
    QColor shown; // in the hovered cell afterwards
    const char* box;
};

void PrintTo(const PasteCase& c, std::ostream* os)
{
    *os << c.name;
}

// The pasted colour; empty odd cells are white and empty even cells are (255, 255, 185).
const QColor kBlue(20, 40, 220);
const QColor kCellWhite(255, 255, 255);

// Chooses the writer from the extension; any name not ending in .bmp or .jpg is saved as PNG.
std::string WrittenFile(const QImage& picture, const std::string& folder, const char* name)
{
    std::string path = folder + "/" + name;
    if (QString(name).endsWith(".bmp"))
        WriteBmp24(path, picture);
    else if (QString(name).endsWith(".jpg"))
        WriteJpeg(path, picture);
    else
        picture.save(QString::fromStdString(path), "PNG");
    return path;
}

// One entry of a text/uri-list, which ends each line with CR LF.
QByteArray UriList(const std::string& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path)).toEncoded() + "\r\n";
}

class Pasting : public ShareTest, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(Pasting, GoesIntoTheHoveredCellAsADropWould)
{
    const PasteCase& c = GetParam();
    Offer(c.format, c.offer(Filled(32, 24, kBlue), dir.path().toStdString()));
    board.HoverCell(4);
    board.Key(Qt::Key_V, Qt::ControlModifier);
    // Each channel may be off by 6, which allows for JPEG loss.
    const QColor shown = CellColour(4);
    EXPECT_NEAR(shown.red(), c.shown.red(), 6);
    EXPECT_NEAR(shown.green(), c.shown.green(), 6);
    EXPECT_NEAR(shown.blue(), c.shown.blue(), 6);
    if (c.box) {
        ASSERT_EQ(modals.Boxes().size(), 1u);
        EXPECT_TRUE(modals.Boxes().front().text.startsWith(QString::fromUtf8(c.box)))
            << modals.Boxes().front().text.toStdString();
        EXPECT_EQ(modals.Boxes().front().title, QString::fromUtf8("モザイカ"));
        EXPECT_EQ(modals.Boxes().front().icon, QMessageBox::Critical);
    } else {
        EXPECT_TRUE(modals.Boxes().empty());
    }
    // The cell's picture is then like any other: a double click empties it.
    board.DoubleClick(BoardDriver::CellCentre(4) + QPoint(30, 30));
    // Cell 4 is even, so once emptied it shows (255, 255, 185) again.
    EXPECT_EQ(CellColour(4), QColor(255, 255, 185));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Pasting,
    ::testing::Values(
        PasteCase{"PngData", "image/png",
                  [](const QImage& p, const std::string&) { return Encoded(p, "PNG"); }, kBlue, nullptr},
        PasteCase{"JpegData", "image/jpeg",
                  [](const QImage& p, const std::string&) { return Encoded(p, "JPEG"); }, kBlue, nullptr},
        PasteCase{"BmpData", "image/bmp",
                  [](const QImage& p, const std::string&) { return Encoded(p, "BMP"); }, kBlue, nullptr},
        PasteCase{"CopiedJpegFile", "text/uri-list",
                  [](const QImage& p, const std::string& folder) {
                      return UriList(WrittenFile(p, folder, "copied.jpg"));
                  },
                  kBlue, nullptr},
        PasteCase{"FileCopiedInAFileManager", "x-special/gnome-copied-files",
                  [](const QImage& p, const std::string& folder) {
                      // The list also names second.jpg, which is never written; the cell must
                      // still show the blue of the first file.
                      return "copy\n" + UriList(WrittenFile(p, folder, "copied.bmp")) +
                             UriList(folder + "/second.jpg");
                  },
                  kBlue, nullptr},
        // A drop ignores a file of another kind, and so does a paste, though
        // the PNG codec could read it.
        PasteCase{"CopiedFileOfAnotherKind", "text/uri-list",
                  [](const QImage& p, const std::string& folder) {
                      return UriList(WrittenFile(p, folder, "copied.png"));
                  },
                  QColor(255, 255, 185), nullptr},
        PasteCase{"DamagedPng", "image/png",
                  [](const QImage& p, const std::string&) {
                      QByteArray png = Encoded(p, "PNG");
                      // XOR with 0x55 changes the byte in the middle of the file while the
                      // signature at its start stays intact.
                      png[png.size() / 2] = static_cast<char>(png[png.size() / 2] ^ 0x55);
                      return png;
                  },
                  QColor(255, 255, 185), "PNG イメージが不正です"},
        PasteCase{"NotAJpeg", "image/jpeg",
                  [](const QImage& p, const std::string&) { return Encoded(p, "BMP"); },
                  QColor(255, 255, 185), "JPEG エラー #"},
        PasteCase{"NotABitmap", "image/bmp",
                  [](const QImage& p, const std::string&) { return Encoded(p, "PNG"); },
                  QColor(255, 255, 185), "ビットマップイメージが不正です"},
        PasteCase{"PngClaimingTwentyThousandPixelsASide", "image/png",
                  [](const QImage&, const std::string&) {
                      // A PNG whose header claims 20000 × 20000 pixels, the sizes the expected box
                      // names.
                      const std::vector<unsigned char> png = PngOfZeros(20000, 20000, 1000);
                      return QByteArray(reinterpret_cast<const char*>(png.data()),
                                        static_cast<qsizetype>(png.size()));
                  },
                  QColor(255, 255, 185), "画像 20000 × 20000 ピクセルは大きすぎて読み込めません"}));

TEST_F(ShareTest, AFailedPasteLeavesTheCellAsItWasAndNoHoverTakesNothing)
{
    Offer("image/png", Encoded(Filled(8, 6, kBlue), "PNG"));
    Paste(); // before any mouse move: no cell
    // With no cell hovered yet, every cell keeps its empty colour: even cells (255, 255, 185), odd
    // cells white.
    for (int cell = 1; cell <= 9; ++cell)
        EXPECT_EQ(CellColour(cell), cell % 2 == 0 ? QColor(255, 255, 185) : kCellWhite) << cell;

    board.HoverCell(3);
    Paste();
    ASSERT_EQ(CellColour(3), kBlue);
    // Cutting the last 20 bytes off a valid PNG makes the second paste fail; it must show exactly
    // one box and leave the blue from the first paste.
    QByteArray damaged = Encoded(Filled(8, 6, Qt::red), "PNG");
    damaged.truncate(damaged.size() - 20);
    Offer("image/png", damaged);
    Paste();
    ASSERT_EQ(modals.Boxes().size(), 1u);
    EXPECT_EQ(CellColour(3), kBlue);
}

TEST_F(ShareTest, TheBoardCopiedAndPastedBackFillsACellWithItself)
{
    WriteBmp24(PathOf("red.bmp"), Filled(40, 30, QColor(200, 30, 30)));
    board.HoverCell(1);
    board.Drop({PathOf("red.bmp")});
    Copy();
    board.HoverCell(9);
    Paste();
    // The board shrunk into cell 9: its top-left cell, red, in the corner.
    const QImage shown = board.Snapshot();
    // Cell 9 starts at (320, 240); the 160 × 120 cell shows the 480 × 360 board at a third, so the
    // board's red top-left cell covers about 53 × 40 pixels at the corner, and (40, 30) lies
    // inside it.
    const QColor corner(shown.pixel(320 + 40, 240 + 30));
    // A tolerance of 12 allows for scaling and the JPEG round trip.
    EXPECT_NEAR(corner.red(), 200, 12);
    EXPECT_NEAR(corner.green(), 30, 12);
    EXPECT_TRUE(modals.Boxes().empty());
}

} // namespace
