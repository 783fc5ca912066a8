#include "EmptyScansJpeg.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>

namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& out, int v)
{
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// A marker segment: the marker, its length, its payload.
void Segment(Bytes& out, unsigned char marker, const Bytes& payload)
{
    out.push_back(0xFF);
    out.push_back(marker);
    Put16(out, static_cast<int>(payload.size()) + 2);
    out.insert(out.end(), payload.begin(), payload.end());
}

} // namespace

std::vector<unsigned char> EmptyScansJpeg(const EmptyScansLayout& layout)
{
    Bytes out = {0xFF, 0xD8};

    // One quantisation table, every step 1.
    Bytes dqt = {0x00};
    dqt.resize(1 + 64, 1);
    Segment(out, 0xDB, dqt);

    // The frame: 8-bit samples, the size, and the components, all on
    // quantisation table 0.
    Bytes sof = {8};
    Put16(sof, layout.height);
    Put16(sof, layout.width);
    sof.push_back(static_cast<unsigned char>(layout.components));
    for (int c = 0; c < layout.components; ++c) {
        const int factors = c == 0 ? (layout.lumaH << 4) | layout.lumaV : 0x11;
        sof.insert(sof.end(), {static_cast<unsigned char>(c + 1), static_cast<unsigned char>(factors), 0});
    }
    Segment(out, layout.progressive ? 0xC2 : 0xC0, sof);

    // A DC table, and for a sequential file an AC table, each with a single
    // one-bit code: a difference of 0, an end of block.
    for (const unsigned char tableClass : {0x00, 0x10}) {
        if (tableClass != 0 && layout.progressive)
            break;
        Bytes dht = {tableClass, 1};
        dht.resize(1 + 16, 0);
        dht.push_back(0);
        Segment(out, 0xC4, dht);
    }

    const std::size_t scanBytes = 2 + 2 + 1 + 2 * static_cast<std::size_t>(layout.components) + 3 + 1;
    const int scans = layout.progressive ? layout.scans : 1;
    const std::size_t needed = out.size() + scans * scanBytes + 2;
    std::size_t fill = layout.fileBytes > needed ? layout.fileBytes - needed : 0;
    if (fill > 0 && fill < 4)
        throw std::invalid_argument("a comment segment takes at least 4 bytes");
    while (fill > 0) {
        // A segment takes 4 bytes and up to 65533 of comment; never leave
        // less than a segment's 4 bytes for the next one.
        std::size_t payload = std::min<std::size_t>(fill - 4, 65533);
        const std::size_t left = fill - 4 - payload;
        if (left > 0 && left < 4)
            payload -= 4;
        Segment(out, 0xFE, Bytes(payload, 'x'));
        fill -= payload + 4;
    }

    // Scans over every component: a progressive file's DC scans (spectral
    // selection 0..0, no successive approximation), a sequential file's one
    // scan of all 64 coefficients; each with one byte of data.
    Bytes sos = {static_cast<unsigned char>(layout.components)};
    for (int c = 0; c < layout.components; ++c)
        sos.insert(sos.end(), {static_cast<unsigned char>(c + 1), 0x00});
    sos.insert(sos.end(), {0, static_cast<unsigned char>(layout.progressive ? 0 : 63), 0});
    for (int s = 0; s < scans; ++s) {
        Segment(out, 0xDA, sos);
        out.push_back(0x00);
    }
    out.insert(out.end(), {0xFF, 0xD9});
    return out;
}
