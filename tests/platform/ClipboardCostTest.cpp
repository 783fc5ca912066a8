// What a hostile clipboard may cost: PNG data that claims a huge picture, or
// a file list of a hundred thousand entries, each pasted in a process of its
// own, settles within the picture memory, and a picture at the limits still
// comes in.
#include "ChildProbe.h"
#include "PngFixtures.h"
#include "codecs/PictureLimits.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

class ClipboardCost : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) const
    {
        std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    static ProbeRun Paste(const char* kind, const std::string& file)
    {
        ProbeRun run = RunProbe({CLIPBOARD_PROBE, kind, file});
        std::printf("%s: %s; peak %lld MiB, %lld MiB of it for the paste, %.2f s of CPU\n", file.c_str(),
                    run.outcome.c_str(), run.peakBytes >> 20, run.addedBytes >> 20, run.cpuSeconds);
        return run;
    }
    QTemporaryDir dir;
};

TEST_F(ClipboardCost, PngDataSettlesWithinThePictureMemory)
{
    const struct {
        const char* name;
        unsigned width, height;
        long long rows;      // of zeros in the data; all of them when negative
        std::string outcome; // or how it begins
    } cases[] = {
        // A few hundred kilobytes that claim 400 megapixels: refused from the header.
        {"claims-20000x20000.png", 20000, 20000, 5000,
         "refused: 画像 20000 × 20000 ピクセルは大きすぎて読み込めません"},
        // Every pixel of a picture at the limits, from a few hundred kilobytes.
        {"zeros-12000x10000.png", 12000, 10000, -1, "picture 160x120"},
        {"zeros-32768x3662.png", 32768, 3662, -1, "picture 160x120"},
        // Past the limits by a row or a column.
        {"claims-12000x10001.png", 12000, 10001, 10,
         "refused: 画像 12000 × 10001 ピクセルは大きすぎて読み込めません"},
        {"claims-32769x16.png", 32769, 16, 16, "refused: 画像 32769 × 16 ピクセルは大きすぎて読み込めません"},
        // A picture whose data ends long before its rows do.
        {"cut-12000x10000.png", 12000, 10000, 100, "refused: PNG イメージが不正です ("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProbeRun run = Paste("png", Write(c.name, PngOfZeros(c.width, c.height, c.rows)));
        EXPECT_EQ(run.outcome.substr(0, c.outcome.size()), c.outcome);
        EXPECT_LT(run.addedBytes, kPictureMemoryMeasured);
    }
}

TEST_F(ClipboardCost, AHugeFileListGivesItsFirstFileOnly)
{
    std::string list = "# copied\r\n";
    for (int i = 0; i < 100000; ++i)
        list += "file:///home/someone/Pictures/holiday/a%20rather%20long%20folder%20name/photo-" +
                std::to_string(i) + ".jpg\r\n";
    const ProbeRun run = Paste("files", Write("list.txt", {list.begin(), list.end()}));
    EXPECT_EQ(run.outcome, "file /home/someone/Pictures/holiday/a rather long folder name/photo-0.jpg of 1");
    EXPECT_LT(run.addedBytes, kPictureMemoryMeasured);
}

} // namespace
