// What a picture may cost: the memory and work of reading and first drawing
// a file stay in proportion to what the file holds. Hostile files (a few
// kilobytes claiming a picture of a hundred megapixels, with hundreds of empty
// scans or runs that fill it) are refused or drawn within the bounds, each
// measured in a process of its own; files made to cost the most for their
// size, with scans of every kind, restart markers and padding, are refused
// from their header; real photographs with many scans still load; the rules
// refuse exactly where their numbers say.
#include "ChildProbe.h"
#include "EmptyScansJpeg.h"
#include "HostileJpeg.h"
#include "JpegFixtures.h"
#include "codecs/JpegCodec.h"
#include "codecs/JpegWork.h"
#include "codecs/PictureLimits.h"
#include "rtl/Exceptions.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <jerror.h>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

const fs::path kData = fs::path(TESTS_SOURCE_DIR) / "data";

void Write(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ---- Pictures -------------------------------------------------------------------

// A progressive colour file with one scan for the DC of all components, one
// for each of the 63 AC coefficients of the luminance, and one for each
// chroma component's AC coefficients: 66 scans.
Bytes ScanPerLuminanceCoefficient(int width, int height)
{
    JpegFixtureOptions options;
    options.colours = JpegColours::Rgb;
    options.sampling[0] = {2, 2};
    options.scans.push_back({3, {0, 1, 2}, 0, 0, 0, 0});
    for (int k = 1; k < 64; ++k)
        options.scans.push_back({1, {0}, k, k, 0, 0});
    options.scans.push_back({1, {1}, 1, 63, 0, 0});
    options.scans.push_back({1, {2}, 1, 63, 0, 0});
    return EncodeJpegFixture(PhotoSamples(width, height, 3), width, height, options);
}

// A progressive grey file of `count` scans, all valid: the DC first, then AC
// coefficients one at a time, each sent bit by bit.
Bytes GreyScans(int width, int height, int count)
{
    JpegFixtureOptions options;
    options.colours = JpegColours::Grey;
    options.scans.push_back({1, {0}, 0, 0, 0, 0});
    for (int k = 1; k < 64 && static_cast<int>(options.scans.size()) < count; ++k) {
        const int steps = std::min(11, count - static_cast<int>(options.scans.size()));
        options.scans.push_back({1, {0}, k, k, 0, steps - 1});
        for (int al = steps - 2; al >= 0; --al)
            options.scans.push_back({1, {0}, k, k, al + 1, al});
    }
    return EncodeJpegFixture(PhotoSamples(width, height, 1), width, height, options);
}

// A progressive CMYK file of one empty scan whose coefficients take exactly
// what a file of its size may have the decoder hold: JpegDecoderMemory, to the
// byte. The file is padded to that size with comments.
Bytes CoefficientsFillingThePictureMemory(int width, int height)
{
    const long long blocks = 4LL * ((width + 7) / 8) * ((height + 7) / 8);
    EmptyScansLayout layout;
    layout.width = width;
    layout.height = height;
    layout.components = 4;
    layout.fileBytes = static_cast<std::size_t>(kMaxPictureMemory - kPictureWorkingMemory - blocks * 128);
    return EmptyScansJpeg(layout);
}

Bytes EmptyScans(int width, int height, int components, int luma, int scans)
{
    EmptyScansLayout layout;
    layout.width = width;
    layout.height = height;
    layout.components = components;
    layout.lumaH = layout.lumaV = luma;
    layout.scans = scans;
    return EmptyScansJpeg(layout);
}

// ---- Outcomes ---------------------------------------------------------------------

const std::string kCostlyText = "ピクセルはファイルの大きさに見合わない処理を要するため読み込めません";
const std::string kTooLargeText = "ピクセルは大きすぎて読み込めません";

std::string Refused(const std::string& size, const std::string& text)
{
    return "refused: 画像 " + size + " " + text;
}

// What a cell makes of a JPEG file in memory: the header at loading, then the
// drawing at the cell's size; as picture_probe prints it.
std::string CellOutcome(const Bytes& file)
{
    try {
        ReadJpegHeader(file.data(), file.size());
        const QImage drawn = DecodeJpegRendition(file.data(), file.size(), 160, 120);
        return "picture " + std::to_string(drawn.width()) + "x" + std::to_string(drawn.height());
    } catch (const EJPEG& e) {
        return "EJPEG " + std::to_string(e.MessageCode());
    } catch (const Exception& e) {
        return "refused: " + e.MessageUtf8();
    }
}

// ---- One picture in a process of its own --------------------------------------------

using Measured = ProbeRun;

// Runs picture_probe on a file: the file loaded into a picture and drawn at
// the cell's size, nothing else in the process.
Measured Probe(const fs::path& file)
{
    return RunProbe({PICTURE_PROBE, file.string()});
}

struct FileCase {
    const char* name;
    const char* file; // in tests/data, or made by `make`
    Bytes (*make)();
    std::string outcome;
};

void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

class HostileFile : public ::testing::TestWithParam<FileCase> {
protected:
    QTemporaryDir dir;
};

TEST_P(HostileFile, SettlesWithinThePictureMemory)
{
    const FileCase& c = GetParam();
    fs::path path = kData / c.file;
    if (c.make) {
        path = fs::path(dir.path().toStdString()) / c.file;
        Write(path, c.make());
    }
    ASSERT_TRUE(fs::exists(path)) << path;
    const Measured m = Probe(path);
    std::printf("%s (%lld bytes): %s; peak %lld MiB, %lld MiB of it for the picture, %.2f s of CPU\n", c.file,
                static_cast<long long>(fs::file_size(path)), m.outcome.c_str(), m.peakBytes >> 20,
                m.addedBytes >> 20, m.cpuSeconds);
    EXPECT_EQ(m.outcome, c.outcome);
    EXPECT_LT(m.addedBytes, kPictureMemoryMeasured);
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileFile,
    ::testing::Values(
        // The files that showed the fault: they claim 10954 x 10954, whose
        // coefficients alone (720 MB, 960 MB) pass the picture memory.
        FileCase{"EmptyScansOverAHugeColourPicture", "progressive-empty-scans-10954px.jpg", nullptr,
                 Refused("10954 × 10954", kTooLargeText)},
        FileCase{"EmptyScansOverAHugeCmykPicture", "cmyk-progressive-large.jpg", nullptr,
                 Refused("10954 × 10954", kTooLargeText)},
        FileCase{"RunLengthBitmapThatEndsAtOnce", "rle-tiny-file-huge-picture.bmp", nullptr,
                 "picture 160x120"},
        FileCase{"FourBitRunLengthBitmapWithLargeRuns", "rle4-large-runs.bmp", nullptr, "picture 160x120"},
        // Like them: subsampled chroma brings the coefficients within the
        // memory, but not within what 7.6 KB can hold.
        FileCase{"EmptyScansOverAHugeSubsampledPicture", "empty-scans-10954px-subsampled.jpg",
                 [] { return EmptyScans(10954, 10954, 3, 2, 499); }, Refused("10954 × 10954", kCostlyText)},
        // Coefficients the base allows without data: the scans run until
        // the work passes its budget.
        FileCase{"EmptyScansOverA43MegapixelPicture", "empty-scans-43mp.jpg",
                 [] { return EmptyScans(7680, 5632, 3, 2, 499); }, Refused("7680 × 5632", kCostlyText)},
        // What the old scan limit refused, on a small picture: cheap.
        FileCase{"FiveHundredEmptyScansOfASmallPicture", "500-scans.jpg",
                 [] { return EmptyScans(64, 64, 3, 2, 500); }, "picture 160x120"},
        FileCase{"FiveHundredAndOneEmptyScansOfASmallPicture", "501-scans.jpg",
                 [] { return EmptyScans(64, 64, 3, 2, 501); }, "picture 160x120"},
        // A single-scan file keeps no coefficients: however large, it is
        // drawn a row of blocks at a time.
        FileCase{"SequentialFileAtThePixelLimitWithoutData", "sequential-120mp.jpg",
                 [] {
                     EmptyScansLayout layout;
                     layout.width = 12000;
                     layout.height = 10000;
                     layout.components = 4;
                     layout.progressive = false;
                     return EmptyScansJpeg(layout);
                 },
                 "picture 160x120"},
        // A grey picture is drawn through every row (its dithering carries
        // each row into the next): at the pixel limit, more than a header of
        // 140 bytes pays for.
        FileCase{"GreyHeaderAtThePixelLimit", "grey-120mp.jpg",
                 [] {
                     EmptyScansLayout layout;
                     layout.width = 12000;
                     layout.height = 10000;
                     layout.components = 1;
                     layout.progressive = false;
                     return EmptyScansJpeg(layout);
                 },
                 Refused("12000 × 10000", kCostlyText)},
        // The most memory the rules let a file take: coefficients that fill
        // the picture memory to the byte, at the pixel limit's widest too (the
        // library's row buffers are widest there). The library, which counts
        // its other buffers with them, draws them; it never runs out first.
        FileCase{"CoefficientsThatFillThePictureMemory", "coefficients-fill-the-memory.jpg",
                 [] { return CoefficientsFillingThePictureMemory(8000, 8000); }, "picture 160x120"},
        FileCase{"WidestPictureWhoseCoefficientsFillThePictureMemory", "widest-coefficients-fill.jpg",
                 [] { return CoefficientsFillingThePictureMemory(32768, 1952); }, "picture 160x120"},
        // The same scans that the old rule refused many of: a few hundred
        // empty scans over a picture the rules let a file of any size hold.
        FileCase{"EmptyScansOverAMostlyEmptyCmykPicture", "100-scans-cmyk.jpg",
                 [] {
                     EmptyScansLayout layout;
                     layout.width = 8000;
                     layout.height = 7900;
                     layout.components = 4;
                     layout.scans = 100;
                     layout.fileBytes = 500'000;
                     return EmptyScansJpeg(layout);
                 },
                 Refused("8000 × 7900", kCostlyText)},
        // The shared files: scans whose blocks cost a hundred times an empty
        // DC scan's, bought with 1.4 KB; and a real photo rewritten into a
        // hundred scans, which the old rule refused.
        FileCase{"ArithmeticRefinementScans", "arithmetic-refinement-scans-1411b.jpg", nullptr,
                 Refused("7680 × 5760", kCostlyText)},
        FileCase{"RealPhotoRewrittenIntoAHundredScans", "legit-64mp-100-scans.jpg", nullptr,
                 "picture 160x120"},
        // A 12-megapixel photograph with one scan for each luminance
        // coefficient still loads.
        FileCase{"TwelveMegapixelPhotoWithAScanPerLuminanceCoefficient", "photo-66-scans.jpg",
                 [] { return ScanPerLuminanceCoefficient(4000, 3000); }, "picture 160x120"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The rules, where they refuse ------------------------------------------------------

struct HeaderCase {
    const char* name;
    EmptyScansLayout layout;
    std::string outcome;
};

void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.name;
}

EmptyScansLayout Layout(int width, int height, int components, bool progressive, long long fileBytes)
{
    EmptyScansLayout layout;
    layout.width = width;
    layout.height = height;
    layout.components = components;
    layout.progressive = progressive;
    layout.fileBytes = static_cast<std::size_t>(fileBytes);
    return layout;
}

// A file of this many bytes may have an 8000 x 8000 CMYK picture's
// coefficients, 4 x 1000 x 1000 blocks, and not a row of blocks more.
constexpr long long kBytesForCmyk8000 = kMaxPictureMemory - kPictureWorkingMemory - 4LL * 1000 * 1000 * 128;
// A file of this many bytes pays for 1536 x 1024 blocks: those of an
// 8192 x 4096 colour picture without subsampling.
constexpr long long kBytesFor1536x1024Blocks = (1536LL * 1024 - kJpegBlocksWithoutData) / kJpegBlocksPerByte;
static_assert(kBytesFor1536x1024Blocks * kJpegBlocksPerByte == 1536LL * 1024 - kJpegBlocksWithoutData);

class HeaderRule : public ::testing::TestWithParam<HeaderCase> {};

// Refused from the header, before anything is allocated for the decode.
TEST_P(HeaderRule, RefusesFromTheHeaderExactlyPastItsLimit)
{
    const HeaderCase& c = GetParam();
    const Bytes file = EmptyScansJpeg(c.layout);
    if (c.layout.fileBytes > 0) {
        ASSERT_EQ(file.size(), c.layout.fileBytes);
    }
    std::string outcome = "accepted";
    try {
        ReadJpegHeader(file.data(), file.size());
    } catch (const Exception& e) {
        outcome = "refused: " + e.MessageUtf8();
    }
    EXPECT_EQ(outcome, c.outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, HeaderRule,
    ::testing::Values(
        HeaderCase{"CoefficientsFillThePictureMemory", Layout(8000, 8000, 4, true, kBytesForCmyk8000),
                   "accepted"},
        HeaderCase{"CoefficientsPassThePictureMemory", Layout(8000, 8008, 4, true, kBytesForCmyk8000),
                   Refused("8000 × 8008", kTooLargeText)},
        HeaderCase{"BlocksTheFilePaysFor", Layout(8192, 4096, 3, true, kBytesFor1536x1024Blocks), "accepted"},
        HeaderCase{"ARowOfBlocksMoreThanTheFilePaysFor",
                   Layout(8192, 4104, 3, true, kBytesFor1536x1024Blocks),
                   Refused("8192 × 4104", kCostlyText)},
        HeaderCase{"SequentialFileKeepsNoCoefficients", Layout(10954, 10954, 4, false, 0), "accepted"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Files made to cost the most for their size ------------------------------------

struct ShapeCase {
    const char* name;
    HostileJpegLayout layout;
    bool refused; // or drawn
};

void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << c.name;
}

HostileJpegLayout Shape(int side, HostileCoding coding, HostilePass pass, int scans, unsigned interval = 0,
                        HostilePadding padding = HostilePadding::None)
{
    HostileJpegLayout layout;
    layout.width = side * 4 / 3;
    layout.height = side;
    layout.coding = coding;
    layout.pass = pass;
    layout.scans = scans;
    layout.restartInterval = interval;
    layout.padding = padding;
    layout.paddingBytes = padding == HostilePadding::None ? 0 : 8u << 20;
    return layout;
}

constexpr auto kHuffman = HostileCoding::Huffman;
constexpr auto kArithmetic = HostileCoding::Arithmetic;

class HostileShape : public ::testing::TestWithParam<ShapeCase> {
protected:
    QTemporaryDir dir;
};

// Each shape in a process of its own: refused with the message of a picture
// that costs more than its file pays for, or drawn, within the picture memory
// either way; and as the model judges it from the stream read ahead, so that
// a file is refused before its decode, never part way.
TEST_P(HostileShape, IsRefusedFromItsHeaderOrDrawnWithinThePictureMemory)
{
    const ShapeCase& c = GetParam();
    const Bytes file = HostileJpeg(c.layout);
    const fs::path path = fs::path(dir.path().toStdString()) / "shape.jpg";
    Write(path, file);
    const Measured m = Probe(path);
    const JpegStreamWork work = ReadAheadJpegWork(file.data(), file.size());
    std::printf("%s (%zu bytes, %lld scans, %.0f ms of modelled scans for %.0f ms allowed): %s; %lld MiB for "
                "the picture, %.2f s of CPU\n",
                c.name, file.size(), work.scans, static_cast<double>(work.scanWork) / 1e6,
                static_cast<double>(JpegWorkAllowed(work.entropyBytes)) / 1e6, m.outcome.c_str(),
                m.addedBytes >> 20, m.cpuSeconds);
    const std::string size = std::to_string(c.layout.width) + " × " + std::to_string(c.layout.height);
    EXPECT_EQ(m.outcome, c.refused ? Refused(size, kCostlyText) : "picture 160x120");
    EXPECT_LT(m.addedBytes, kPictureMemoryMeasured);
    if (c.refused) {
        // From the header alone, as a cell loads it.
        EXPECT_THROW(ReadJpegHeader(file.data(), file.size()), EPictureTooCostly);
    } else {
        EXPECT_LE(work.scanWork, JpegWorkAllowed(work.entropyBytes));
    }
}

// 7680 x 5760 (44 megapixels) with 94 scans of each kind, as the shared file
// has them: far past what a file of a few kilobytes pays for. The same on a
// small picture: drawn. Restart markers after every block, which cost the
// decoder more than the two bytes each takes. And the refinement scans padded
// with 8 MB of each kind of segment that is no data, which buys nothing.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HostileShape,
    ::testing::Values(
        ShapeCase{"HuffmanSequential", Shape(5760, kHuffman, HostilePass::Sequential, 94), true},
        ShapeCase{"HuffmanDcFirst", Shape(5760, kHuffman, HostilePass::DcFirst, 94), true},
        ShapeCase{"HuffmanDcRefinement", Shape(5760, kHuffman, HostilePass::DcRefine, 94), true},
        ShapeCase{"HuffmanAcFirst", Shape(5760, kHuffman, HostilePass::AcFirst, 94), true},
        ShapeCase{"HuffmanAcRefinement", Shape(5760, kHuffman, HostilePass::AcRefine, 94), true},
        ShapeCase{"ArithmeticSequential", Shape(5760, kArithmetic, HostilePass::Sequential, 94), true},
        ShapeCase{"ArithmeticDcFirst", Shape(5760, kArithmetic, HostilePass::DcFirst, 94), true},
        ShapeCase{"ArithmeticDcRefinement", Shape(5760, kArithmetic, HostilePass::DcRefine, 94), true},
        ShapeCase{"ArithmeticAcFirst", Shape(5760, kArithmetic, HostilePass::AcFirst, 94), true},
        ShapeCase{"ArithmeticAcRefinement", Shape(5760, kArithmetic, HostilePass::AcRefine, 94), true},
        ShapeCase{"HuffmanAcRefinementOfASmallPicture", Shape(480, kHuffman, HostilePass::AcRefine, 94),
                  false},
        ShapeCase{"ArithmeticAcRefinementOfASmallPicture", Shape(480, kArithmetic, HostilePass::AcRefine, 94),
                  false},
        ShapeCase{"ArithmeticSequentialOfASmallPicture", Shape(480, kArithmetic, HostilePass::Sequential, 94),
                  false},
        ShapeCase{"HuffmanRestartAfterEveryBlock", Shape(960, kHuffman, HostilePass::DcFirst, 400, 1), true},
        ShapeCase{"ArithmeticRestartAfterEveryBlock", Shape(960, kArithmetic, HostilePass::AcFirst, 300, 1),
                  true},
        ShapeCase{"RestartAfterEveryBlockOfASmallPicture",
                  Shape(240, kArithmetic, HostilePass::DcFirst, 20, 1), false},
        ShapeCase{"RestartEveryHundredBlocks", Shape(5760, kArithmetic, HostilePass::DcRefine, 94, 100),
                  true},
        ShapeCase{"PaddedWithComments",
                  Shape(2880, kHuffman, HostilePass::AcRefine, 94, 0, HostilePadding::Comment), true},
        ShapeCase{"PaddedWithApplicationSegments",
                  Shape(2880, kHuffman, HostilePass::AcRefine, 94, 0, HostilePadding::Application), true},
        ShapeCase{"PaddedWithTables",
                  Shape(2880, kArithmetic, HostilePass::AcRefine, 94, 0, HostilePadding::Tables), true},
        ShapeCase{"PaddedWithFillBytes",
                  Shape(2880, kArithmetic, HostilePass::AcRefine, 94, 0, HostilePadding::FillBytes), true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Real photographs with many scans ----------------------------------------------

// Scan scripts as jpegtran takes them (-scans), for a colour file of three
// components: the library's own progression, and successive approximation
// down to single coefficients and single bits.
std::vector<JpegScan> ScanPerCoefficientBit(int lumaCoefficients)
{
    std::vector<JpegScan> scans = {{3, {0, 1, 2}, 0, 0, 0, 1}};
    for (int k = 1; k <= lumaCoefficients; ++k)
        scans.push_back({1, {0}, k, k, 0, 1});
    if (lumaCoefficients < 63)
        scans.push_back({1, {0}, lumaCoefficients + 1, 63, 0, 1});
    scans.push_back({1, {1}, 1, 63, 0, 1});
    scans.push_back({1, {2}, 1, 63, 0, 1});
    scans.push_back({3, {0, 1, 2}, 0, 0, 1, 0});
    for (int k = 1; k <= lumaCoefficients; ++k)
        scans.push_back({1, {0}, k, k, 1, 0});
    if (lumaCoefficients < 63)
        scans.push_back({1, {0}, lumaCoefficients + 1, 63, 1, 0});
    scans.push_back({1, {1}, 1, 63, 1, 0});
    scans.push_back({1, {2}, 1, 63, 1, 0});
    return scans;
}

// Every coefficient of every component alone, first its high bits, then its
// lowest: 380 scans, as no script file of jpegtran's can hold (it takes 100)
// but the library writes.
std::vector<JpegScan> EveryCoefficientOfEveryComponent()
{
    std::vector<JpegScan> scans = {{3, {0, 1, 2}, 0, 0, 0, 1}};
    for (int c = 0; c < 3; ++c)
        for (int k = 1; k < 64; ++k)
            scans.push_back({1, {c}, k, k, 0, 1});
    scans.push_back({3, {0, 1, 2}, 0, 0, 1, 0});
    for (int c = 0; c < 3; ++c)
        for (int k = 1; k < 64; ++k)
            scans.push_back({1, {c}, k, k, 1, 0});
    return scans;
}

struct RescanCase {
    const char* name;
    std::vector<JpegScan> scans; // none: the library's own progression
    bool arithmetic;
};

void PrintTo(const RescanCase& c, std::ostream* os)
{
    *os << c.name;
}

class RealPhotoRescanned : public ::testing::TestWithParam<RescanCase> {
protected:
    QTemporaryDir dir;
};

// The shared 64-megapixel photo at quality 5 (a real photo, as little data
// as a photo of its size holds), rewritten by the library with each script:
// every one loads and is drawn, in a process of its own.
TEST_P(RealPhotoRescanned, LoadsAndIsDrawn)
{
    const RescanCase& c = GetParam();
    std::ifstream in(kData / "legit-64mp-100-scans.jpg", std::ios::binary);
    const Bytes photo{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    JpegFixtureOptions options;
    options.scans = c.scans;
    options.progressive = c.scans.empty();
    options.arithmetic = c.arithmetic;
    const Bytes file = RescanJpegFixture(photo, options);
    const fs::path path = fs::path(dir.path().toStdString()) / "photo.jpg";
    Write(path, file);
    const Measured m = Probe(path);
    const JpegStreamWork work = ReadAheadJpegWork(file.data(), file.size());
    std::printf("%s (%zu bytes, %lld scans, %.0f ms of modelled scans for %.0f ms allowed): %s; %lld MiB for "
                "the picture, %.2f s of CPU\n",
                c.name, file.size(), work.scans, static_cast<double>(work.scanWork) / 1e6,
                static_cast<double>(JpegWorkAllowed(work.entropyBytes)) / 1e6, m.outcome.c_str(),
                m.addedBytes >> 20, m.cpuSeconds);
    EXPECT_EQ(m.outcome, "picture 160x120");
    EXPECT_LT(m.addedBytes, kPictureMemoryMeasured);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, RealPhotoRescanned,
    ::testing::Values(RescanCase{"LibrarysProgression", {}, false},
                      RescanCase{"LibrarysProgressionArithmetic", {}, true},
                      RescanCase{"AHundredScans", ScanPerCoefficientBit(45), false},
                      RescanCase{"AHundredScansArithmetic", ScanPerCoefficientBit(45), true},
                      RescanCase{"ThreeHundredAndEightyScans", EveryCoefficientOfEveryComponent(), false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The allowance, where it refuses -------------------------------------------------

// Empty DC scans over a 2048 x 2048 grey picture, 65536 blocks each: the
// allowance runs out at a known scan, and a file of that many scans is
// refused from its header, before any scan is decoded; one fewer is drawn.
class WorkAllowance : public ::testing::Test {
protected:
    static constexpr int kSide = 2048;
    static constexpr long long kBlocks = static_cast<long long>(kSide / 8) * (kSide / 8);

    static Bytes File(int scans) { return EmptyScans(kSide, kSide, 1, 1, scans); }

    // The file with a scan after the others that names a component the
    // frame does not have, which the library refuses when it reads it.
    static Bytes WithBrokenScanAfter(int scans)
    {
        Bytes file = File(scans);
        file.resize(file.size() - 2); // EOI
        file.insert(file.end(),
                    {0xFF, 0xDA, 0x00, 0x08, 0x01, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xD9});
        return file;
    }

    // The first number of scans whose work, with the drawing of every row of
    // the grey picture, passes the allowance of the file's data: a byte a scan.
    static int FirstScanPastTheAllowance()
    {
        JpegScanShape scan;
        scan.pass = JpegPass::DcFirst;
        scan.band = 1;
        scan.blocks = kBlocks;
        const auto drawing = static_cast<long long>(JpegDrawingWeight(true) * static_cast<double>(kBlocks));
        for (int scans = 1;; ++scans) {
            if (scans * JpegScanWork(scan) + drawing > JpegWorkAllowed(scans))
                return scans;
        }
    }
};

TEST_F(WorkAllowance, RefusesFromTheHeaderTheFirstScanPastIt)
{
    const int past = FirstScanPastTheAllowance();
    ASSERT_GT(past, 100) << "the allowance without data covers a hundred scans of this picture";
    const Bytes within = File(past - 1);
    const JpegStreamWork ahead = ReadAheadJpegWork(within.data(), within.size());
    EXPECT_EQ(ahead.scans, past - 1);
    EXPECT_EQ(ahead.entropyBytes, past - 1);
    EXPECT_EQ(CellOutcome(within), "picture 160x120");
    const Bytes beyond = File(past);
    EXPECT_THROW(ReadJpegHeader(beyond.data(), beyond.size()), EPictureTooCostly);
    EXPECT_EQ(CellOutcome(beyond), Refused("2048 × 2048", kCostlyText));
    // The broken scan is found where the allowance lets the decode run, and
    // never reached where it does not.
    EXPECT_EQ(CellOutcome(WithBrokenScanAfter(past - 2)), "EJPEG " + std::to_string(JERR_BAD_COMPONENT_ID));
    EXPECT_EQ(CellOutcome(WithBrokenScanAfter(past)), Refused("2048 × 2048", kCostlyText));
}

// Padding buys nothing: the same scans, refused alone, are refused with
// megabytes of comments, application segments or fill bytes besides, and the
// read-ahead finds the same data in them.
TEST(ReadAhead, PaddingBuysNothing)
{
    for (const HostilePadding padding : {HostilePadding::Comment, HostilePadding::Application,
                                         HostilePadding::Tables, HostilePadding::FillBytes}) {
        const Bytes plain = HostileJpeg(Shape(2880, kHuffman, HostilePass::AcRefine, 94));
        const Bytes padded = HostileJpeg(Shape(2880, kHuffman, HostilePass::AcRefine, 94, 0, padding));
        ASSERT_GT(padded.size(), plain.size() + (8u << 20) - 100);
        const JpegStreamWork a = ReadAheadJpegWork(plain.data(), plain.size());
        const JpegStreamWork b = ReadAheadJpegWork(padded.data(), padded.size());
        EXPECT_EQ(a.scans, b.scans);
        EXPECT_EQ(a.scanWork, b.scanWork);
        EXPECT_EQ(a.entropyBytes, b.entropyBytes);
        EXPECT_THROW(ReadJpegHeader(padded.data(), padded.size()), EPictureTooCostly);
    }
}

// Restart markers are counted as the decoder meets them, and their bytes buy
// nothing.
TEST(ReadAhead, RestartMarkersAreChargedAndBuyNothing)
{
    const Bytes plain = HostileJpeg(Shape(240, kArithmetic, HostilePass::DcFirst, 3));
    const Bytes restarts = HostileJpeg(Shape(240, kArithmetic, HostilePass::DcFirst, 3, 1));
    const JpegStreamWork a = ReadAheadJpegWork(plain.data(), plain.size());
    const JpegStreamWork b = ReadAheadJpegWork(restarts.data(), restarts.size());
    const long long blocks = 40LL * 30; // 320 x 240
    EXPECT_EQ(a.entropyBytes, 0);
    EXPECT_EQ(b.entropyBytes, 0);
    EXPECT_EQ(b.scanWork - a.scanWork,
              static_cast<long long>(3 * JpegRestartWeight(JpegCoding::Arithmetic) * (blocks - 1)));
}

// What the old limit of 500 scans could not tell apart: the same picture
// with the same 500 scans loads when its scans carry a photograph's data,
// and is refused when they are empty.
TEST(ScanWork, TellsRealScansFromEmptyOnes)
{
    const Bytes real = GreyScans(3000, 3000, 500);
    const Bytes empty = EmptyScans(3000, 3000, 1, 1, 500);
    EXPECT_EQ(CellOutcome(real), "picture 160x120");
    EXPECT_EQ(CellOutcome(empty), Refused("3000 × 3000", kCostlyText));
}

} // namespace
