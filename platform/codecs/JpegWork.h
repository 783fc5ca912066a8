#pragma once

#include <cstddef>

// What decoding a JPEG stream costs, and the read-ahead that finds it out
// before the decoder starts.
//
// A decode's work is the work of its scans plus the work of drawing the rows
// asked for. A scan visits every block of the components it holds, and what a
// block costs depends on the kind of scan far more than on the data the block
// carries: an empty block of a DC scan takes about a nanosecond, a block of an
// arithmetic-coded refinement scan a hundred times that, since the decoder
// goes through every coefficient of the scan's band whether the file spends a
// bit on it or not. The model weighs each kind of scan by what its blocks cost
// when they carry no data, measured on a desktop of today (the benchmark
// mosaica_scan_weights prints each measured next to its weight); data, where there
// is some, adds its own decoding, which the file's bytes pay for.
//
// Work is counted in nanoseconds of such a machine.

// How a scan's data is coded.
enum class JpegCoding { Huffman, Arithmetic };

// What a scan sends of each block of its components.
enum class JpegPass {
    Sequential, // every coefficient at once (baseline and extended files)
    DcFirst,    // progressive: the DC coefficient's first bits
    DcRefine,   // progressive: one more bit of the DC coefficient
    AcFirst,    // progressive: a band of AC coefficients' first bits
    AcRefine,   // progressive: one more bit of a band of AC coefficients
};

// What a block of a scan costs: a part whatever the scan's spectral band, and
// a part for each coefficient of the band, which the decoder goes through one
// by one.
struct JpegBlockWeight {
    double perBlock;
    double perCoefficient;
};

// The weight of a kind of scan, in nanoseconds.
JpegBlockWeight JpegScanWeight(JpegCoding coding, JpegPass pass);

// What a restart marker in a scan costs the decoder, in nanoseconds: it
// resets its state (for arithmetic coding, every adaptive probability).
double JpegRestartWeight(JpegCoding coding);

// What setting up one scan costs, whatever its size: reading its header and
// making its decoding tables.
inline constexpr long long kJpegWorkPerScan = 2000;

// One scan as the model sees it.
struct JpegScanShape {
    JpegCoding coding = JpegCoding::Huffman;
    JpegPass pass = JpegPass::Sequential;
    long long blocks = 0;   // of all its components
    int band = 64;          // coefficients in its spectral band
    long long restarts = 0; // restart markers the decoder takes on its way
};

// The work of one scan, in nanoseconds.
long long JpegScanWork(const JpegScanShape& scan);

// What drawing costs for each block whose samples the decoder makes: the
// inverse DCT, block smoothing, upsampling and colour conversion, and for a
// grey picture the quantizer's dithering of its 64 samples.
double JpegDrawingWeight(bool quantized);

// What the read-ahead found in a stream: its scans and their work, and the
// entropy-coded data that buys allowance. Only the data of scans counts: the
// bytes of comments, application segments, tables, fill bytes and restart
// markers buy nothing.
struct JpegStreamWork {
    long long scans = 0;
    long long scanWork = 0;     // nanoseconds, JpegScanWork of every scan
    long long entropyBytes = 0; // in the scans' entropy-coded segments, restart markers left out
};

// Walks a stream's markers as the decoder will read them, without decoding
// the entropy-coded data (it only looks for the marker that ends each
// scan's), from SOI to EOI or to where the stream ends or stops making sense
// (where the decoder will stop too). Each scan is weighed by the frame header
// before it; a scan before any frame header is not counted (the decoder
// refuses it). Takes a few nanoseconds a byte at most.
JpegStreamWork ReadAheadJpegWork(const unsigned char* data, std::size_t size);
