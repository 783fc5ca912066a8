/*
 * Builds JPEG streams that declare a picture but carry little or no entropy data, as
 * HostileJpegLayout describes. HostileJpeg writes SOI, a quantisation table and the frame header.
 * Next come one-code Huffman tables unless arithmetic coding is chosen, an optional restart
 * interval and Pad's padding. Then it writes the scans the chosen pass needs and EOI. Scan writes
 * each scan's header, naming component 1 only, and its data, using BitWriter for end-of-band runs.
 */
#include "HostileJpeg.h"

#include <algorithm>
#include <cstddef>

namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& out, std::size_t v)
{
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// A marker segment: the marker, its length, its payload.
void Segment(Bytes& out, unsigned char marker, const Bytes& payload)
{
    out.push_back(0xFF);
    out.push_back(marker);
    Put16(out, payload.size() + 2);
    out.insert(out.end(), payload.begin(), payload.end());
}

// A Huffman table of a single one-bit code: '0' stands for `symbol`.
Bytes OneCodeTable(unsigned char tableClass, unsigned char symbol)
{
    // Table class and id, then counts of codes for lengths 1 to 16 with a single code of length 1,
    // then its symbol.
    Bytes dht = {tableClass, 1};
    dht.resize(1 + 16, 0);
    dht.push_back(symbol);
    return dht;
}

// Entropy-coded bytes: bits packed from the top, 0xFF stuffed with a 0, the
// last byte filled with ones.
class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out_(out) {}
    void Put(unsigned bits, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            // Bits go in from the most significant end: Put(5, 3) appends 1, 0, 1.
            current_ = static_cast<unsigned>(current_ << 1) | ((bits >> i) & 1);
            if (++filled_ == 8)
                Flush();
        }
    }
    void Finish()
    {
        while (filled_ != 0)
            Put(1, 1);
    }

private:
    void Flush()
    {
        out_.push_back(static_cast<unsigned char>(current_));
        if (current_ == 0xFF)
            out_.push_back(0);
        current_ = 0;
        filled_ = 0;
    }
    Bytes& out_;
    unsigned current_ = 0;
    int filled_ = 0;
};

// A scan's header and its data, for `blocks` blocks of component 1.
void Scan(Bytes& out, const HostileJpegLayout& layout, int ss, int se, int ah, int al, long long blocks)
{
    Segment(out, 0xDA,
            {1, 1, 0x00, static_cast<unsigned char>(ss), static_cast<unsigned char>(se),
             static_cast<unsigned char>((ah << 4) | al)});
    // End-of-band runs are written only for Huffman AC scans; DC scans and arithmetic scans get
    // none.
    const bool runs = layout.coding == HostileCoding::Huffman && ss > 0;
    const long long interval = layout.restartInterval;
    // One segment per restart interval, rounded up: 10 blocks at interval 4 make 3 segments of 4,
    // 4 and 2 blocks.
    const long long segments = interval > 0 ? (blocks + interval - 1) / interval : 1;
    for (long long segment = 0; segment < segments; ++segment) {
        if (segment > 0) {
            out.push_back(0xFF);
            // Restart markers RST0 to RST7 cycle, one before each segment after the first.
            out.push_back(static_cast<unsigned char>(0xD0 + (segment - 1) % 8));
        }
        if (runs) {
            // End-of-band runs of 32767 blocks: the code of EOB14 and 14 ones.
            const long long covered = interval > 0 ? std::min(interval, blocks - segment * interval) : blocks;
            BitWriter bits(out);
            // Each run is the lone code '0', which the AC table maps to EOB14, plus 14 extra bits
            // added to 16384. For 40000 blocks, the first run is 32767 (14 ones) and the second is
            // 7233, coded with extra 0, which still claims 16384 blocks.
            for (long long done = 0; done < covered; done += 32767) {
                const long long run = std::min(32767LL, covered - done);
                bits.Put(0, 1);
                bits.Put(static_cast<unsigned>(run - 16384 > 0 ? run - 16384 : 0), 14);
            }
            bits.Finish();
        } else if (layout.coding == HostileCoding::Huffman && interval == 0) {
            out.push_back(0x00); // a byte, then the data has run out
        }
    }
}

