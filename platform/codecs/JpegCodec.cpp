#include "codecs/JpegCodec.h"

#include "codecs/ExifOrientation.h"
#include "codecs/GreyDither.h"
#include "codecs/JpegWork.h"
#include "codecs/Orientation.h"
#include "codecs/PictureLimits.h"
#include "codecs/Stretch.h"
#include "rtl/Exceptions.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs size_t and FILE declared before it
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

// jpeg_mem_src takes the stream's size as unsigned long.
static_assert(sizeof(unsigned long) >= sizeof(std::size_t));

// libjpeg reports a fatal error by calling error_exit, which must not return.
// Ours longjmps back to the setjmp of the step that called the library. Every
// frame that jump can cross (the step, the library, our callbacks) holds only
// plain C data, so no destructor is ever skipped; the step then returns false
// with the library's message code recorded, and its C++ caller destroys the
// libjpeg object and throws.

namespace {

// The error manager handed to libjpeg, with room for where to jump to and
// the code of the fatal error. The library sees only `mgr`, which must stay
// the first member so that cinfo->err leads back to the whole struct.
struct ErrorState {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    int code;
};

// The progress monitor handed to libjpeg, with what the read-ahead found and
// the decode's allowance. The library sees only `mgr`, the first member, as
// with ErrorState.
struct WorkMeter {
    jpeg_progress_mgr mgr;
    long long allowed;    // nanoseconds of modelled work, JpegWorkAllowed of the file
    long long spent;      // the work charged so far
    long long scansAhead; // scans the read-ahead found and charged
    int scansCharged;     // the last scan the decoder started that was looked at
    long long cpuStart;   // the thread's CPU time when the decode began, in ns
    int callsUnclocked;   // calls since the clock was last read
};

// The message code that error_exit carries when the work meter stops a
// decode: outside the library's own codes, which are all positive.
constexpr int kWorkRefused = -1;

// The thread's CPU time in nanoseconds.
long long ThreadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The progress monitor is called before each row of blocks a scan absorbs and
// each row of samples handed out; the clock is read at every so many calls,
// so that reading it costs nothing next to the decode (a call's work is a few
// milliseconds at most).
constexpr int kCallsPerClockReading = 16;

// Blocks the decoder keeps for a component, padded to whole MCUs as the
// library pads its coefficient buffer, and visits in a scan of it.
long long ComponentBlocks(const jpeg_component_info& component)
{
    const auto roundUp = [](long long n, long long m) { return (n + m - 1) / m * m; };
    return roundUp(component.width_in_blocks, component.h_samp_factor) *
           roundUp(component.height_in_blocks, component.v_samp_factor);
}

// The shape of the scan whose header the decoder has just read.
JpegScanShape ShapeOfScan(const jpeg_decompress_struct& info)
{
    JpegScanShape scan;
    scan.coding = info.arith_code ? JpegCoding::Arithmetic : JpegCoding::Huffman;
    long long mcus = 0;
    if (info.comps_in_scan == 1) {
        const jpeg_component_info& c = *info.cur_comp_info[0];
        scan.blocks = mcus = static_cast<long long>(c.width_in_blocks) * c.height_in_blocks;
    } else {
        mcus = static_cast<long long>(info.MCUs_per_row) * info.MCU_rows_in_scan;
        scan.blocks = mcus * info.blocks_in_MCU;
    }
    const long long interval = info.restart_interval;
    scan.restarts = interval > 0 && mcus > 0 ? (mcus - 1) / interval : 0;
    if (!info.progressive_mode) {
        scan.pass = JpegPass::Sequential;
        scan.band = 64;
    } else if (info.Ss == 0) {
        scan.pass = info.Ah != 0 ? JpegPass::DcRefine : JpegPass::DcFirst;
        scan.band = 1;
    } else {
        scan.pass = info.Ah != 0 ? JpegPass::AcRefine : JpegPass::AcFirst;
        scan.band = std::clamp(std::min(info.Se, 63) - info.Ss + 1, 1, 63);
    }
    return scan;
}

} // namespace

