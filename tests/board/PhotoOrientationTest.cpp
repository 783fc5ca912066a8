// Photos stand the way the camera was held: a JPEG's EXIF orientation turns
// or mirrors it before it is stretched into its cell, on the screen and in the
// snapshot the Save and Mail commands encode; a damaged EXIF block leaves the
// photo as stored and shows nothing.
#include "BoardDriver.h"
#include "BoardSnapshot.h"
#include "JpegFixtures.h"
#include "MainWindow1.h"
#include "Modals.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Graphics.h"
#include "vcl/Jpeg.h"
#include "vcl/ShadowLabel.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 255, 0);

// As stored: red top left, green top right, blue bottom left, yellow bottom
// right; wider than tall, so that a quarter turn shows in the size too.
constexpr int kStoredWidth = 64;
constexpr int kStoredHeight = 48;

Bytes QuadrantPhoto()
{
    QImage stored(kStoredWidth, kStoredHeight, QImage::Format_RGB32);
    for (int y = 0; y < kStoredHeight; ++y)
        for (int x = 0; x < kStoredWidth; ++x) {
            const bool right = x >= kStoredWidth / 2;
            const bool bottom = y >= kStoredHeight / 2;
            stored.setPixel(x, y, (bottom ? (right ? kYellow : kBlue) : (right ? kGreen : kRed)).rgb());
        }
    JpegFixtureOptions options;
    options.quality = 95;
    options.sampling.fill({1, 1}); // no colour bleeding across the quadrants' edges
    return EncodeJpegFixture(stored, options);
}

// The colours of the top-left, top-right, bottom-left and bottom-right
// quarters.
using Quadrants = std::array<QColor, 4>;

const Quadrants kAsStored = {kRed, kGreen, kBlue, kYellow};

bool Near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
           std::abs(a.blue() - b.blue()) <= 8;
}

// Compares the colours at the centres of the four quarters of `area`.
::testing::AssertionResult ShowsQuadrants(const QImage& image, QRect area, const Quadrants& expected)
{
    static const char* const kNames[] = {"top left", "top right", "bottom left", "bottom right"};
    for (int q = 0; q < 4; ++q) {
        const int x = area.left() + area.width() * (q % 2 == 0 ? 1 : 3) / 4;
        const int y = area.top() + area.height() * (q < 2 ? 1 : 3) / 4;
        const QColor seen(image.pixel(x, y));
        if (!Near(seen, expected[static_cast<std::size_t>(q)]))
            return ::testing::AssertionFailure()
                   << kNames[q] << " shows " << seen.name().toStdString() << ", expected "
                   << expected[static_cast<std::size_t>(q)].name().toStdString();
    }
    return ::testing::AssertionSuccess();
}

class PhotoOnTheBoard {
public:
    // Drops the photo into the centre cell, with the badges off.
    void Drop(const Bytes& file)
    {
        const std::string path = dir.filePath("photo.jpg").toStdString();
        WriteBytes(path, file);
        board.HoverCell(1);
        board.HoverCell(5);
        board.Drop({path});
        board.Form().N8Click(nullptr);
    }
    // The centre cell as the window paints it on the screen.
    QImage Cell() const { return board.Form().Widget()->grab(QRect(160, 120, 160, 120)).toImage(); }
    // The board as the Save and Mail commands capture it.
    QImage Snapshot() const
    {
        CaptureBoard(board.Form());
        const QImage* shot = board.Form().Image0->Picture()->Graphic()->Pixels();
        return shot ? *shot : QImage();
    }
    TGraphic* Picture() const { return board.Form().Image5->Picture()->Graphic(); }

    QTemporaryDir dir;
    ModalWatcher modals;
    BoardDriver board;
};

void ExpectShown(const PhotoOnTheBoard& photo, const Quadrants& expected, QSize size)
{
    const QImage cell = photo.Cell();
    EXPECT_TRUE(ShowsQuadrants(cell, cell.rect(), expected)) << "in the cell";
    EXPECT_TRUE(ShowsQuadrants(photo.Snapshot(), QRect(160, 120, 160, 120), expected)) << "in the snapshot";
    ASSERT_NE(photo.Picture(), nullptr);
    EXPECT_EQ(QSize(photo.Picture()->Width(), photo.Picture()->Height()), size);
    EXPECT_TRUE(photo.modals.Boxes().empty());
}

