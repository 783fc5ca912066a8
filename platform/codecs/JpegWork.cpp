#include "codecs/JpegWork.h"

#include <algorithm>
#include <cstring>

namespace {

// Measured by the benchmark (bench/ScanWeights.cpp) on the machine the
// program is made on (an x86-64 virtual machine of two cores, libjpeg-turbo
// 2.1 with its SIMD code), the most of several runs, rounded up: a block of
// each kind with no data to decode, at its worst (for a band, the widest). A
// scan that carries data costs more, for its data.
constexpr JpegBlockWeight kHuffman[] = {
    {11.0, 0.0},  // Sequential: a DC difference and an end of block
    {7.0, 0.0},   // DcFirst
    {14.0, 0.0},  // DcRefine: one bit a block
    {12.0, 0.0},  // AcFirst: a block inside an end-of-band run
    {30.0, 0.75}, // AcRefine: inside a run, every coefficient of the band is looked at
};
constexpr JpegBlockWeight kArithmetic[] = {
    {110.0, 0.0}, // Sequential: the decisions of a DC difference and of an end of block
    {48.0, 0.0},  // DcFirst
    {44.0, 0.0},  // DcRefine
    {14.0, 0.12}, // AcFirst: an end-of-band decision a block, more where the band is wide
    {22.0, 3.2},  // AcRefine: a decision for every coefficient of the band set before
};
constexpr double kHuffmanRestart = 80.0;
constexpr double kArithmeticRestart = 100.0;
constexpr double kDrawing = 80.0;           // a block's samples made and converted
constexpr double kDrawingQuantized = 500.0; // and, for a grey picture, dithered one by one

// ---- The read-ahead -----------------------------------------------------------

// The frame header, as far as the model needs it.
struct Frame {
    bool seen = false;
    bool progressive = false;
    JpegCoding coding = JpegCoding::Huffman;
    long long width = 0, height = 0;
    int components = 0;
    int id[4] = {};
    int h[4] = {}, v[4] = {};
    int maxH = 1, maxV = 1;
};

// More work than any allowance, where counting stops growing: a scan weighs
// 10^13 at most, so adding one never overflows from here.
constexpr long long kSaturatedWork = 1LL << 60;

long long DivUp(long long a, long long b)
{
    return (a + b - 1) / b;
}

// Reads a stream in memory, never past its end: a read past it gives -1.
class Reader {
public:
    Reader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool AtEnd() const { return pos_ >= size_; }
    std::size_t Pos() const { return pos_; }
    std::size_t Left() const { return size_ - pos_; }
    int Byte() { return pos_ < size_ ? data_[pos_++] : -1; }
    int Word()
    {
        const int high = Byte();
        const int low = Byte();
        return high < 0 || low < 0 ? -1 : (high << 8) | low;
    }
    void Skip(std::size_t n) { pos_ = n < Left() ? pos_ + n : size_; }
    const unsigned char* Here() const { return data_ + pos_; }

    // The next marker's code, as the decoder's marker reader finds it: bytes
    // up to an 0xFF are passed over, fill bytes (more 0xFF) as well, and an
    // 0xFF followed by 0 is not a marker. -1 at the end of the stream.
    int NextMarker()
    {
        for (;;) {
            const void* ff = pos_ < size_ ? std::memchr(data_ + pos_, 0xFF, size_ - pos_) : nullptr;
            if (ff == nullptr)
                return -1;
            pos_ = static_cast<std::size_t>(static_cast<const unsigned char*>(ff) - data_) + 1;
            int code = Byte();
            while (code == 0xFF)
                code = Byte();
            if (code != 0)
                return code;
        }
    }