// Callbacks handed to the C library, hence C language linkage. They hold only
// plain C data: a longjmp out of error_exit passes through them.
extern "C" {

static void JpegCodecErrorExit(j_common_ptr cinfo)
{
    auto* state = reinterpret_cast<ErrorState*>(cinfo->err);
    state->code = cinfo->err->msg_code;
    std::longjmp(state->jump, 1);
}

// Warnings and trace messages are not shown to anyone: the library keeps
// counting warnings in num_warnings, but never formats or prints them.
static void JpegCodecDropMessage(j_common_ptr) {}

// Holds the decode to what the read-ahead charged for it, and to the ceiling
// of CPU time. A scan the read-ahead did not see (it stops where the stream
// stops making sense to it) is charged as soon as its header has been read,
// before any of its data is decoded.
static void JpegCodecMeterWork(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor)
        return;
    auto* meter = reinterpret_cast<WorkMeter*>(cinfo->progress);
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number != meter->scansCharged) {
        meter->scansCharged = dinfo->input_scan_number;
        if (meter->scansCharged > meter->scansAhead) {
            meter->spent += JpegScanWork(ShapeOfScan(*dinfo));
            if (meter->spent > meter->allowed) {
                cinfo->err->msg_code = kWorkRefused;
                (*cinfo->err->error_exit)(cinfo);
            }
        }
    }
    if (++meter->callsUnclocked < kCallsPerClockReading)
        return;
    meter->callsUnclocked = 0;
    if (ThreadCpuNanoseconds() - meter->cpuStart > kJpegDecodeCpuCeilingNanoseconds) {
        cinfo->err->msg_code = kWorkRefused;
        (*cinfo->err->error_exit)(cinfo);
    }
}

} // extern "C"

namespace {

void InstallErrorManager(jpeg_common_struct& cinfo, ErrorState& error)
{
    cinfo.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = JpegCodecErrorExit;
    error.mgr.output_message = JpegCodecDropMessage;
}

// Throws what a fatal library error stands for.
[[noreturn]] void ThrowLibraryError(int code)
{
    if (code == JERR_OUT_OF_MEMORY || code == JERR_NO_BACKING_STORE)
        throw EOutOfMemory();
    throw EJPEG(code);
}

// ---- Decoding -------------------------------------------------------------

// Everything the library touches while decoding: plain C data only.
struct DecodeState {
    jpeg_decompress_struct cinfo; // first member: the marker processor finds the rest through it
    ErrorState error;
    WorkMeter meter;
    std::size_t streamBytes;
    // The body of the stream's first EXIF segment, where the stream in memory
    // holds it (cut short where the stream is); null when there is none.
    const unsigned char* exif;
    std::size_t exifSize;
};

} // namespace

extern "C" {

// Takes the next byte of the stream, or -1 when the source suspends (which
// the memory source never does).
static int JpegCodecNextByte(j_decompress_ptr cinfo)
{
    jpeg_source_mgr* src = cinfo->src;
    if (src->bytes_in_buffer == 0 && !(*src->fill_input_buffer)(cinfo))
        return -1;
    --src->bytes_in_buffer;
    return *src->next_input_byte++;
}

// Reads an APP1 segment as the library skips it, noting where the first one
// that holds an EXIF block lies. Nothing is copied: the stream is in memory
// for the whole decode, so a file of many segments costs no memory.
static boolean JpegCodecNoteExif(j_decompress_ptr cinfo)
{
    const int high = JpegCodecNextByte(cinfo);
    const int low = high < 0 ? -1 : JpegCodecNextByte(cinfo);
    if (low < 0)
        return FALSE;
    const long length = ((high << 8) | low) - 2; // the length counts its own two bytes
    if (length <= 0)
        return TRUE;
    jpeg_source_mgr* src = cinfo->src;
    auto* state = reinterpret_cast<DecodeState*>(cinfo);
    static const unsigned char kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (state->exif == nullptr && src->bytes_in_buffer >= sizeof kExif &&
        std::memcmp(src->next_input_byte, kExif, sizeof kExif) == 0) {
        state->exif = src->next_input_byte;
        state->exifSize = std::min(static_cast<std::size_t>(length), src->bytes_in_buffer);
    }
    (*src->skip_input_data)(cinfo, length);
    return TRUE;
}

} // extern "C"

