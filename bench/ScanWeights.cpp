// What a block costs the JPEG library in each kind of scan, measured on this
// machine, next to the weight the cost model gives it (JpegWork.cpp): the
// weights must stay at or above what is measured here, or the model lets a
// file buy more work than it pays for.
//
//   mosaica_scan_weights [FILE...]
//
// Each kind is measured on files made to cost the most per block (see
// HostileJpeg.h): the same picture with few and with many scans of the kind,
// decoded by the library straight (no model, no limits); a block's cost is the
// difference in CPU time over the difference in blocks. Takes about a minute.
// Given files, it prints instead what the model makes of each, next to what
// its scans cost. Not part of the tests: timings belong to the machine, not to
// the program.
#include "HostileJpeg.h"
#include "JpegFixtures.h"
#include "codecs/JpegCodec.h"
#include "codecs/JpegWork.h"
#include "codecs/PictureLimits.h"

#include <QImage>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

using Bytes = std::vector<unsigned char>;

// The library's state for one timed decode; plain C data, so that the error
// exit may jump over the frames that hold it.
struct Timed {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    std::jmp_buf jump;
};

} // namespace

extern "C" {
static void ScanWeightsErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<Timed*>(cinfo)->jump, 1);
}
static void ScanWeightsSilence(j_common_ptr) {}
}

namespace {

double CpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Decodes a stream: its scans, and with `draw` every row, grey through the
// 236 levels the program draws it with. Returns false when the library gave up.
bool Decode(Timed* t, const unsigned char* data, std::size_t size, bool draw)
{
    if (setjmp(t->jump))
        return false;
    j_decompress_ptr cinfo = &t->cinfo;
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    cinfo->dct_method = JDCT_FLOAT;
    cinfo->do_block_smoothing = TRUE;
    if (cinfo->jpeg_color_space == JCS_GRAYSCALE) {
        cinfo->quantize_colors = TRUE;
        cinfo->desired_number_of_colors = 236;
    }
    // Only the scans: buffered-image mode absorbs the whole stream.
    cinfo->buffered_image = draw ? FALSE : TRUE;
    jpeg_start_decompress(cinfo);
    if (draw) {
        JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                     cinfo->output_width * cinfo->output_components, 1);
        while (cinfo->output_scanline < cinfo->output_height)
            jpeg_read_scanlines(cinfo, row, 1);
    } else {
        while (jpeg_consume_input(cinfo) != JPEG_REACHED_EOI) {
        }
    }
    jpeg_abort_decompress(cinfo);
    return true;
}

// The least CPU time of a few decodes of a stream, in seconds.
double Seconds(const Bytes& file, bool draw = false)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        Timed t{};
        t.cinfo.err = jpeg_std_error(&t.err);
        t.err.error_exit = ScanWeightsErrorExit;
        t.err.output_message = ScanWeightsSilence;
        jpeg_create_decompress(&t.cinfo);
        const double start = CpuSeconds();
        const bool ok = Decode(&t, file.data(), file.size(), draw);
        const double spent = CpuSeconds() - start;
        jpeg_destroy_decompress(&t.cinfo);
        if (!ok) {
            std::printf("(the library refused a file)\n");
            return 0;
        }
        best = std::min(best, spent);
    }
    return best;
}

// The least CPU time of a few whole decodes by the program's codec.
double CodecSeconds(const Bytes& file)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const double start = CpuSeconds();
        const QImage picture = DecodeJpeg(file.data(), file.size());
        best = std::min(best, CpuSeconds() - start);
        if (picture.isNull())
            return 0;
    }
    return best;
}

constexpr int kSide = 4096;
constexpr long long kBlocks = static_cast<long long>(kSide / 8) * (kSide / 8);

HostileJpegLayout Layout(HostileCoding coding, HostilePass pass, int band, int scans, unsigned interval)
{
    HostileJpegLayout layout;
    layout.width = kSide;
    layout.height = kSide;
    layout.coding = coding;
    layout.pass = pass;
    layout.band = band;
    layout.scans = scans;
    layout.restartInterval = interval;
    return layout;
}

// Nanoseconds a block of one more scan of this kind costs.
double NanosecondsPerBlock(HostileCoding coding, HostilePass pass, int band, unsigned interval)
{
    const int few = 2;
    const int many = coding == HostileCoding::Arithmetic || interval > 0 ? 6 : 12;
    const double t0 = Seconds(HostileJpeg(Layout(coding, pass, band, few, interval)));
    const double t1 = Seconds(HostileJpeg(Layout(coding, pass, band, many, interval)));
    return (t1 - t0) * 1e9 / (static_cast<double>(many - few) * static_cast<double>(kBlocks));
}

const char* PassName(HostilePass pass)
{
    switch (pass) {
    case HostilePass::Sequential:
        return "sequential";
    case HostilePass::DcFirst:
        return "DC first";
    case HostilePass::DcRefine:
        return "DC refinement";
    case HostilePass::AcFirst:
        return "AC first";
    case HostilePass::AcRefine:
        return "AC refinement";
    }
    return "";
}

