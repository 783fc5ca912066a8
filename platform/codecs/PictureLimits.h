#pragma once

#include <cstddef>

// Hard limits for pictures dropped into a cell, and the rules that keep what
// a picture costs in proportion to what its file holds. A file or header past
// one of them is refused before anything is allocated for its pixels, so that
// a hostile file of a few hundred bytes cannot make the program take gigabytes
// or spin for seconds. A cell shows 160 x 120; the limits leave room for every
// camera on the market (a 100-megapixel medium-format frame is 11648 x 8736)
// while keeping the largest decode within memory a desktop has.
//
// Where each is checked:
//  - file bytes: TGraphic::LoadFromFile through ReadFileBytes, from the
//    file's size, before reading it;
//  - side and pixels: the bitmap reader from the info header, ReadJpegHeader and
//    every JPEG decode from the frame header, each before the picture or any
//    decoder buffer is made;
//  - picture memory and JPEG coefficient blocks: ReadJpegHeader and every JPEG
//    decode, from the frame header and the file's size, before the decoder's
//    buffers are made; the JPEG library's memory manager (max_memory_to_use)
//    holds the decoder to the same amount;
//  - JPEG work: the JPEG library's progress monitor, called before each piece
//    of input it absorbs, so that a scan past the budget is refused before any
//    of its data is decoded.

// Either side. No camera takes a picture wider than about 14000 pixels;
// past 32768 a side is a stitched panorama or a forged header. Within it,
// rows and coordinates stay far inside the int the toolkit counts in.
inline constexpr long long kMaxPictureSide = 32768;

// Width x height. A decoded picture is held as 4 bytes a pixel, so this
// caps the largest single allocation of a decode at 480 MB.
inline constexpr long long kMaxPicturePixels = 120'000'000;

// Bytes read from one file, all of which are held while the picture is in
// its cell. An uncompressed 32-bit bitmap at the pixel limit is 480 MB, so
// every picture the other limits accept fits; a larger file cannot be one.
inline constexpr std::size_t kMaxPictureFileBytes = 512u << 20;

// The most one picture may make the program hold while it is read and first
// drawn: its file's bytes, the decoder's buffers and the rendition drawn from
// them. A bitmap never needs more than its bytes, since it is drawn straight
// from them; a progressive or multi-scan JPEG keeps every DCT coefficient of
// the picture while it is decoded, 128 bytes a block of 8 x 8 samples of a
// component: 360 MB for a colour picture at the pixel limit with the usual
// 2 x 2 chroma subsampling, which fits, and up to 960 MB for a full-resolution
// CMYK one, which does not.
inline constexpr long long kMaxPictureMemory = 512LL << 20;

// Of kMaxPictureMemory, what is kept for the rendition and for the JPEG
// library's row buffers and tables beside its coefficients: a few megabytes
// at the widest picture, a rendition a fraction of one.
inline constexpr long long kPictureWorkingMemory = 16LL << 20;

// The memory a JPEG decoder may take for the coefficients of a file of this
// many bytes: what the picture may hold less the file itself and the working
// memory, and never nothing (the library reads 0 as no limit).
inline constexpr long long JpegDecoderMemory(long long fileBytes)
{
    const long long left = kMaxPictureMemory - kPictureWorkingMemory - fileBytes;
    return left > 0 ? left : 1;
}

// Coefficient blocks a progressive or multi-scan JPEG may make the decoder
// hold, whatever its size: 128 MB of coefficients, a 44-megapixel colour photo
// with 2 x 2 chroma subsampling or a 22-megapixel one without. Past it, every
// block has to be paid for by the file: a Huffman-coded file spends at least
// one bit on each block's DC coefficient, so a complete picture of B blocks
// takes at least B / 8 bytes. A file far smaller than its picture (a header
// for 10954 x 10954 and a few kilobytes of empty scans) is refused before the
// decoder allocates anything, where a truncated download of an ordinary photo
// still shows what it holds.
inline constexpr long long kJpegBlocksWithoutData = 1LL << 20;
inline constexpr long long kJpegBlocksPerByte = 8;

// Blocks held for a JPEG file of this many bytes.
inline constexpr long long JpegBlocksAllowed(long long fileBytes)
{
    return kJpegBlocksWithoutData + kJpegBlocksPerByte * fileBytes;
}

// The decoder's work on one JPEG file, counted in blocks visited: every scan
// visits each block of each component it holds (a progressive file's scans
// refine the same coefficients again and again), and costs besides a fixed
// setting-up (its header, its Huffman tables) that takes about as long as
// visiting a hundred blocks. A block with no data to decode costs about 3 ns
// on this class of machine, a real one several times that.
//
// The budget is a base that covers every real photograph, plus an allowance
// for each byte of the file. The base, 64 million blocks (a quarter of a
// second of empty blocks), covers a 24-megapixel photo with one scan for each
// of the 64 coefficients of every component (36 million blocks with 2 x 2
// chroma subsampling) with room to spare; ordinary progressive files (ten
// scans or so) visit under 30 million even at the pixel limit. A byte buys 16
// blocks, about 50 ns, what decoding a byte of an ordinary progressive file
// takes, so a file never buys much more work than an honest decode of its
// size; a larger photo with many scans carries megabytes of data that pay for
// them. A scan is charged 256 blocks besides its own, more than its setting-up
// takes, while its header of about ten bytes buys 160: scans over a tiny
// picture cannot buy work either.
//
// The hostile files this is for visit billions: 499 empty DC scans over a
// 10954 x 10954 colour picture are 2.8 billion blocks, seven seconds, from a
// 7.6 KB file (whose coefficients alone are refused now). The same scans over
// a 43-megapixel picture, whose coefficients the base allows, stop at the
// 64th, after 0.2 s instead of 0.9.
inline constexpr long long kJpegWorkWithoutData = 64LL << 20;
inline constexpr long long kJpegWorkPerByte = 16;
inline constexpr long long kJpegWorkPerScan = 256;

// Blocks a JPEG file of this many bytes may have the decoder visit.
inline constexpr long long JpegWorkAllowed(long long fileBytes)
{
    return kJpegWorkWithoutData + kJpegWorkPerByte * fileBytes;
}

// True when a picture of this size may be accepted.
inline constexpr bool PictureSizeAllowed(long long width, long long height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}