namespace {

// Records a failure that the library reports by a return value rather than by
// error_exit. Only suspension is reported that way, and neither the memory
// source nor the buffer destination ever suspends.
bool Suspended(ErrorState& error)
{
    error.code = JERR_CANT_SUSPEND;
    return false;
}

// Creates the decompressor on a stream in memory, with the memory and work
// its size allows, and reads the header, up to the first scan. The memory
// source is the library's own: a stream that ends early reads on as an EOI
// marker, with a warning.
bool OpenStream(DecodeState* s, const unsigned char* data, std::size_t size)
{
    if (setjmp(s->error.jump))
        return false;
    InstallErrorManager(*reinterpret_cast<j_common_ptr>(&s->cinfo), s->error);
    jpeg_create_decompress(&s->cinfo);
    s->streamBytes = size;
    s->cinfo.mem->max_memory_to_use = static_cast<long>(JpegLibraryMemory(static_cast<long long>(size)));
    s->meter.mgr.progress_monitor = JpegCodecMeterWork;
    s->meter.cpuStart = ThreadCpuNanoseconds();
    s->cinfo.progress = &s->meter.mgr;
    jpeg_set_marker_processor(&s->cinfo, JPEG_APP0 + 1, JpegCodecNoteExif);
    jpeg_mem_src(&s->cinfo, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&s->cinfo, TRUE) != JPEG_HEADER_OK)
        return Suspended(s->error);
    return true;
}

// Starts decompression. For a progressive or multi-scan file this absorbs the
// whole stream, which is where the work budget mostly applies.
bool StartDecompress(DecodeState* s)
{
    if (setjmp(s->error.jump))
        return false;
    if (!jpeg_start_decompress(&s->cinfo))
        return Suspended(s->error);
    return true;
}

