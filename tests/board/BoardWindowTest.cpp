// The board window as the user meets it: its start-up state, the menu and
// its shortcuts, hover targeting, drops, loading errors, stretching and
// emptying, all through the real window and its own pixels.
#include "BoardDriver.h"
#include "JpegFixtures.h"
#include "MainWindow1.h"
#include "Modals.h"
#include "ProgressiveJpeg.h"
#include "TestServices.h"
#include "rtl/Cp932.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/ShadowLabel.h"
#include "win32/Mapi.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <gtest/gtest.h>
#include <jerror.h>
#include <set>

namespace {

// The two panel colours of the empty checkerboard: white for odd cells, light yellow for even
// ones.
const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 185);

QColor At(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// Each channel within the tolerance, 6 by default, to allow for lossy JPEG and smoothed edges.
bool Near(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor PanelColour(int cell)
{
    return cell % 2 == 0 ? kYellow : kWhite;
}

// A point of cell n well away from its badge.
QPoint Inside(int cell)
{
    // The centre plus (30, 30), for cell 1 the point (110, 90), far from the badge at the cell's
    // top-left corner.
    return BoardDriver::CellCentre(cell) + QPoint(30, 30);
}

QImage Filled(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class BoardWindowTest : public ::testing::Test {
protected:
    // A path inside the per-test temporary directory, which is removed with the fixture.
    std::string PathOf(const std::string& name) const
    {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    // An 8 by 6 bitmap of one colour; Jpeg below writes 32 by 24.
    std::string Bmp(const std::string& name, QColor colour)
    {
        std::string path = PathOf(name);
        WriteBmp24(path, Filled(8, 6, colour));
        return path;
    }
    std::string Jpeg(const std::string& name, QColor colour)
    {
        std::string path = PathOf(name);
        WriteJpeg(path, Filled(32, 24, colour));
        return path;
    }
    // Which colour each of the nine cells shows away from its badge.
    std::vector<QColor> CellColours() const
    {
        const QImage shot = board.Snapshot();
        std::vector<QColor> colours;
        for (int n = 1; n <= 9; ++n)
            colours.push_back(At(shot, Inside(n).x(), Inside(n).y()));
        return colours;
    }
    // The given cell must show the colour and every other cell its bare panel; a cell of 0 matches
    // none, so the colour is then ignored and the whole board must be empty.
    void ExpectOnly(int cell, QColor colour) const
    {
        const auto colours = CellColours();
        for (int n = 1; n <= 9; ++n) {
            const QColor expected = n == cell ? colour : PanelColour(n);
            EXPECT_TRUE(Near(colours[n - 1], expected))
                << "cell " << n << " shows " << colours[n - 1].name().toStdString();
        }
    }

    // Declared first, so the directory outlives the watcher and the board, which are destroyed
    // before it.
    QTemporaryDir dir;
    ModalWatcher modals;
    BoardDriver board;
};

// --- start-up ----------------------------------------------------------------

TEST_F(BoardWindowTest, StartsAsAnEmptyCheckerboardWithWhiteBadges)
{
    const QImage shot = board.Snapshot();
    // 480 by 360: three columns of 160 and three rows of 120.
    ASSERT_EQ(shot.size(), QSize(480, 360));
    for (int n = 1; n <= 9; ++n) {
        const QPoint c = Inside(n);
        EXPECT_EQ(At(shot, c.x(), c.y()), PanelColour(n)) << "cell " << n;
        // In the badge's box: the caption in white and its silver shadow.
        const QPoint corner = BoardDriver::CellCentre(n) - QPoint(80 - 4, 60 - 4);
        int white = 0;
        int silver = 0;
        for (int y = corner.y(); y < corner.y() + 21; ++y) {
            for (int x = corner.x(); x < corner.x() + 22; ++x) {
                const QColor p = At(shot, x, y);
                white += p == kWhite;
                silver += Near(p, QColor(192, 192, 192), 8);
            }
        }
        EXPECT_GT(silver, 5) << "cell " << n;
        // White only stands out against yellow; on a white cell the caption cannot be told from
        // the panel.
        if (PanelColour(n) == kYellow) {
            EXPECT_GT(white, 5) << "cell " << n;
        }
    }
    EXPECT_TRUE(modals.Boxes().empty());
}

TEST_F(BoardWindowTest, WindowSettingsReadBack)
{
    TMainForm1& form = board.Form();
    QWidget* w = form.Widget();
    EXPECT_EQ(form.ClientWidth(), 480);
    EXPECT_EQ(form.ClientHeight(), 360);
    // Equal minimum and maximum sizes fix the window at its client size.
    EXPECT_EQ(w->minimumSize(), QSize(480, 360));
    EXPECT_EQ(w->maximumSize(), QSize(480, 360));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("モザイカ - (右クリックでポップアップメニュー)"));
    EXPECT_EQ(form.Caption(), Cp932("モザイカ - (右クリックでポップアップメニュー)"));
    EXPECT_EQ(Application->Title(), Cp932("モザイカ"));
    EXPECT_EQ(form.Left(), 20);
    EXPECT_EQ(form.Top(), 20);
    EXPECT_FALSE(form.Image0->Visible());
    // No cell is targeted until the pointer has hovered one.
    EXPECT_EQ(form.HoverCell(), "");
}

TEST_F(BoardWindowTest, MenuHoldsEveryCommandWithItsShortcutAndMark)
{
    struct Row {
        // A member pointer, so one table reads each item off whichever form the fixture built.
        TMenuItem* TMainForm1::*item;
        const char* caption;
        // The ShortCut value as the item keeps it; keys is the same shortcut as the item's action
        // shows it.
        int shortCut;
        bool checked;
        const char* keys;
    };
    const Row rows[] = {
        {&TMainForm1::Save1, "保存(&S)...", 16467, false, "Ctrl+S"},
        {&TMainForm1::M1, "メール送信(&M)...", 16461, false, "Ctrl+M"},
        {&TMainForm1::N1, "-", 0, false, ""},
        {&TMainForm1::N2, "数字/英語の割り振り(&N)", 0, false, ""},
        {&TMainForm1::N6, "白い数字(&W)", 8304, true, "Shift+F1"},
        {&TMainForm1::N7, "黒い数字(&B)", 8305, false, "Shift+F2"},
        {&TMainForm1::N10, "白い英語(&H)", 16496, false, "Ctrl+F1"},
        {&TMainForm1::N11, "黒い英語(&L)", 16497, false, "Ctrl+F2"},
        {&TMainForm1::N9, "-", 0, false, ""},
        {&TMainForm1::N8, "数字/英語なし(&N)", 45, false, "Ins"},
        {&TMainForm1::D1, "ぜんぶ消去(&D)", 46, false, "Del"},
        {&TMainForm1::N3, "-", 0, false, ""},
        {&TMainForm1::N4, "インフォメーション(&I)...", 0, false, ""},
    };
    TMainForm1& form = board.Form();
    for (const Row& row : rows) {
        const TMenuItem* item = form.*row.item;
        SCOPED_TRACE(row.caption);
        EXPECT_EQ(item->Caption(), Cp932(row.caption));
        EXPECT_EQ(item->ShortCut(), row.shortCut);
        EXPECT_EQ(item->Checked(), row.checked);
        EXPECT_EQ(item->Action()->shortcut().toString(), QString::fromLatin1(row.keys));
        EXPECT_EQ(item->Action()->isChecked(), row.checked);
    }
    // Top level, then the badge submenu, in their order.
    const TMenuItem* top = form.PopupMenu1->Items();
    const std::vector<TMenuItem*> expectedTop = {form.Save1, form.M1, form.N1, form.N2,
                                                 form.D1,    form.N3, form.N4};
    const std::vector<TMenuItem*> expectedSub = {form.N6, form.N7, form.N10, form.N11, form.N9, form.N8};
    ASSERT_EQ(top->Count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(top->Items(i), expectedTop[static_cast<size_t>(i)]);
    ASSERT_EQ(form.N2->Count(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(form.N2->Items(i), expectedSub[static_cast<size_t>(i)]);
    EXPECT_EQ(form.PopupMenu1->AutoHotkeys(), maManual);
    EXPECT_EQ(form.SavePictureDialog1->DefaultExt(), "jpg");
    EXPECT_EQ(form.SavePictureDialog1->Filter(), Cp932("JPEG ファイル (*.jpg;*.jpeg)|*.jpg;*.jpeg"));
}

TEST_F(BoardWindowTest, EveryShortcutRunsItsItemWithoutOpeningTheMenu)
{
    struct Row {
        TMenuItem* TMainForm1::*item;
        int key;
        int modifiers;
    };
    const Row rows[] = {
        {&TMainForm1::Save1, Qt::Key_S, Qt::ControlModifier},
        {&TMainForm1::M1, Qt::Key_M, Qt::ControlModifier},
        {&TMainForm1::N6, Qt::Key_F1, Qt::ShiftModifier},
        {&TMainForm1::N7, Qt::Key_F2, Qt::ShiftModifier},
        {&TMainForm1::N10, Qt::Key_F1, Qt::ControlModifier},
        {&TMainForm1::N11, Qt::Key_F2, Qt::ControlModifier},
        {&TMainForm1::N8, Qt::Key_Insert, Qt::NoModifier},
        {&TMainForm1::D1, Qt::Key_Delete, Qt::NoModifier},
    };
    // The commands run for real; the mail goes nowhere.
    TTestServices services;
    // The stub returns success, so Ctrl+M runs its command without reaching a mail program.
    services.SetSendMail([](LHANDLE, ULONG_PTR, MapiMessage*, FLAGS, ULONG) { return SUCCESS_SUCCESS; });
    for (const Row& row : rows) {
        TMenuItem* item = board.Form().*row.item;
        SCOPED_TRACE(Cp932ToUtf8(item->Caption()));
        // Counts activations of the item's action: one key press must run it exactly once.
        QSignalSpy spy(item->Action(), &QAction::triggered);
        board.Key(row.key, row.modifiers);
        EXPECT_EQ(spy.count(), 1);
    }
    // No shortcut opened the popup menu on the way.
    EXPECT_TRUE(modals.Popups().empty());
}

TEST_F(BoardWindowTest, DeleteKeyEmptiesTheBoard)
{
    board.HoverCell(4);
    board.Drop({Bmp("red.bmp", Qt::red)});
    ExpectOnly(4, Qt::red);
    board.Key(Qt::Key_Delete, Qt::NoModifier);
    // Cell 0 matches none, so every cell must be bare panel again.
    ExpectOnly(0, Qt::black);
}

TEST_F(BoardWindowTest, RightClickOpensTheSameMenuOverBadgePictureAndEmptyCell)
{
    board.HoverCell(5);
    board.Drop({Bmp("blue.bmp", Qt::blue)});
    // (14, 14) lies in cell 1's badge, which starts at (4, 4).
    const QPoint places[] = {QPoint(14, 14) /* badge of cell 1 */, Inside(5) /* picture */,
                             Inside(9) /* empty */};
    for (const QPoint at : places)
        board.RightClick(at);
    // Each right-click adds one popup, recorded as the list of top-level captions it showed.
    ASSERT_EQ(modals.Popups().size(), 3u);
    const QStringList expected = {QString::fromUtf8("保存(&S)..."),
                                  QString::fromUtf8("メール送信(&M)..."),
                                  "-",
                                  QString::fromUtf8("数字/英語の割り振り(&N)"),
                                  QString::fromUtf8("ぜんぶ消去(&D)"),
                                  "-",
                                  QString::fromUtf8("インフォメーション(&I)...")};
    for (const QStringList& seen : modals.Popups())
        EXPECT_EQ(seen, expected);
}

// --- hover targeting ---------------------------------------------------------

TEST_F(BoardWindowTest, DropGoesToTheCellLastHoveredWhereverItLands)
{
    board.HoverCell(2);
    board.MoveTo(QPoint(479, 359)); // leaving over cell 9's corner is a move over cell 9
    // Hovering cell 2 again after that makes it the target once more.
    board.HoverCell(2);
    // The drop lands on cell 9 but goes to cell 2, the last cell hovered.
    board.Drop({Bmp("green.bmp", Qt::green)}, Inside(9));
    ExpectOnly(2, Qt::green);
    EXPECT_EQ(board.Form().HoverCell(), Cp932("上"));
}

TEST_F(BoardWindowTest, DropBeforeAnyHoverLoadsNothing)
{
    // No hover yet, so there is no target: no cell fills and no message appears.
    board.Drop({Bmp("green.bmp", Qt::green)});
    ExpectOnly(0, Qt::black);
    EXPECT_TRUE(modals.Boxes().empty());
}

TEST_F(BoardWindowTest, MovesOverAVisibleBadgeDoNotCount)
{
    board.HoverCell(5);
    // Cell 1's badge is shown, so this move leaves cell 5 the target, and the drop onto the badge
    // goes there too.
    board.MoveTo(QPoint(12, 12)); // inside cell 1's badge
    board.Drop({Bmp("green.bmp", Qt::green)}, QPoint(12, 12));
    ExpectOnly(5, Qt::green);
}

TEST_F(BoardWindowTest, ADropOfThreeFilesLoadsTheFirst)
{
    board.HoverCell(7);
    // Only the first file, the red one, is loaded; the others are ignored without a message.
    board.Drop({Bmp("a.bmp", Qt::red), Bmp("b.bmp", Qt::green), Bmp("c.bmp", Qt::blue)});
    ExpectOnly(7, Qt::red);
    EXPECT_TRUE(modals.Boxes().empty());
}

TEST_F(BoardWindowTest, HoverTargetKeyForEveryCell)
{
    // Keys in reading order, from top-left through the centre to bottom-right.
    const char* keys[] = {"左上", "上", "右上", "左", "中央", "右", "左下", "下", "右下"};
    for (int n = 1; n <= 9; ++n) {
        board.HoverCell(n);
        EXPECT_EQ(board.Form().HoverCell(), Cp932(keys[n - 1])) << "cell " << n;
    }
}

// --- extensions --------------------------------------------------------------

TEST_F(BoardWindowTest, OnlyBmpJpgAndJpegNamesAreTaken)
{
    // A directory named like a JPEG, and a deep directory so the last row's path runs past 259
    // bytes.
    std::filesystem::create_directories(PathOf("folder.jpg"));
    std::filesystem::create_directories(
        PathOf("deep/" + std::string(120, 'd') + "/" + std::string(120, 'e')));
    struct Row {
        std::string name;
        bool taken;
    };
    const Row rows[] = {
        {"PHOTO.JPEG", true},
        {"photo.Jpeg", true},
        {"photo.jpg", true},
        {"photo.BMP", true},
        {"photo.jpe", false},
        {"photo.jfif", false},
        {"photo.png", false},
        {"photo.gif", false},
        {"photo", false},
        {"archive.jpg.zip", false},
        {"folder.jpg/photo", false},
        // Names the system's code page cannot spell, and a path far past 259 bytes.
        {"café.jpg", true},
        {"写真〜1.jpg", true},
        {"ソ表.jpg", true},
        {"deep/" + std::string(120, 'd') + "/" + std::string(120, 'e') + "/photo.jpg", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptied before each row, so a miss cannot show the magenta left by the row before.
        board.Form().D1Click(nullptr);
        const std::string path = PathOf(row.name);
        // Only names holding .BMP are written as bitmaps; every other row gets JPEG bytes whatever
        // its extension.
        const bool bmp = row.name.find(".BMP") != std::string::npos;
        if (bmp)
            Bmp(row.name, Qt::magenta);
        else
            Jpeg(row.name, Qt::magenta);
        board.HoverCell(3);
        board.Drop({path});
        // Index 2 is cell 3; a tolerance of 12 allows for JPEG's loss.
        const QColor shown = CellColours()[2];
        EXPECT_EQ(Near(shown, Qt::magenta, 12), row.taken) << shown.name().toStdString();
    }
    EXPECT_TRUE(modals.Boxes().empty());
}

// --- loading errors ----------------------------------------------------------

TEST_F(BoardWindowTest, EachLoadingFailureShowsItsMessageAndKeepsTheCell)
{
    // x.jpg is a directory, gone.jpg is never written, short.bmp is four bytes, cut.bmp the first
    // 60 bytes of a real bitmap, j.bmp holds JPEG bytes and b.jpg bitmap bytes.
    std::filesystem::create_directories(PathOf("x.jpg"));
    WriteBytes(PathOf("short.bmp"), {'B', 'M', 0, 0});
    std::vector<unsigned char> cut = ReadBytes(Bmp("cut.bmp", Qt::cyan));
    cut.resize(60);
    WriteBytes(PathOf("cut.bmp"), cut);
    WriteJpeg(PathOf("j.bmp"), Filled(8, 8, Qt::cyan));
    WriteBmp24(PathOf("b.jpg"), Filled(8, 8, Qt::cyan));
    // A bitmap whose header claims 100000 x 100000 pixels.
    std::vector<unsigned char> huge = ReadBytes(Bmp("huge.bmp", Qt::cyan));
    // Offsets 18 and 22 are the width and height fields of the bitmap info header, each a
    // little-endian 32-bit value.
    huge[18] = 0xA0, huge[19] = 0x86, huge[20] = 0x01, huge[21] = 0;
    huge[22] = 0xA0, huge[23] = 0x86, huge[24] = 0x01, huge[25] = 0;
    WriteBytes(PathOf("huge.bmp"), huge);

    struct Row {
        std::string name;
        std::string message;
    };
    const Row rows[] = {
        {"x.jpg", "ファイル " + PathOf("x.jpg") + " は開けません."},
        {"gone.jpg", "ファイル " + PathOf("gone.jpg") + " は開けません."},
        {"short.bmp", "ストリームからの読み込みエラー."},
        {"cut.bmp", "ストリームからの読み込みエラー."},
        {"j.bmp", "ビットマップイメージが不正です."},
        {"b.jpg", "JPEG エラー #" + std::to_string(JERR_NO_SOI) + "."},
        {"huge.bmp", "画像 100000 × 100000 ピクセルは大きすぎて読み込めません."},
    };
    board.HoverCell(6);
    // Each failing drop below must leave this picture in cell 6.
    board.Drop({Bmp("kept.bmp", Qt::darkGreen)});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so exactly one box is counted for each drop.
        modals.Clear();
        board.Drop({PathOf(row.name)});
        ASSERT_EQ(modals.Boxes().size(), 1u);
        const SeenBox& box = modals.Boxes().front();
        EXPECT_EQ(box.text.toStdString(), row.message);
        EXPECT_EQ(box.title, QString::fromUtf8("モザイカ"));
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.buttons.size(), 1);
        ExpectOnly(6, Qt::darkGreen);
    }
}

TEST_F(BoardWindowTest, ZeroByteBitmapEmptiesTheCellSilently)
{
    board.HoverCell(8);
    board.Drop({Bmp("full.bmp", Qt::red)});
    // A zero-byte bitmap empties the cell instead of raising a message.
    WriteBytes(PathOf("zero.bmp"), {});
    board.Drop({PathOf("zero.bmp")});
    ExpectOnly(0, Qt::black);
    EXPECT_TRUE(modals.Boxes().empty());
}

TEST_F(BoardWindowTest, DamagedJpegBodyFailsAtFirstDrawingAndOnlyOnce)
{
    // A progressive file whose second scan header names no components: the
    // header reads, the decoding does not.
    std::vector<unsigned char> jpeg = EncodeProgressiveJpeg(Filled(64, 48, Qt::red));
    int scans = 0;
    // Finds the second FF DA scan marker; the byte at i + 4 follows the marker and its two length
    // bytes and is the scan's component count.
    for (size_t i = 0; i + 5 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA && ++scans == 2) {
            jpeg[i + 4] = 0;
            break;
        }
    }
    // Without a second scan the file would be left intact, and the test would prove nothing.
    ASSERT_EQ(scans, 2);
    WriteBytes(PathOf("damaged.jpg"), jpeg);
    board.HoverCell(1);
    board.Drop({PathOf("damaged.jpg")});
    ASSERT_EQ(modals.Boxes().size(), 1u);
    // Only the start of the text is checked, not the error number.
    EXPECT_EQ(modals.Boxes().front().text.left(8), QString::fromUtf8("JPEG エラー"));
    // Further paintings do not decode again, and say nothing more.
    board.Snapshot();
    // A forced repaint and a snapshot: neither may decode the body again or raise a second box.
    board.Form().Widget()->repaint();
    Settle();
    EXPECT_EQ(modals.Boxes().size(), 1u);
}

// --- drawing and emptying -----------------------------------------------------

TEST_F(BoardWindowTest, WidePictureIsSqueezedIntoItsCell)
{
    // Ten-column bands across, four zones of rows down: each cell column shows
    // one band, and the zones land a quarter of the cell each.
    QImage wide(1600, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 1600; ++x)
            wide.setPixel(x, y, qRgb((x / 10) % 2 ? 255 : 0, (y / 100) * 80, (x / 10) % 3 * 100));
    WriteBmp24(PathOf("wide.bmp"), wide);
    board.HoverCell(5);
    board.Drop({PathOf("wide.bmp")});
    board.Form().N8Click(nullptr);
    board.Form().Label5->SetVisible(false); // nothing over the picture
    const QImage shot = board.Snapshot();
    // 1600 by 400 into 160 by 120 is 10 columns to one and 100 rows to 30, so rows 2 and 27 sit in
    // zone 0, 32 and 57 in zone 1, and so on, each away from a zone edge; cx 3, cy 62 expects
    // (255, 160, 0).
    for (int cy : {2, 27, 32, 57, 62, 87, 92, 117})
        for (int cx = 0; cx < 160; ++cx) {
            const QColor expected(cx % 2 ? 255 : 0, (cy / 30) * 80, cx % 3 * 100);
            // Cell 5 starts at (160, 120) of the window.
            ASSERT_EQ(At(shot, 160 + cx, 120 + cy), expected) << cx << "," << cy;
        }
}

TEST_F(BoardWindowTest, SmallPictureIsEnlargedWithBlockyEdges)
{
    QImage small(16, 12, QImage::Format_RGB32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            small.setPixel(x, y, qRgb(x * 16, y * 20, (x + y) % 2 ? 255 : 0));
    WriteBmp24(PathOf("small.bmp"), small);
    board.HoverCell(9);
    board.Drop({PathOf("small.bmp")});
    board.Form().Label9->SetVisible(false);
    const QImage shot = board.Snapshot();
    // Ten times enlarged: pixel (x, y) of cell 9, which starts at (320, 240), must equal source
    // pixel (x / 10, y / 10) exactly, so each source pixel becomes a 10 by 10 block with no
    // smoothing.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            ASSERT_EQ(shot.pixel(320 + x, 240 + y), small.pixel(x / 10, y / 10)) << x << "," << y;
}

TEST_F(BoardWindowTest, GreyPhotoIsDrawnThroughAtMost236GreyLevels)
{
    // A diagonal ramp over every one of the 256 levels, one picture pixel to
    // one pixel of the cell, kept as it is by the finest quality.
    QImage ramp(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            // x + y runs from 0 to 278, so v spans 0 to 255, with (159, 119) giving 255.
            const int v = (x + y) * 255 / 278;
            ramp.setPixel(x, y, qRgb(v, v, v));
        }
    JpegFixtureOptions options;
    options.colours = JpegColours::Grey;
    options.quality = 100;
    WriteBytes(PathOf("grey.jpg"), EncodeJpegFixture(ramp, options));
    board.HoverCell(2); // from another cell: a pointer already resting over cell 3 would not move
    board.HoverCell(3);
    board.Drop({PathOf("grey.jpg")});
    // Badges hidden so only the picture is in cell 3, which starts at (320, 0).
    board.Form().N8Click(nullptr);
    // Gathers the distinct grey levels in an area and requires every pixel there to have equal
    // channels.
    const auto levels = [](const QImage& image, QRect area) {
        std::set<int> seen;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QRgb p = image.pixel(x, y);
                EXPECT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
                seen.insert(qRed(p));
            }
        return seen;
    };
    const std::set<int> inCell =
        levels(board.Form().Widget()->grab(QRect(320, 0, 160, 120)).toImage(), QRect(0, 0, 160, 120));
    const std::set<int> inSnapshot = levels(board.Snapshot(), QRect(320, 0, 160, 120));
    for (const std::set<int>* seen : {&inCell, &inSnapshot}) {
        // At most 236 levels, yet at least 200, with pure black and pure white both kept.
        EXPECT_LE(seen->size(), 236u);
        // Still the whole ramp, black to white.
        EXPECT_GE(seen->size(), 200u);
        EXPECT_EQ(*seen->begin(), 0);
        EXPECT_EQ(*seen->rbegin(), 255);
    }
    EXPECT_TRUE(modals.Boxes().empty());
}

TEST_F(BoardWindowTest, DoubleClickEmptiesThePictureButNotThroughItsBadge)
{
    board.HoverCell(5);
    board.Drop({Bmp("red.bmp", Qt::red)});
    // (172, 132) is inside cell 5's badge, whose corner is (164, 124).
    board.DoubleClick(QPoint(160 + 12, 120 + 12)); // the badge of cell 5
    ExpectOnly(5, Qt::red);
    board.DoubleClick(Inside(5));
    ExpectOnly(0, Qt::black);
    // Emptying keeps cell 5 as the hover target.
    EXPECT_EQ(board.Form().HoverCell(), Cp932("中央"));
}

TEST_F(BoardWindowTest, ClearAllKeepsTheHoverTarget)
{
    board.HoverCell(4);
    board.Drop({Bmp("red.bmp", Qt::red)});
    // Clearing everything empties the board but keeps cell 4 as the target, so the next drop, with
    // no new hover, refills it.
    board.Form().D1Click(nullptr);
    ExpectOnly(0, Qt::black);
    board.Drop({Bmp("blue.bmp", Qt::blue)});
    ExpectOnly(4, Qt::blue);
}

TEST_F(BoardWindowTest, DroppingReplacesAndTheSameFileFillsTwoCells)
{
    const std::string red = Jpeg("red.jpg", Qt::red);
    board.HoverCell(1);
    board.Drop({Bmp("blue.bmp", Qt::blue)});
    // A second drop replaces cell 1's blue; the same file then fills cell 3 too.
    board.Drop({red});
    board.HoverCell(3);
    board.Drop({red});
    const auto colours = CellColours();
    EXPECT_TRUE(Near(colours[0], Qt::red, 12));
    EXPECT_TRUE(Near(colours[2], Qt::red, 12));
}

} // namespace
