// What a picture may cost: the memory and work of reading and first drawing
// a file stay in proportion to what the file holds. Hostile files (a few
// kilobytes claiming a picture of a hundred megapixels, with hundreds of empty
// scans or runs that fill it) are refused or drawn within the bounds, each
// measured in a process of its own; real photographs with many scans still
// load; the rules refuse exactly where their numbers say.
#include "EmptyScansJpeg.h"
#include "JpegFixtures.h"
#include "codecs/JpegCodec.h"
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
#include <ostream>
#include <string>
#include <vector>

#include <jerror.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A photograph's worth of detail: smooth shading with grain, so that every
// block carries data as in a real photo, in samples of `channels` bytes.
Bytes PhotoSamples(int width, int height, int channels)
{
    Bytes samples(static_cast<std::size_t>(width) * height * channels);
    std::uint32_t state = 12345;
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                state = state * 1664525u + 1013904223u;
                const int shade = ((x * (c + 1) / 7 + y * (3 - c) / 11) & 0xFF);
                const int grain = static_cast<int>(state >> 28) - 8;
                samples[i++] = static_cast<unsigned char>(std::clamp(shade / 2 + 64 + grain, 0, 255));
            }
        }
    }
    return samples;
}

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

struct Measured {
    std::string outcome;      // as picture_probe prints it
    long long peakBytes = 0;  // the process's peak resident memory
    long long addedBytes = 0; // of that, what came after the process had started
    double cpuSeconds = 0;
};

// Runs picture_probe on a file: the file loaded into a picture and drawn at
// the cell's size, nothing else in the process.
Measured Probe(const fs::path& file)
{
    int out[2];
    if (::pipe(out) != 0)
        return {"pipe failed"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(PICTURE_PROBE, PICTURE_PROBE, file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string printed;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Measured m;
    const std::size_t end = printed.find('\n');
    m.outcome = printed.substr(0, end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || end == std::string::npos)
        m.outcome = "probe failed (" + std::to_string(status) + "): " + printed;
    m.peakBytes = static_cast<long long>(usage.ru_maxrss) * 1024;
    if (end != std::string::npos)
        m.addedBytes = m.peakBytes - std::stoll(printed.substr(end + 1)) * 1024;
    m.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return m;
}

// The picture memory as a process measures it: under AddressSanitizer every
// byte the program holds has an eighth of a byte of shadow besides.
#if defined(__SANITIZE_ADDRESS__)
constexpr long long kPictureMemoryMeasured = kMaxPictureMemory + kMaxPictureMemory / 8;
#else
constexpr long long kPictureMemoryMeasured = kMaxPictureMemory;
#endif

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
        // The most the rules let a file take: 500 KB pay for the blocks of an
        // 8000 x 7900 CMYK picture, whose coefficients (506 MB) just fit in
        // the picture memory, and empty scans run until the work budget.
        FileCase{"TheMostMemoryAndWorkTheRulesAllow", "most-the-rules-allow.jpg",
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
// A file of this many bytes pays for 1536 x 1024 blocks of a grey picture.
constexpr long long kBytesForGrey1536x1024Blocks =
    (1536LL * 1024 - kJpegBlocksWithoutData) / kJpegBlocksPerByte;
static_assert(kBytesForGrey1536x1024Blocks * kJpegBlocksPerByte == 1536LL * 1024 - kJpegBlocksWithoutData);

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
        HeaderCase{"BlocksTheFilePaysFor", Layout(12288, 8192, 1, true, kBytesForGrey1536x1024Blocks),
                   "accepted"},
        HeaderCase{"ARowOfBlocksMoreThanTheFilePaysFor",
                   Layout(12288, 8200, 1, true, kBytesForGrey1536x1024Blocks),
                   Refused("12288 × 8200", kCostlyText)},
        HeaderCase{"SequentialFileKeepsNoCoefficients", Layout(10954, 10954, 4, false, 0), "accepted"}),
    [](const auto& info) { return std::string(info.param.name); });

// Empty scans over a 2048 x 2048 grey picture, 65536 blocks each: the work
// budget runs out at a known scan, which is refused as soon as its header is
// read, before its data or anything after it.
class WorkBudget : public ::testing::Test {
protected:
    static constexpr int kSide = 2048;
    static constexpr long long kBlocksPerScan = static_cast<long long>(kSide / 8) * (kSide / 8);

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

    // The first number of scans whose work passes the budget of its file.
    static int FirstScanPastTheBudget()
    {
        for (int scans = 1;; ++scans) {
            if (scans * (kBlocksPerScan + kJpegWorkPerScan) >
                JpegWorkAllowed(static_cast<long long>(File(scans).size())))
                return scans;
        }
    }
};

TEST_F(WorkBudget, RefusesTheFirstScanPastIt)
{
    const int past = FirstScanPastTheBudget();
    ASSERT_GT(past, 900) << "the base budget covers a few hundred scans of this picture";
    EXPECT_EQ(CellOutcome(File(past - 1)), "picture 160x120");
    EXPECT_EQ(CellOutcome(File(past)), Refused("2048 × 2048", kCostlyText));
    // The broken scan is found where the budget still allows reading it, and
    // never reached where the budget has run out before it.
    EXPECT_EQ(CellOutcome(WithBrokenScanAfter(past - 1)), "EJPEG " + std::to_string(JERR_BAD_COMPONENT_ID));
    EXPECT_EQ(CellOutcome(WithBrokenScanAfter(past)), Refused("2048 × 2048", kCostlyText));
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