// Rounded a * b / 255 for a, b in 0..255.
inline unsigned Mul255(unsigned a, unsigned b)
{
    const unsigned t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// What the samples of a decoded row are. Plain C data.
struct SampleFormat {
    J_COLOR_SPACE space;
    bool invertedInk; // CMYK inks held inverted (255 = no ink), as Adobe writes them
};

SampleFormat FormatOf(const jpeg_decompress_struct& info)
{
    return {info.out_color_space, info.saw_Adobe_marker != FALSE};
}

// Where converted pixels go: pixel i at first + i * step bytes, 4 bytes each.
struct PixelRun {
    unsigned char* first;
    std::ptrdiff_t step;
};

// Converts decoded pixels to 0xffRRGGBB: pixel x of the run takes the pixel in
// column column(x) of the decoded row.
template <class Column>
void ConvertPixels(const JSAMPLE* in, PixelRun run, JDIMENSION count, const SampleFormat& format,
                   Column column)
{
    unsigned char* const first = run.first;
    const std::ptrdiff_t step = run.step;
    const auto out = [first, step](JDIMENSION x) -> unsigned& {
        return *reinterpret_cast<unsigned*>(first + static_cast<std::ptrdiff_t>(x) * step);
    };
    switch (format.space) {
    case JCS_GRAYSCALE:
        for (JDIMENSION x = 0; x < count; ++x) {
            const JSAMPLE v = in[column(x)];
            out(x) = qRgb(v, v, v);
        }
        break;
    case JCS_CMYK: {
        // Each channel of light is what its ink and the black ink leave of it.
        // Adobe files hold the inks inverted (255 is no ink), so there the
        // stored values already are the light left by each ink.
        const unsigned flip = format.invertedInk ? 0 : 255;
        for (JDIMENSION x = 0; x < count; ++x) {
            const JSAMPLE* p = in + 4 * static_cast<std::size_t>(column(x));
            const unsigned c = p[0] ^ flip;
            const unsigned m = p[1] ^ flip;
            const unsigned y = p[2] ^ flip;
            const unsigned k = p[3] ^ flip;
            out(x) = qRgb(static_cast<int>(Mul255(c, k)), static_cast<int>(Mul255(m, k)),
                          static_cast<int>(Mul255(y, k)));
        }
        break;
    }
    default: // JCS_RGB
        for (JDIMENSION x = 0; x < count; ++x) {
            const JSAMPLE* p = in + 3 * static_cast<std::size_t>(column(x));
            out(x) = qRgb(p[0], p[1], p[2]);
        }
        break;
    }
}

// The turn the stream's EXIF block asks for; none without one.
Orientation OrientationOf(const DecodeState& s)
{
    return s.exif == nullptr ? Orientation{} : OrientationFromExif(ReadExifOrientation(s.exif, s.exifSize));
}

// Where the stored picture's rows land in a picture held upright: the pixels
// of a stored row are a row of the upright picture, or a column where the
// turn swaps the axes. Plain C data.
struct Placement {
    unsigned char* bits;
    std::ptrdiff_t lineStep;    // bytes from the place of one stored row to the next
    std::ptrdiff_t elementStep; // bytes from the place of one stored pixel to the next in its row
    bool flipsColumns;
    bool flipsRows;
};

// For a picture of 4-byte pixels, rows `stride` bytes apart.
Placement UprightPlacement(const Orientation& turn, unsigned char* bits, std::size_t stride)
{
    const auto row = static_cast<std::ptrdiff_t>(stride);
    return {bits, turn.swapsAxes ? 4 : row, turn.swapsAxes ? row : 4, turn.flipsColumns, turn.flipsRows};
}

// Where stored row y (of `width` pixels, one of `height` rows) goes.
PixelRun RunOfRow(const Placement& at, JDIMENSION y, JDIMENSION width, JDIMENSION height)
{
    const auto line = static_cast<std::ptrdiff_t>(at.flipsRows ? height - 1 - y : y);
    const auto last = static_cast<std::ptrdiff_t>(width) - 1;
    unsigned char* first = at.bits + line * at.lineStep + (at.flipsColumns ? last * at.elementStep : 0);
    return {first, at.flipsColumns ? -at.elementStep : at.elementStep};
}

// Reads every row to its place in the upright picture, each through the
// grey dithering where there is one, and finishes decompression.
bool ReadRows(DecodeState* s, const Placement* at, GreyDither* dither)
{
    if (setjmp(s->error.jump))
        return false;
    j_decompress_ptr cinfo = &s->cinfo;
    JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                 cinfo->output_width * cinfo->output_components, 1);
    const SampleFormat format = FormatOf(*cinfo);
    while (cinfo->output_scanline < cinfo->output_height) {
        const PixelRun run = RunOfRow(*at, cinfo->output_scanline, cinfo->output_width, cinfo->output_height);
        if (jpeg_read_scanlines(cinfo, row, 1) != 1)
            return Suspended(s->error);
        if (dither != nullptr)
            dither->Row(row[0]);
        ConvertPixels(row[0], run, cinfo->output_width, format, [](JDIMENSION x) { return x; });
    }
    if (!jpeg_finish_decompress(cinfo))
        return Suspended(s->error);
    return true;
}

// Asks the library for the output that DecodeJpeg promises.
void SetUpOutput(jpeg_decompress_struct& info)
{
    info.dct_method = JDCT_FLOAT;
    info.do_block_smoothing = TRUE;
    switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
        // Dithered to GreyDither's levels as the rows come.
        info.out_color_space = JCS_GRAYSCALE;
        break;
    case JCS_CMYK:
    case JCS_YCCK:
        info.out_color_space = JCS_CMYK;
        break;
    default:
        // YCbCr and RGB; anything else the library refuses to convert.
        info.out_color_space = JCS_RGB;
        break;
    }
}

// The dithering a picture's rows go through: a grey picture's, none for
// colour.
std::unique_ptr<GreyDither> DitherFor(const jpeg_decompress_struct& info)
{
    if (info.out_color_space != JCS_GRAYSCALE)
        return nullptr;
    return std::make_unique<GreyDither>(info.output_width);
}

