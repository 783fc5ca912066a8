/*
 * Builds JPEG test files through libjpeg's compressor, rewrites an existing file's coefficients
 * with other scans or coding, and decodes grey files through the library's colour quantizer. Each
 * library job lives in a plain struct whose library struct sits at its start, so the C callbacks
 * can cast the library pointer back to the job. The error exit formats the message into the job
 * and longjmps to a setjmp armed in one of the Run functions. The public wrappers own the buffer
 * and the library objects: they call a Run function, read the message code, destroy the library
 * object, then copy, free and throw, in that order. Small helpers make EXIF blocks, splice APP1
 * segments and produce photo-like samples.
 */
#include "JpegFixtures.h"

#include <QImage>

#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// Everything one encode hands to the library and gets back from it; plain C
// data, so that the library's error exit may longjmp over it. The file grows
// in a buffer of the job's own rather than jpeg_mem_dest's, which an encode
// that fails part way would leave behind unfreed.
struct EncodeJob {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    jpeg_destination_mgr destination;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX]; // the error's text, once there is one
    // Starts at kFirstCapacity and doubles each time the library fills it; the wrapper frees it
    // whether or not the job succeeded.
    unsigned char* out;            // malloc'd; the caller frees it
    std::size_t capacity;
    // Set by the term_destination callback when jpeg_finish_compress ends the file, so it stays 0
    // on any failed job.
    std::size_t size; // once finished
};

// The rows to encode and how; pointers only, so that nothing with a
// destructor lives in the frame the error exit jumps out of.
struct EncodeInput {
    const unsigned char* rows;
    std::size_t stride;
    int width;
    int height;
    const JpegFixtureOptions* options;
    const jpeg_scan_info* scans;
    int scanCount;
};

} // namespace