// ---- The eight orientations ---------------------------------------------------

struct OrientationCase {
    int orientation;
    const char* name;
    Quadrants upright;
};

void PrintTo(const OrientationCase& c, std::ostream* os)
{
    *os << c.orientation << " " << c.name;
}

class PhotoOrientationTest : public ::testing::TestWithParam<OrientationCase>, public PhotoOnTheBoard {};

TEST_P(PhotoOrientationTest, CellAndSnapshotShowThePhotoUpright)
{
    const OrientationCase& c = GetParam();
    // Both byte orders EXIF allows, in turn.
    Drop(WithApp1Segment(QuadrantPhoto(), ExifOrientationBlock(c.orientation, c.orientation % 2 == 0)));
    const bool quarterTurn = c.orientation >= 5;
    ExpectShown(*this, c.upright,
                quarterTurn ? QSize(kStoredHeight, kStoredWidth) : QSize(kStoredWidth, kStoredHeight));
}

INSTANTIATE_TEST_SUITE_P(
    ExifValues, PhotoOrientationTest,
    ::testing::Values(OrientationCase{1, "AsStored", kAsStored},
                      OrientationCase{2, "MirroredLeftToRight", {kGreen, kRed, kYellow, kBlue}},
                      OrientationCase{3, "TurnedHalfRound", {kYellow, kBlue, kGreen, kRed}},
                      OrientationCase{4, "MirroredTopToBottom", {kBlue, kYellow, kRed, kGreen}},
                      OrientationCase{5, "MirroredAcrossTheDiagonal", {kRed, kBlue, kGreen, kYellow}},
                      OrientationCase{6, "TurnedAQuarterClockwise", {kBlue, kRed, kYellow, kGreen}},
                      OrientationCase{7, "MirroredAcrossTheOtherDiagonal", {kYellow, kGreen, kBlue, kRed}},
                      OrientationCase{8, "TurnedAQuarterAnticlockwise", {kGreen, kYellow, kRed, kBlue}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Damaged EXIF blocks -------------------------------------------------------

// Each would ask for a quarter turn, were it whole.
Bytes QuarterTurnBlock()
{
    return ExifOrientationBlock(6, false);
}

Bytes DirectoryCutInsideItsEntry()
{
    Bytes block = QuarterTurnBlock();
    block.resize(22);
    return block;
}

Bytes DirectoryPastTheEnd()
{
    Bytes block = QuarterTurnBlock();
    block[10] = 0x00;
    block[11] = 0x10; // 4096, little-endian
    return block;
}

Bytes UnknownByteOrderMarker()
{
    Bytes block = QuarterTurnBlock();
    block[6] = 'I';
    block[7] = 'M';
    return block;
}

Bytes ValueOutOfRange()
{
    return ExifOrientationBlock(9, false);
}

Bytes CutInsideTheExifHeader()
{
    return Bytes{'E', 'x', 'i'};
}

struct DamageCase {
    const char* name;
    Bytes (*block)();
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedExifTest : public ::testing::TestWithParam<DamageCase>, public PhotoOnTheBoard {};

TEST_P(DamagedExifTest, LeavesThePhotoAsStoredAndShowsNothing)
{
    Drop(WithApp1Segment(QuadrantPhoto(), GetParam().block()));
    ExpectShown(*this, kAsStored, QSize(kStoredWidth, kStoredHeight));
}

INSTANTIATE_TEST_SUITE_P(Blocks, DamagedExifTest,
                         ::testing::Values(DamageCase{"DirectoryCutInsideItsEntry",
                                                      DirectoryCutInsideItsEntry},
                                           DamageCase{"DirectoryPastTheEnd", DirectoryPastTheEnd},
                                           DamageCase{"UnknownByteOrderMarker", UnknownByteOrderMarker},
                                           DamageCase{"ValueOutOfRange", ValueOutOfRange},
                                           DamageCase{"CutInsideTheExifHeader", CutInsideTheExifHeader}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