// Which source rows and columns a rendition takes, and where they go. The
// rendition is made of lines: its rows, or its columns where the picture's
// turn swaps the axes. Line i takes source row rows[i], and its pixel j the
// source column columns[j]; the pixel lands at bits + i * lineStep + j *
// elementStep. The rows the lines take never go back up when the lines are
// taken in order (or, with `backwards`, from the last line to the first).
// Plain C data, for ReadSampledRows.
struct SamplePlan {
    const int* rows;
    int lines;
    bool backwards;
    const int* columns;
    int elements;
    unsigned char* bits;
    std::ptrdiff_t lineStep;
    std::ptrdiff_t elementStep;
};

// Brings the decompressor forward to source row `target`, reading (into
// `discard`) the rest of the current row group and skipping from there.
// The library's upsampler hands out a row group (max_v_samp_factor rows) at
// a time, and a skip that starts inside one leaves the rest of that group
// waiting in it: unless the upsampler works with context rows (as the smooth
// 2:1 ones do on pictures wider than two pixels), those stale rows would come
// out in place of the target's, e.g. for 4:1:0 files, components at a third
// or a quarter of the height, or all components at the same factor of 2.
// From a group's boundary, jpeg_skip_scanlines gives every later row exactly
// as a decode of every row does, block smoothing and smooth upsampling
// included. Where the rows are dithered (grey pictures), every row is read
// and dithered instead: the dithering carries each row's rounding into the
// next, so a row comes out as in a decode of every row only when every row
// before it went through it.
bool MoveToRow(j_decompress_ptr cinfo, JDIMENSION target, JSAMPARRAY discard, GreyDither* dither)
{
    const auto group = static_cast<JDIMENSION>(cinfo->max_v_samp_factor);
    while (cinfo->output_scanline < target && (dither != nullptr || cinfo->output_scanline % group != 0)) {
        if (jpeg_read_scanlines(cinfo, discard, 1) != 1)
            return false;
        if (dither != nullptr)
            dither->Row(discard[0]);
    }
    if (cinfo->output_scanline < target)
        jpeg_skip_scanlines(cinfo, target - cinfo->output_scanline);
    return cinfo->output_scanline == target;
}

// Reads the rows the plan samples to their places, then on to the last row
// of the stream, which it reads as DecodeJpeg does, and finishes
// decompression. Lines that take the same source row are converted from the
// one reading of it. Where there is a dithering, every row up to the last
// one sampled goes through it; the rows after are only read.
bool ReadSampledRows(DecodeState* s, const SamplePlan* plan, GreyDither* dither)
{
    if (setjmp(s->error.jump))
        return false;
    j_decompress_ptr cinfo = &s->cinfo;
    JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                 cinfo->output_width * cinfo->output_components, 1);
    const SampleFormat format = FormatOf(*cinfo);
    const int* columns = plan->columns;
    long held = -1; // the source row in `row`
    for (int k = 0; k < plan->lines; ++k) {
        const int line = plan->backwards ? plan->lines - 1 - k : k;
        const int source = plan->rows[line];
        if (source != held) {
            if (!MoveToRow(cinfo, static_cast<JDIMENSION>(source), row, dither))
                return Suspended(s->error);
            if (jpeg_read_scanlines(cinfo, row, 1) != 1)
                return Suspended(s->error);
            if (dither != nullptr)
                dither->Row(row[0]);
            held = source;
        }
        const PixelRun run{plan->bits + line * plan->lineStep, plan->elementStep};
        ConvertPixels(row[0], run, static_cast<JDIMENSION>(plan->elements), format,
                      [columns](JDIMENSION x) { return columns[x]; });
    }
    // Skipping to the very bottom would let the library take the rest of the
    // stream as read; reading the last row goes through all of it, so that
    // damage past the sampled rows counts as it does in a whole decode.
    if (cinfo->output_scanline < cinfo->output_height) {
        if (!MoveToRow(cinfo, cinfo->output_height - 1, row, nullptr))
            return Suspended(s->error);
        if (jpeg_read_scanlines(cinfo, row, 1) != 1)
            return Suspended(s->error);
    }
    if (!jpeg_finish_decompress(cinfo))
        return Suspended(s->error);
    return true;
}