extern "C" {
// cinfo is the first member of EncodeJob.
static void JpegFixtureErrorExit(j_common_ptr cinfo)
{
    // This cast works for both EncodeJob and RescanJob, since each keeps the compressor struct at
    // offset 0 of the job.
    auto* job = reinterpret_cast<EncodeJob*>(cinfo);
    (*cinfo->err->format_message)(cinfo, job->message);
    // Lands in the setjmp of RunEncode or RunRescan, which then returns false. From here on the
    // message is non-empty, which is how the callers tell a library error from a plain stop.
    std::longjmp(job->jump, 1);
}
// Warnings do not concern a fixture; errors end the encode.
static void JpegFixtureSilence(j_common_ptr) {}

static void JpegFixtureStartFile(j_compress_ptr cinfo)
{
    auto* job = reinterpret_cast<EncodeJob*>(cinfo);
    job->destination.next_output_byte = job->out;
    job->destination.free_in_buffer = job->capacity;
}
// Called with the buffer full: twice the room, the bytes so far kept.
static boolean JpegFixtureGrowFile(j_compress_ptr cinfo)
{
    auto* job = reinterpret_cast<EncodeJob*>(cinfo);
    // Example: a full 64 KiB buffer becomes 128 KiB. The new free room starts right after the 64
    // KiB already written and is as large as the old capacity.
    auto* grown = static_cast<unsigned char*>(std::realloc(job->out, job->capacity * 2));
    // When realloc fails, the old block is left intact and job->out still points to it. The error
    // exit's longjmp therefore leaves that block for the caller to free.
    if (grown == nullptr) {
        cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
    job->out = grown;
    job->destination.next_output_byte = grown + job->capacity;
    job->destination.free_in_buffer = job->capacity;
    job->capacity *= 2;
    return TRUE;
}
static void JpegFixtureEndFile(j_compress_ptr cinfo)
{
    auto* job = reinterpret_cast<EncodeJob*>(cinfo);
    // Everything written lies in one contiguous block from out, so the size is the capacity minus
    // the room left.
    job->size = job->capacity - job->destination.free_in_buffer;
}
}

namespace {

// Cmyk and Ycck both hand the library four-ink samples. The stored YCCK colour space is chosen
// later, by jpeg_set_colorspace in RunEncode.
J_COLOR_SPACE InputColourSpace(JpegColours colours)
{
    switch (colours) {
    case JpegColours::Grey:
        return JCS_GRAYSCALE;
    case JpegColours::Rgb:
        return JCS_RGB;
    case JpegColours::Cmyk:
    case JpegColours::Ycck:
        break;
    }
    return JCS_CMYK;
}

bool RunEncode(EncodeJob* job, const EncodeInput* in)
{
    // Armed before any library call, so that a longjmp from the error exit lands here while this
    // frame is still live and makes the function return false.
    if (setjmp(job->jump))
        return false;
    job->cinfo.err = jpeg_std_error(&job->err);
    job->err.error_exit = JpegFixtureErrorExit;
    job->err.output_message = JpegFixtureSilence;
    jpeg_create_compress(&job->cinfo);
    j_compress_ptr cinfo = &job->cinfo;
    job->destination.init_destination = JpegFixtureStartFile;
    job->destination.empty_output_buffer = JpegFixtureGrowFile;
    job->destination.term_destination = JpegFixtureEndFile;
    cinfo->dest = &job->destination;

    const JpegFixtureOptions& options = *in->options;
    cinfo->image_width = static_cast<JDIMENSION>(in->width);
    cinfo->image_height = static_cast<JDIMENSION>(in->height);
    cinfo->input_components = JpegSamplesPerPixel(options.colours);
    cinfo->in_color_space = InputColourSpace(options.colours);
    // jpeg_set_defaults reads input_components and in_color_space, so it must come after them.
    // Every setting below it overrides one of its defaults.
    jpeg_set_defaults(cinfo);
    if (options.colours == JpegColours::Ycck)
        jpeg_set_colorspace(cinfo, JCS_YCCK);
    if (!options.adobeMarker)
        cinfo->write_Adobe_marker = FALSE;
    // TRUE forces baseline quantisation tables, so every table entry is limited to 255.
    jpeg_set_quality(cinfo, options.quality, TRUE);
    // Only as many components as the file has are touched. A factor of 0 keeps the one
    // jpeg_set_defaults chose.
    for (int c = 0; c < cinfo->num_components && c < static_cast<int>(options.sampling.size()); ++c) {
        const JpegSampling& s = options.sampling[static_cast<std::size_t>(c)];
        if (s.h != 0)
            cinfo->comp_info[c].h_samp_factor = s.h;
        if (s.v != 0)
            cinfo->comp_info[c].v_samp_factor = s.v;
    }
    if (options.floatDct)
        cinfo->dct_method = JDCT_FLOAT;
    cinfo->arith_code = options.arithmetic ? TRUE : FALSE;
    cinfo->optimize_coding = options.optimiseCoding ? TRUE : FALSE;
    cinfo->restart_interval = options.restartInterval;
    cinfo->restart_in_rows = options.restartRows;
    // jpeg_simple_progression installs its own scan script; a caller's script set after it
    // replaces that one.
    if (options.progressive)
        jpeg_simple_progression(cinfo);
    if (in->scanCount > 0) {
        cinfo->scan_info = in->scans;
        cinfo->num_scans = in->scanCount;
    }

    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        // Row y starts stride*y bytes into rows. The cast only drops const to match the library's
        // row type.
        auto* row = const_cast<JSAMPROW>(in->rows + in->stride * cinfo->next_scanline);
        // If the library accepts no row, it has stopped without calling the error exit. The
        // message then stays empty, and Encode reports code 0.
        if (jpeg_write_scanlines(cinfo, &row, 1) != 1)
            return false;
    }
    jpeg_finish_compress(cinfo);
    return true;
}

constexpr std::size_t kFirstCapacity = std::size_t{64} * 1024;

// Copies each JpegScan field for field. cinfo->scan_info will point into the returned vector, so
// the vector must outlive the encode.
std::vector<jpeg_scan_info> ScanInfo(const JpegFixtureOptions& options)
{
    std::vector<jpeg_scan_info> scans;
    for (const JpegScan& s : options.scans) {
        jpeg_scan_info scan{};
        scan.comps_in_scan = s.components;
        for (int i = 0; i < MAX_COMPS_IN_SCAN; ++i)
            scan.component_index[i] = s.componentIndex[i];
        scan.Ss = s.Ss;
        scan.Se = s.Se;
        scan.Ah = s.Ah;
        scan.Al = s.Al;
        scans.push_back(scan);
    }
    return scans;
}

std::vector<unsigned char> Encode(const unsigned char* rows, std::size_t stride, int width, int height,
                                  const JpegFixtureOptions& options)
{
    std::vector<jpeg_scan_info> scans = ScanInfo(options);
    // EncodeInput holds only pointers, so options and scans must stay alive until RunEncode
    // returns, as they do here.
    const EncodeInput input{
        rows, stride, width, height, &options, scans.data(), static_cast<int>(scans.size())};
    // Value-initialised, so message starts empty and only the error exit fills it.
    EncodeJob job{};
    job.capacity = kFirstCapacity;
    job.out = static_cast<unsigned char*>(std::malloc(job.capacity));
    if (job.out == nullptr)
        throw std::bad_alloc();
    const bool ok = RunEncode(&job, &input);
    // The message and its code are taken before the compressor is destroyed.
    const bool libraryError = job.message[0] != '\0';
    const int code = libraryError ? job.err.msg_code : 0;
    // Called on success and failure alike: a longjmp can leave the compressor mid-encode, and
    // destroying it releases the library's memory in either case.
    jpeg_destroy_compress(&job.cinfo);
    std::vector<unsigned char> file;
    if (ok)
        file.assign(job.out, job.out + job.size);
    // Freed before any throw, so the buffer is released on the error path too.
    std::free(job.out);
    if (!ok)
        throw JpegFixtureError(code, libraryError ? job.message : "the library took no more rows");
    return file;
}

// A rewrite of a file's coefficients as another file, as jpegtran makes it:
// the decoder and the encoder of one job, plain C data like EncodeJob. The
// decoder's error manager is the job's own, as the encoder's is.
struct RescanJob {
    EncodeJob encode; // first member: the encoder's error exit finds the job through it
    jpeg_decompress_struct source;
};

} // namespace