JpegPass ModelPass(HostilePass pass)
{
    return static_cast<JpegPass>(static_cast<int>(pass));
}

// Nanoseconds that drawing costs a block: a whole decode less its scans. Of
// a progressive file: a single-scan file's scans alone, taken into the
// library's coefficient buffer, cost more than its whole decode row by row.
double DrawingNanosecondsPerBlock(JpegColours colours, bool progressive)
{
    const int side = 2048;
    JpegFixtureOptions options;
    options.colours = colours;
    options.progressive = progressive;
    options.sampling[0] = {1, 1};
    const int channels = JpegSamplesPerPixel(colours);
    const Bytes file = EncodeJpegFixture(PhotoSamples(side, side, channels), side, side, options);
    const double scans = Seconds(file);
    // A grey picture is dithered by the program's own GreyDither, not the
    // library's quantizer: its whole decode is the codec's.
    const double whole = colours == JpegColours::Grey ? CodecSeconds(file) : Seconds(file, true);
    const long long perComponent = static_cast<long long>(side / 8) * (side / 8);
    const auto blocks = static_cast<double>(perComponent * (colours == JpegColours::Grey ? 1 : 3));
    return (whole - scans) * 1e9 / blocks;
}

void Row(const std::string& kind, double measured, double weight)
{
    std::printf("%-44s %10.2f %10.2f%s\n", kind.c_str(), measured, weight,
                measured > weight ? "   <- above its weight" : "");
}

} // namespace

// For each file named: what the read-ahead finds in it and what the model
// makes of it, next to what its scans cost the library.
void Files(int count, char** names)
{
    std::printf("%-40s %6s %12s %12s %12s %10s\n", "file", "scans", "entropy B", "model ms", "allowed ms",
                "scans ms");
    for (int i = 0; i < count; ++i) {
        std::FILE* f = std::fopen(names[i], "rb");
        if (f == nullptr)
            continue;
        Bytes file;
        unsigned char buffer[1 << 16];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
            file.insert(file.end(), buffer, buffer + n);
        std::fclose(f);
        const JpegStreamWork work = ReadAheadJpegWork(file.data(), file.size());
        const std::string name = names[i];
        std::printf("%-40s %6lld %12lld %12.1f %12.1f %10.1f\n",
                    name.substr(name.size() > 40 ? name.size() - 40 : 0).c_str(), work.scans,
                    work.entropyBytes, static_cast<double>(work.scanWork) / 1e6,
                    static_cast<double>(JpegWorkAllowed(work.entropyBytes)) / 1e6, Seconds(file) * 1e3);
    }
}

int main(int argc, char** argv)
{
    if (argc > 1) {
        Files(argc - 1, argv + 1);
        return 0;
    }
    std::printf("%-44s %10s %10s\n", "kind of scan (per block)", "measured", "weight");
    for (const HostileCoding coding : {HostileCoding::Huffman, HostileCoding::Arithmetic}) {
        const JpegCoding model =
            coding == HostileCoding::Huffman ? JpegCoding::Huffman : JpegCoding::Arithmetic;
        const std::string name = coding == HostileCoding::Huffman ? "Huffman " : "arithmetic ";
        for (const HostilePass pass : {HostilePass::Sequential, HostilePass::DcFirst, HostilePass::DcRefine,
                                       HostilePass::AcFirst, HostilePass::AcRefine}) {
            const JpegBlockWeight w = JpegScanWeight(model, ModelPass(pass));
            const bool banded = pass == HostilePass::AcFirst || pass == HostilePass::AcRefine;
            if (!banded) {
                Row(name + PassName(pass), NanosecondsPerBlock(coding, pass, 63, 0), w.perBlock);
                continue;
            }
            for (const int band : {1, 63}) {
                Row(name + PassName(pass) + ", band of " + std::to_string(band),
                    NanosecondsPerBlock(coding, pass, band, 0), w.perBlock + w.perCoefficient * band);
            }
        }
        // A restart marker after every block: what the restart adds.
        const double plain = NanosecondsPerBlock(coding, HostilePass::DcFirst, 1, 0);
        const double restarts = NanosecondsPerBlock(coding, HostilePass::DcFirst, 1, 1);
        Row(name + "DC first, restart after every block", restarts,
            JpegScanWeight(model, JpegPass::DcFirst).perBlock + JpegRestartWeight(model));
        Row(name + "restart marker", restarts - plain, JpegRestartWeight(model));
    }
    Row("drawing, colour (progressive, smoothed)", DrawingNanosecondsPerBlock(JpegColours::Rgb, true),
        JpegDrawingWeight(false));
    Row("drawing, grey through 236 levels", DrawingNanosecondsPerBlock(JpegColours::Grey, false),
        JpegDrawingWeight(true));
    return 0;
}