// Owns a DecodeState: destroys the decompressor on every path out of a
// decode, and turns a failed step into the exception that stands for it.
class Decoder {
public:
    Decoder() : state_{} {}
    ~Decoder() { Release(); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    DecodeState* State() { return &state_; }
    jpeg_decompress_struct& Info() { return state_.cinfo; }

    // Reads the stream's markers ahead for its work and allowance, then
    // creates the decompressor on it and reads its header.
    void Open(const unsigned char* data, std::size_t size)
    {
        const JpegStreamWork ahead = ReadAheadJpegWork(data, size);
        state_.meter.scansAhead = ahead.scans;
        state_.meter.spent = ahead.scanWork;
        state_.meter.allowed = JpegWorkAllowed(ahead.entropyBytes);
        Check(OpenStream(&state_, data, size));
    }

    // Throws the failure of a step after destroying the decompressor.
    void Check(bool stepSucceeded)
    {
        if (stepSucceeded)
            return;
        const int code = state_.error.code;
        const long long width = state_.cinfo.image_width;
        const long long height = state_.cinfo.image_height;
        Release();
        if (code == kWorkRefused)
            throw EPictureTooCostly(width, height);
        ThrowLibraryError(code);
    }

    // Refuses, from the header just read, a picture past the size limits, or
    // one whose decode would hold more coefficients than the picture memory
    // or the file's size allows. Only a progressive or multi-scan file keeps
    // them: a single-scan file is decoded a row of blocks at a time.
    void CheckSize()
    {
        const jpeg_decompress_struct& info = state_.cinfo;
        const long long width = info.image_width;
        const long long height = info.image_height;
        if (!PictureSizeAllowed(width, height)) {
            Release();
            throw EPictureTooLarge(width, height);
        }
        if (!info.progressive_mode && info.comps_in_scan == info.num_components)
            return;
        long long blocks = 0;
        for (int c = 0; c < info.num_components; ++c)
            blocks += ComponentBlocks(info.comp_info[c]);
        const auto bytes = static_cast<long long>(state_.streamBytes);
        if (blocks * static_cast<long long>(sizeof(JBLOCK)) > JpegDecoderMemory(bytes)) {
            Release();
            throw EPictureTooLarge(width, height);
        }
        if (blocks > JpegBlocksAllowed(bytes)) {
            Release();
            throw EPictureTooCostly(width, height);
        }
    }

    // Adds to the scans' work that of drawing `rows` rows of the stored
    // picture (every row when negative) and refuses, before any of it is
    // done, a decode whose work is past the file's allowance. A grey picture
    // is drawn from every row whatever is asked: its dithering carries each
    // row into the next. A row is made from the row of blocks that holds it
    // and, for smooth upsampling, the next one.
    void CheckWork(long long rows)
    {
        const jpeg_decompress_struct& info = state_.cinfo;
        const bool quantized = info.jpeg_color_space == JCS_GRAYSCALE;
        long long blocksPerRow = 0;
        for (int c = 0; c < info.num_components; ++c)
            blocksPerRow +=
                static_cast<long long>(info.comp_info[c].width_in_blocks) * info.comp_info[c].v_samp_factor;
        const long long blockRows = info.total_iMCU_rows;
        const long long drawn = quantized || rows < 0 ? blockRows : std::min(blockRows, 2 * rows);
        const double drawing = JpegDrawingWeight(quantized) * static_cast<double>(drawn * blocksPerRow);
        state_.meter.spent += static_cast<long long>(drawing);
        if (state_.meter.spent > state_.meter.allowed) {
            const long long width = info.image_width;
            const long long height = info.image_height;
            Release();
            throw EPictureTooCostly(width, height);
        }
    }

private:
    // The single cleanup, run by the destructor on every path and by Check
    // before it throws. Safe to repeat, and on a decompressor never created
    // (its memory manager pointer is still null).
    void Release() { jpeg_destroy_decompress(&state_.cinfo); }

    DecodeState state_;
};

// The stored rows that a load charges for the first drawing: a cell's
// rendition at twice its size (a scaled screen), with the axes swapped, and the
// last row. A drawing at that size or smaller is never refused for work once
// the load has accepted the file.
constexpr long long kRowsDrawnForACell = 2 * 160 + 1;

// ---- Encoding -------------------------------------------------------------

// Everything the library touches while encoding: plain C data only. The
// output goes to the library's own memory destination, into a buffer made
// beforehand as large as any JPEG of the picture can be, so that the library
// never replaces it and its owner frees it on every path, a failure included.
struct EncodeState {
    jpeg_compress_struct cinfo;
    ErrorState error;
    unsigned char* output;
    unsigned long outputSize; // the buffer's size, then what the file takes of it
};

// The most bytes a baseline JPEG of width x height takes, whatever its
// content, quality and subsampling: six a pixel of the picture padded to
// whole 16 x 16 blocks, and its headers (libjpeg-turbo's own bound).
constexpr unsigned long JpegBufferBound(unsigned long width, unsigned long height)
{
    return ((width + 15) & ~15UL) * ((height + 15) & ~15UL) * 6 + 2048;
}

// Compresses rows of red, green, blue bytes (`stride` bytes apart) into
// s->output as a baseline JFIF file.
bool Compress(EncodeState* s, const unsigned char* rgb, std::size_t stride, JDIMENSION width,
              JDIMENSION height, int quality)
{
    if (setjmp(s->error.jump))
        return false;
    InstallErrorManager(*reinterpret_cast<j_common_ptr>(&s->cinfo), s->error);
    jpeg_create_compress(&s->cinfo);
    j_compress_ptr cinfo = &s->cinfo;
    jpeg_mem_dest(cinfo, &s->output, &s->outputSize);

    cinfo->image_width = width;
    cinfo->image_height = height;
    cinfo->input_components = 3;
    cinfo->in_color_space = JCS_RGB;
    // The defaults make the file this codec promises: JFIF APP0 1.01 with
    // density 1:1 and no unit, YCbCr with 2x2 luminance sampling, Annex K
    // quantisation and Huffman tables (not optimised), one interleaved scan,
    // no restart markers, each table in a segment of its own.
    jpeg_set_defaults(cinfo);
    cinfo->dct_method = JDCT_FLOAT;
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // The library only reads the rows it is given, though its type says otherwise.
        auto* row = const_cast<JSAMPROW>(rgb + stride * cinfo->next_scanline);
        if (jpeg_write_scanlines(cinfo, &row, 1) != 1)
            return Suspended(s->error);
    }
    jpeg_finish_compress(cinfo);
    return true;
}