extern "C" {
// The decoder's errors end the rewrite as the encoder's do.
static void JpegFixtureRescanErrorExit(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor) {
        // The decompressor struct is not at offset 0 of RescanJob, so the job is found by
        // subtracting its offset. Compressor errors go on to JpegFixtureErrorExit, which finds the
        // job through encode at offset 0.
        auto* job =
            reinterpret_cast<RescanJob*>(reinterpret_cast<char*>(cinfo) - offsetof(RescanJob, source));
        (*cinfo->err->format_message)(cinfo, job->encode.message);
        std::longjmp(job->encode.jump, 1);
    }
    JpegFixtureErrorExit(cinfo);
}
}

namespace {

bool RunRescan(RescanJob* job, const unsigned char* data, std::size_t size, const EncodeInput* in)
{
    EncodeJob* out = &job->encode;
    if (setjmp(out->jump))
        return false;
    // One error manager and one jump serve both the decoder and the encoder, because the decoder
    // is given the encoder's err below.
    out->cinfo.err = jpeg_std_error(&out->err);
    out->err.error_exit = JpegFixtureRescanErrorExit;
    out->err.output_message = JpegFixtureSilence;
    job->source.err = &out->err;
    // Both objects are created before anything that can fail, so the caller can destroy both after
    // any longjmp.
    jpeg_create_decompress(&job->source);
    jpeg_create_compress(&out->cinfo);
    jpeg_mem_src(&job->source, data, static_cast<unsigned long>(size));
    jpeg_read_header(&job->source, TRUE);
    // The returned coefficient arrays belong to the decompressor. That is why
    // jpeg_finish_decompress comes only after the encoder has finished with them.
    jvirt_barray_ptr* coefficients = jpeg_read_coefficients(&job->source);
    j_compress_ptr cinfo = &out->cinfo;
    out->destination.init_destination = JpegFixtureStartFile;
    out->destination.empty_output_buffer = JpegFixtureGrowFile;
    out->destination.term_destination = JpegFixtureEndFile;
    cinfo->dest = &out->destination;
    // Copies the source's dimensions, components, sampling and quantisation tables so the
    // coefficients are written unchanged. The options set after this call override its choices.
    jpeg_copy_critical_parameters(&job->source, cinfo);
    const JpegFixtureOptions& options = *in->options;
    cinfo->arith_code = options.arithmetic ? TRUE : FALSE;
    cinfo->optimize_coding = options.optimiseCoding ? TRUE : FALSE;
    cinfo->restart_interval = options.restartInterval;
    if (options.progressive)
        jpeg_simple_progression(cinfo);
    if (in->scanCount > 0) {
        cinfo->scan_info = in->scans;
        cinfo->num_scans = in->scanCount;
    }
    jpeg_write_coefficients(cinfo, coefficients);
    jpeg_finish_compress(cinfo);
    jpeg_finish_decompress(&job->source);
    return true;
}

// A decode by the library alone: plain C data, as EncodeJob.
struct QuantizedDecodeJob {
    jpeg_decompress_struct cinfo; // first member: the error exit finds the job through it
    jpeg_error_mgr err;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

} // namespace

extern "C" {
static void JpegFixtureDecodeErrorExit(j_common_ptr cinfo)
{
    auto* job = reinterpret_cast<QuantizedDecodeJob*>(cinfo);
    (*cinfo->err->format_message)(cinfo, job->message);
    std::longjmp(job->jump, 1);
}
}

namespace {

// Pass 0 reads the header and starts the decode, giving the size; pass 1
// decodes into `bits` (rows `stride` bytes apart, 4 bytes a pixel).
bool RunQuantizedDecode(QuantizedDecodeJob* job, const unsigned char* data, std::size_t size,
                        unsigned char** bits, const std::size_t* stride, int* width, int* height, int pass)
{
    // Each pass arms its own setjmp, because the frame that armed it in pass 0 is gone by the time
    // pass 1 runs.
    if (setjmp(job->jump))
        return false;
    j_decompress_ptr cinfo = &job->cinfo;
    if (pass == 0) {
        cinfo->err = jpeg_std_error(&job->err);
        job->err.error_exit = JpegFixtureDecodeErrorExit;
        job->err.output_message = JpegFixtureSilence;
        jpeg_create_decompress(cinfo);
        jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
        jpeg_read_header(cinfo, TRUE);
        // These settings are made between jpeg_read_header and jpeg_start_decompress, which is
        // when the library takes them.
        cinfo->dct_method = JDCT_FLOAT;
        cinfo->do_block_smoothing = TRUE;
        cinfo->quantize_colors = TRUE;
        cinfo->desired_number_of_colors = 236;
        // Starting the decompress fixes output_width and output_height and builds the colormap
        // that pass 1 reads.
        jpeg_start_decompress(cinfo);
        *width = static_cast<int>(cinfo->output_width);
        *height = static_cast<int>(cinfo->output_height);
        return true;
    }
    // JPOOL_IMAGE memory is released by the library at finish or destroy, so this row is never
    // freed here.
    JSAMPARRAY row = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                 cinfo->output_width, 1);
    // With one output component, the colormap has a single row that maps each quantised index to
    // its grey level; for example, an index of 5 gives levels[5].
    const JSAMPLE* levels = cinfo->colormap[0];
    while (cinfo->output_scanline < cinfo->output_height) {
        unsigned char* out = *bits + *stride * cinfo->output_scanline;
        jpeg_read_scanlines(cinfo, row, 1);
        for (std::size_t x = 0; x < cinfo->output_width; ++x) {
            const JSAMPLE v = levels[row[0][x]];
            // All three colour bytes get the same level, so their order within the 32-bit pixel
            // does not matter for grey.
            out[4 * x] = v;
            out[4 * x + 1] = v;
            out[4 * x + 2] = v;
            out[4 * x + 3] = 0xFF;
        }
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

} // namespace

QImage DecodeGreyWithLibraryQuantizer(const std::vector<unsigned char>& jpeg)
{
    QuantizedDecodeJob job{};
    int width = 0;
    int height = 0;
    unsigned char* bits = nullptr;
    std::size_t stride = 0;
    bool ok = RunQuantizedDecode(&job, jpeg.data(), jpeg.size(), &bits, &stride, &width, &height, 0);
    QImage picture;
    if (ok) {
        // The picture is allocated between the two passes, once the size is known. Pass 1 writes
        // straight into its bits, using its own bytesPerLine as the stride.
        picture = QImage(width, height, QImage::Format_RGB32);
        bits = picture.bits();
        stride = static_cast<std::size_t>(picture.bytesPerLine());
        ok = RunQuantizedDecode(&job, jpeg.data(), jpeg.size(), &bits, &stride, &width, &height, 1);
    }
    // Read before jpeg_destroy_decompress tears down the decoder.
    const int code = job.err.msg_code;
    jpeg_destroy_decompress(&job.cinfo);
    if (!ok)
        throw JpegFixtureError(code, job.message);
    return picture;
}

std::vector<unsigned char> RescanJpegFixture(const std::vector<unsigned char>& jpeg,
                                             const JpegFixtureOptions& options)
{
    const std::vector<jpeg_scan_info> scans = ScanInfo(options);
    const EncodeInput input{nullptr, 0, 0, 0, &options, scans.data(), static_cast<int>(scans.size())};
    RescanJob job{};
    job.encode.capacity = kFirstCapacity;
    job.encode.out = static_cast<unsigned char*>(std::malloc(job.encode.capacity));
    if (job.encode.out == nullptr)
        throw std::bad_alloc();
    const bool ok = RunRescan(&job, jpeg.data(), jpeg.size(), &input);
    const bool libraryError = job.encode.message[0] != '\0';
    const int code = libraryError ? job.encode.err.msg_code : 0;
    jpeg_destroy_compress(&job.encode.cinfo);
    jpeg_destroy_decompress(&job.source);
    std::vector<unsigned char> file;
    if (ok)
        file.assign(job.encode.out, job.encode.out + job.encode.size);
    std::free(job.encode.out);
    if (!ok)
        throw JpegFixtureError(code, libraryError ? job.encode.message : "the library stopped");
    return file;
}

int JpegSamplesPerPixel(JpegColours colours)
{
    switch (colours) {
    case JpegColours::Grey:
        return 1;
    case JpegColours::Rgb:
        return 3;
    case JpegColours::Cmyk:
    case JpegColours::Ycck:
        break;
    }
    return 4;
}

JpegFixtureError::JpegFixtureError(int code, const std::string& message)
    : std::runtime_error("JPEG fixture encoder: " + message + " (code " + std::to_string(code) + ")"),
      code_(code)
{
}

std::vector<unsigned char> EncodeJpegFixture(const std::vector<unsigned char>& samples, int width, int height,
                                             const JpegFixtureOptions& options)
{
    // A negative width becomes 0 here, so the product cannot wrap before the check below rejects
    // it. Example: 4x2 RGB gives a stride of 12 and needs exactly 24 samples.
    const std::size_t stride = static_cast<std::size_t>(width < 0 ? 0 : width) *
                               static_cast<std::size_t>(JpegSamplesPerPixel(options.colours));
    if (width < 0 || height < 0 || samples.size() != stride * static_cast<std::size_t>(height))
        throw std::invalid_argument("JPEG fixture encoder: the samples do not fill the picture");
    return Encode(samples.data(), stride, width, height, options);
}

std::vector<unsigned char> EncodeJpegFixture(const QImage& picture, const JpegFixtureOptions& options)
{
    if (options.colours != JpegColours::Grey && options.colours != JpegColours::Rgb)
        throw std::invalid_argument("JPEG fixture encoder: inks need samples of their own");
    // RGB888 holds R, G, B bytes per pixel, but its lines may be padded, hence bytesPerLine as the
    // stride on the RGB path.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    // A null result from a non-null picture is treated as a failed allocation.
    if (rgb.isNull() && !picture.isNull())
        throw std::bad_alloc();
    if (options.colours == JpegColours::Rgb)
        return Encode(rgb.constBits(), static_cast<std::size_t>(rgb.bytesPerLine()), rgb.width(),
                      rgb.height(), options);
    // The grey samples are packed with no padding, so their stride is the width.
    std::vector<unsigned char> grey;
    grey.reserve(static_cast<std::size_t>(rgb.width()) * static_cast<std::size_t>(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const unsigned char* p = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x, p += 3)
            grey.push_back(static_cast<unsigned char>(qGray(p[0], p[1], p[2])));
    }
    return Encode(grey.data(), static_cast<std::size_t>(rgb.width()), rgb.width(), rgb.height(), options);
}

std::vector<unsigned char> ExifOrientationBlock(int orientation, bool bigEndian)
{
    std::vector<unsigned char> block = {'E', 'x', 'i', 'f', 0, 0};
    const auto put = [&](unsigned value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            // Big-endian puts the most significant byte first: put(0x0112, 2) gives 0x01 0x12 in
            // "MM" order and 0x12 0x01 in "II" order.
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            block.push_back(static_cast<unsigned char>(value >> shift));
        }
    };
    block.push_back(bigEndian ? 'M' : 'I');
    block.push_back(bigEndian ? 'M' : 'I');
    put(42, 2); // the TIFF header's fixed number
    // Counted from the byte-order mark at byte 6, so an offset of 8 is byte 14 of the block.
    put(8, 4);  // the first directory, counted from the TIFF header
    put(1, 2);  // entries
    put(0x0112, 2);
    put(3, 2); // SHORT
    put(1, 4); // one value, held in the entry itself
    put(static_cast<unsigned>(orientation), 2);
    // Pads the four-byte value field, which a two-byte SHORT only half fills.
    put(0, 2);
    put(0, 4); // no next directory
    return block;
}

std::vector<unsigned char> WithApp1Segment(const std::vector<unsigned char>& jpeg,
                                           const std::vector<unsigned char>& body)
{
    // The 16-bit length field counts its own two bytes plus the body, so the body can be at most
    // 0xFFFD bytes.
    if (jpeg.size() < 2 || body.size() + 2 > 0xFFFF)
        throw std::invalid_argument("JPEG fixture: no room for the APP1 segment");
    const std::size_t length = body.size() + 2;
    const unsigned char segment[] = {0xFF, 0xE1, static_cast<unsigned char>(length >> 8),
                                     static_cast<unsigned char>(length & 0xFF)};
    std::vector<unsigned char> file;
    file.reserve(jpeg.size() + sizeof segment + body.size());
    // The first two bytes are taken as the start-of-image marker, and the segment goes right after
    // them.
    file.insert(file.end(), jpeg.begin(), jpeg.begin() + 2);
    file.insert(file.end(), std::begin(segment), std::end(segment));
    file.insert(file.end(), body.begin(), body.end());
    file.insert(file.end(), jpeg.begin() + 2, jpeg.end());
    return file;
}

std::vector<unsigned char> PhotoSamples(int width, int height, int channels)
{
    std::vector<unsigned char> samples(static_cast<std::size_t>(width) * height * channels);
    // A fixed seed makes every call with the same arguments return the same samples.
    std::uint32_t state = 12345;
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                state = state * 1664525u + 1013904223u;
                // The mask keeps the shade in 0..255 even when (3 - c) turns negative for a fourth
                // channel.
                const int shade = ((x * (c + 1) / 7 + y * (3 - c) / 11) & 0xFF);
                // The top four bits of the state give 0..15, so grain runs from -8 to 7. With
                // shade/2 + 64 in 64..191, the sum lies in 56..198.
                const int grain = static_cast<int>(state >> 28) - 8;
                samples[i++] = static_cast<unsigned char>(std::clamp(shade / 2 + 64 + grain, 0, 255));
            }
        }
    }
    return samples;
}