void Pad(Bytes& out, const HostileJpegLayout& layout)
{
    // Each comment or application segment takes the whole remainder as payload but counts payload
    // plus 4 against it, so 100 bytes asked for give one 104-byte segment.
    std::size_t left = layout.paddingBytes;
    while (left > 0) {
        switch (layout.padding) {
        case HostilePadding::None:
            return;
        case HostilePadding::Comment:
        case HostilePadding::Application: {
            const std::size_t payload = std::min<std::size_t>(left, 65533);
            Segment(out, layout.padding == HostilePadding::Comment ? 0xFE : 0xEF, Bytes(payload, 'x'));
            left -= std::min(left, payload + 4);
            break;
        }
        case HostilePadding::Tables: {
            Bytes dqt = {0x00};
            dqt.resize(1 + 64, 1);
            Segment(out, 0xDB, dqt);
            // A table segment is 69 bytes: marker, length and 65 bytes of table.
            left -= std::min<std::size_t>(left, 69);
            break;
        }
        case HostilePadding::FillBytes:
            out.insert(out.end(), left, 0xFF);
            left = 0;
            break;
        }
    }
}

} // namespace

std::vector<unsigned char> HostileJpeg(const HostileJpegLayout& layout)
{
    Bytes out = {0xFF, 0xD8};
    Bytes dqt = {0x00};
    dqt.resize(1 + 64, 1);
    Segment(out, 0xDB, dqt);

    const bool arithmetic = layout.coding == HostileCoding::Arithmetic;
    const bool sequential = layout.pass == HostilePass::Sequential;
    // Sequential frames get three components, progressive frames one, all sampled 1 by 1.
    const int components = sequential ? 3 : 1;
    Bytes sof = {8};
    Put16(sof, static_cast<std::size_t>(layout.height));
    Put16(sof, static_cast<std::size_t>(layout.width));
    sof.push_back(static_cast<unsigned char>(components));
    for (int c = 0; c < components; ++c)
        sof.insert(sof.end(), {static_cast<unsigned char>(c + 1), 0x11, 0});
    // SOF1 or SOF2 with Huffman coding, SOF9 or SOF10 with arithmetic.
    Segment(out, sequential ? (arithmetic ? 0xC9 : 0xC1) : (arithmetic ? 0xCA : 0xC2), sof);

    if (!arithmetic) {
        Segment(out, 0xC4, OneCodeTable(0x00, 0x00)); // DC: a difference of 0
        // AC: an end of block for a sequential scan, a run of 2^14 and more for a progressive one
        Segment(out, 0xC4, OneCodeTable(0x10, sequential ? 0x00 : 0xE0));
    }
    if (layout.restartInterval > 0) {
        Bytes dri;
        Put16(dri, layout.restartInterval);
        Segment(out, 0xDD, dri);
    }
    Pad(out, layout);

    // 8 by 8 blocks of a 1 by 1 component, rounded up: 100 by 50 gives 13 * 7 = 91.
    const long long blocks = static_cast<long long>((layout.width + 7) / 8) * ((layout.height + 7) / 8);
    const int band = std::clamp(layout.band, 1, 63);
    switch (layout.pass) {
    case HostilePass::Sequential:
        for (int s = 0; s < layout.scans; ++s)
            Scan(out, layout, 0, 63, 0, 0, blocks);
        break;
    case HostilePass::DcFirst:
        for (int s = 0; s < layout.scans; ++s)
            Scan(out, layout, 0, 0, 0, 0, blocks);
        break;
    case HostilePass::DcRefine:
        // A DC first scan at Al 1 precedes the refinements at Ah 1, Al 0.
        Scan(out, layout, 0, 0, 0, 1, blocks);
        for (int s = 0; s < layout.scans; ++s)
            Scan(out, layout, 0, 0, 1, 0, blocks);
        break;
    case HostilePass::AcFirst:
        // AC passes start with a DC first scan, which progressive decoding requires before AC
        // scans.
        Scan(out, layout, 0, 0, 0, 0, blocks);
        for (int s = 0; s < layout.scans; ++s)
            Scan(out, layout, 1, band, 0, 0, blocks);
        break;
    case HostilePass::AcRefine:
        Scan(out, layout, 0, 0, 0, 0, blocks);
        // The AC first scan uses Al 1 so that the later scans with Ah 1 refine it.
        Scan(out, layout, 1, band, 0, 1, blocks);
        for (int s = 0; s < layout.scans; ++s)
            Scan(out, layout, 1, band, 1, 0, blocks);
        break;
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}