// Owns an EncodeState: destroys the compressor and frees the output buffer on
// every path out of an encode.
class Encoder {
public:
    Encoder(JDIMENSION width, JDIMENSION height) : state_{}
    {
        state_.outputSize = JpegBufferBound(width, height);
        state_.output = static_cast<unsigned char*>(std::malloc(state_.outputSize));
        if (!state_.output)
            throw EOutOfMemory();
    }
    ~Encoder() { Release(); }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    EncodeState* State() { return &state_; }

    void Check(bool stepSucceeded)
    {
        if (stepSucceeded)
            return;
        const int code = state_.error.code;
        Release();
        ThrowLibraryError(code);
    }

    std::vector<unsigned char> TakeOutput()
    {
        try {
            std::vector<unsigned char> out(state_.output, state_.output + state_.outputSize);
            Release();
            return out;
        } catch (const std::bad_alloc&) {
            Release();
            throw EOutOfMemory();
        }
    }

private:
    // The single cleanup, run by the destructor on every path and by Check
    // before it throws; safe to repeat.
    void Release()
    {
        jpeg_destroy_compress(&state_.cinfo);
        std::free(state_.output);
        state_.output = nullptr;
        state_.outputSize = 0;
    }

    EncodeState state_;
};

} // namespace

JpegHeader ReadJpegHeader(const unsigned char* data, std::size_t size)
{
    Decoder decoder;
    decoder.Open(data, size);
    decoder.CheckSize();
    decoder.CheckWork(kRowsDrawnForACell);
    const jpeg_decompress_struct& info = decoder.Info();
    const bool swapped = OrientationOf(*decoder.State()).swapsAxes;
    JpegHeader header;
    header.width = static_cast<int>(swapped ? info.image_height : info.image_width);
    header.height = static_cast<int>(swapped ? info.image_width : info.image_height);
    header.grayscale = info.jpeg_color_space == JCS_GRAYSCALE;
    header.progressive = info.progressive_mode != FALSE;
    return header;
}