    // Goes through a scan's entropy-coded segment to the marker that ends it,
    // leaving that marker to be read next. Restart markers belong to the
    // segment, and so do codes the decoder passes over inside a scan (below
    // 0xC0, which it drops when it looks for a restart marker); `restartBytes`
    // counts the restart markers' bytes.
    void SkipEntropyCodedSegment(long long& restartBytes)
    {
        for (;;) {
            const void* ff = pos_ < size_ ? std::memchr(data_ + pos_, 0xFF, size_ - pos_) : nullptr;
            if (ff == nullptr) {
                pos_ = size_;
                return;
            }
            const auto at = static_cast<std::size_t>(static_cast<const unsigned char*>(ff) - data_);
            std::size_t next = at + 1;
            while (next < size_ && data_[next] == 0xFF)
                ++next;
            if (next >= size_) {
                pos_ = size_;
                return;
            }
            const unsigned char code = data_[next];
            if (code >= 0xD0 && code <= 0xD7) {
                restartBytes += 2;
            } else if (code >= 0xC0) {
                pos_ = at;
                return;
            }
            pos_ = next + 1;
        }
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Reads a frame header's body (after its length).
bool ReadFrame(Reader& in, int marker, Frame& frame)
{
    if (in.Byte() < 0)
        return false; // precision
    frame.height = in.Word();
    frame.width = in.Word();
    const int components = in.Byte();
    if (frame.height <= 0 || frame.width <= 0 || components < 1 || components > 4)
        return false;
    frame.components = components;
    for (int c = 0; c < components; ++c) {
        frame.id[c] = in.Byte();
        const int factors = in.Byte();
        if (in.Byte() < 0 || factors < 0)
            return false;
        frame.h[c] = std::max(1, factors >> 4);
        frame.v[c] = std::max(1, factors & 15);
        frame.maxH = std::max(frame.maxH, frame.h[c]);
        frame.maxV = std::max(frame.maxV, frame.v[c]);
    }
    frame.progressive = marker == 0xC2 || marker == 0xCA;
    frame.coding = marker >= 0xC9 ? JpegCoding::Arithmetic : JpegCoding::Huffman;
    frame.seen = true;
    return true;
}

// The shape of a scan whose header's body (after its length) is next.
bool ReadScan(Reader& in, const Frame& frame, long long restartInterval, JpegScanShape& scan)
{
    const int count = in.Byte();
    if (count < 1 || count > 4)
        return false;
    int index[4] = {};
    int found = 0;
    for (int i = 0; i < count; ++i) {
        const int id = in.Byte();
        if (in.Byte() < 0)
            return false;
        for (int c = 0; c < frame.components; ++c) {
            if (frame.id[c] == id) {
                index[found++] = c;
                break;
            }
        }
    }
    const int ss = in.Byte();
    const int se = in.Byte();
    const int approximation = in.Byte();
    if (approximation < 0)
        return false;
    const bool refine = (approximation >> 4) != 0;

    // Blocks and MCUs as the decoder lays them out: a scan of one component
    // goes through its blocks one at a time, an interleaved scan through MCUs
    // of each component's sampling factors.
    long long mcus = 0;
    scan.blocks = 0;
    if (found == 1) {
        const int c = index[0];
        const long long width = DivUp(frame.width * frame.h[c], 8LL * frame.maxH);
        const long long height = DivUp(frame.height * frame.v[c], 8LL * frame.maxV);
        scan.blocks = mcus = width * height;
    } else if (found > 1) {
        mcus = DivUp(frame.width, 8LL * frame.maxH) * DivUp(frame.height, 8LL * frame.maxV);
        long long perMcu = 0;
        for (int i = 0; i < found; ++i)
            perMcu += static_cast<long long>(frame.h[index[i]]) * frame.v[index[i]];
        scan.blocks = mcus * perMcu;
    }
    scan.coding = frame.coding;
    scan.restarts = restartInterval > 0 && mcus > 0 ? (mcus - 1) / restartInterval : 0;
    if (!frame.progressive) {
        scan.pass = JpegPass::Sequential;
        scan.band = 64;
    } else if (ss == 0) {
        scan.pass = refine ? JpegPass::DcRefine : JpegPass::DcFirst;
        scan.band = 1;
    } else {
        scan.pass = refine ? JpegPass::AcRefine : JpegPass::AcFirst;
        scan.band = std::clamp(std::min(se, 63) - ss + 1, 1, 63);
    }
    return true;
}

} // namespace

JpegBlockWeight JpegScanWeight(JpegCoding coding, JpegPass pass)
{
    const auto i = static_cast<std::size_t>(pass);
    return coding == JpegCoding::Arithmetic ? kArithmetic[i] : kHuffman[i];
}

double JpegRestartWeight(JpegCoding coding)
{
    return coding == JpegCoding::Arithmetic ? kArithmeticRestart : kHuffmanRestart;
}

long long JpegScanWork(const JpegScanShape& scan)
{
    const JpegBlockWeight weight = JpegScanWeight(scan.coding, scan.pass);
    const double perBlock = weight.perBlock + weight.perCoefficient * scan.band;
    const double work = perBlock * static_cast<double>(scan.blocks) +
                        JpegRestartWeight(scan.coding) * static_cast<double>(scan.restarts);
    return kJpegWorkPerScan + static_cast<long long>(work);
}

double JpegDrawingWeight(bool quantized)
{
    return quantized ? kDrawingQuantized : kDrawing;
}

JpegStreamWork ReadAheadJpegWork(const unsigned char* data, std::size_t size)
{
    JpegStreamWork work;
    Reader in(data, size);
    if (in.Byte() != 0xFF || in.Byte() != 0xD8)
        return work;
    Frame frame;
    long long restartInterval = 0;
    for (;;) {
        const int marker = in.NextMarker();
        if (marker < 0 || marker == 0xD9 || marker == 0xD8)
            return work;
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue; // no length, nothing to read
        const int length = in.Word();
        if (length < 2)
            return work;
        const std::size_t body = static_cast<std::size_t>(length) - 2;
        if (body > in.Left())
            return work;
        Reader segment(in.Here(), body);
        in.Skip(body);
        switch (marker) {
        case 0xC0:
        case 0xC1:
        case 0xC2:
        case 0xC9:
        case 0xCA:
            if (frame.seen || !ReadFrame(segment, marker, frame))
                return work;
            break;
        case 0xDD:
            restartInterval = segment.Word();
            if (restartInterval < 0)
                return work;
            break;
        case 0xDA: {
            JpegScanShape scan;
            if (!frame.seen || !ReadScan(segment, frame, restartInterval, scan))
                return work;
            const std::size_t start = in.Pos();
            long long restartBytes = 0;
            in.SkipEntropyCodedSegment(restartBytes);
            ++work.scans;
            // Saturates far past any allowance, so that millions of scans of
            // the largest picture cannot overflow the count.
            work.scanWork = std::min(work.scanWork + JpegScanWork(scan), kSaturatedWork);
            work.entropyBytes += static_cast<long long>(in.Pos() - start) - restartBytes;
            break;
        }
        default:
            // Tables, comments, application segments, and the markers of
            // codings the decoder does not take (which it refuses).
            if ((marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xCC) ||
                (marker >= 0xF0 && marker <= 0xFD) || marker == 0xDE || marker == 0xDF || marker < 0xC0)
                return work;
            break;
        }
    }
}
