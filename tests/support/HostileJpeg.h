#pragma once

// JPEG files made to cost the decoder as much as a file of their size can:
// a frame header of any size, then scans of one kind, each carrying as little
// data as makes its blocks cost the most. They are written marker by marker,
// not encoded: no encoder writes such scans.
//
// Grey progressive files (sequential ones are colour files whose scans all
// hold the first component, so that the decoder keeps the coefficients and
// takes scan after scan). By kind:
//  - Sequential: one component's every coefficient, with no data: the
//    decoder finds none and takes each block as empty.
//  - DC first, DC refinement: the DC coefficient, with no data; a refinement
//    scan still reads a bit for every block.
//  - AC first, AC refinement: a band of AC coefficients, its blocks in end-of-
//    band runs of 32767 (two bytes a run); a refinement scan goes through the
//    band of every block in a run. Before the refinement scans, a DC scan and
//    an AC scan of the whole band set their first bits.
// With arithmetic coding no scan has data at all: the decoder reads zeros,
// and decides every coefficient from them.

#include <cstddef>
#include <vector>

enum class HostileCoding { Huffman, Arithmetic };
enum class HostilePass { Sequential, DcFirst, DcRefine, AcFirst, AcRefine };

// Where padding goes: segments that buy nothing, between the frame and the
// scans.
enum class HostilePadding {
    None,
    Comment,     // COM segments
    Application, // APP15 segments
    Tables,      // the same quantisation table, over and over (DQT)
    FillBytes,   // 0xFF fill bytes before a marker
};

struct HostileJpegLayout {
    int width = 0;
    int height = 0;
    HostileCoding coding = HostileCoding::Huffman;
    HostilePass pass = HostilePass::DcFirst;
    int band = 63;                // AC scans: coefficients 1 .. band
    int scans = 1;                // of the kind
    unsigned restartInterval = 0; // a restart marker after every so many blocks
    HostilePadding padding = HostilePadding::None;
    std::size_t paddingBytes = 0; // about this many bytes of it
};

std::vector<unsigned char> HostileJpeg(const HostileJpegLayout& layout);