QImage DecodeJpeg(const unsigned char* data, std::size_t size)
{
    Decoder decoder;
    decoder.Open(data, size);
    decoder.CheckSize();
    decoder.CheckWork(-1);

    jpeg_decompress_struct& info = decoder.Info();
    const Orientation turn = OrientationOf(*decoder.State());
    SetUpOutput(info);
    decoder.Check(StartDecompress(decoder.State()));

    const int storedWidth = static_cast<int>(info.output_width);
    const int storedHeight = static_cast<int>(info.output_height);
    QImage picture(turn.swapsAxes ? storedHeight : storedWidth, turn.swapsAxes ? storedWidth : storedHeight,
                   QImage::Format_RGB32);
    if (picture.isNull())
        throw EOutOfMemory();
    const Placement at =
        UprightPlacement(turn, picture.bits(), static_cast<std::size_t>(picture.bytesPerLine()));
    std::unique_ptr<GreyDither> dither = DitherFor(info);
    decoder.Check(ReadRows(decoder.State(), &at, dither.get()));
    return picture;
}

QImage DecodeJpegRendition(const unsigned char* data, std::size_t size, int width, int height)
{
    if (width <= 0 || height <= 0)
        return QImage();
    Decoder decoder;
    decoder.Open(data, size);
    decoder.CheckSize();
    // The rendition's lines take its rows, or its columns where the turn
    // swaps the axes, and the last row is read besides.
    decoder.CheckWork(static_cast<long long>(std::max(width, height)) + 1);

    jpeg_decompress_struct& info = decoder.Info();
    const Orientation turn = OrientationOf(*decoder.State());
    SetUpOutput(info);
    decoder.Check(StartDecompress(decoder.State()));

    QImage picture(width, height, QImage::Format_RGB32);
    if (picture.isNull())
        throw EOutOfMemory();
    // The rendition's rows and columns take the upright picture's by the
    // nearest-centre rule; each of those is a stored row or column, counted
    // from the other end where the turn flips it.
    const int storedWidth = static_cast<int>(info.output_width);
    const int storedHeight = static_cast<int>(info.output_height);
    const int uprightWidth = turn.swapsAxes ? storedHeight : storedWidth;
    const int uprightHeight = turn.swapsAxes ? storedWidth : storedHeight;
    std::vector<int> uprightRows = NearestSourceIndices(height, uprightHeight);
    std::vector<int> uprightColumns = NearestSourceIndices(width, uprightWidth);
    std::vector<int>& rows = turn.swapsAxes ? uprightColumns : uprightRows;
    std::vector<int>& columns = turn.swapsAxes ? uprightRows : uprightColumns;
    if (turn.flipsRows)
        for (int& r : rows)
            r = storedHeight - 1 - r;
    if (turn.flipsColumns)
        for (int& c : columns)
            c = storedWidth - 1 - c;
    const Placement at =
        UprightPlacement(turn, picture.bits(), static_cast<std::size_t>(picture.bytesPerLine()));
    const SamplePlan plan{rows.data(),
                          static_cast<int>(rows.size()),
                          turn.flipsRows,
                          columns.data(),
                          static_cast<int>(columns.size()),
                          at.bits,
                          at.lineStep,
                          at.elementStep};
    std::unique_ptr<GreyDither> dither = DitherFor(info);
    decoder.Check(ReadSampledRows(decoder.State(), &plan, dither.get()));
    return picture;
}

std::vector<unsigned char> EncodeJpeg(const QImage& picture, int quality)
{
    // Format_RGB888 holds each row as red, green, blue bytes: what the
    // library takes for JCS_RGB.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull() && !picture.isNull())
        throw EOutOfMemory();

    Encoder encoder(static_cast<JDIMENSION>(rgb.width()), static_cast<JDIMENSION>(rgb.height()));
    encoder.Check(Compress(encoder.State(), rgb.constBits(), static_cast<std::size_t>(rgb.bytesPerLine()),
                           static_cast<JDIMENSION>(rgb.width()), static_cast<JDIMENSION>(rgb.height()),
                           quality));
    return encoder.TakeOutput();
}
