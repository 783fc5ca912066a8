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
//  - JPEG work: ReadJpegHeader and every JPEG decode, from the stream's
//    markers read ahead before the decoder starts; the JPEG library's
//    progress monitor holds the decode to what was read ahead, and to a hard
//    ceiling of CPU time.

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
// memory, and never nothing.
inline constexpr long long JpegDecoderMemory(long long fileBytes)
{
    const long long left = kMaxPictureMemory - kPictureWorkingMemory - fileBytes;
    return left > 0 ? left : 1;
}

// What the JPEG library's memory manager is told it may take (its
// max_memory_to_use, where 0 means no limit): the picture memory less the
// file. The library counts there everything it has allocated when it makes
// its coefficient buffers (tables, row buffers), so a file whose
// coefficients fit in JpegDecoderMemory always fits in this, and the
// library's own "out of memory" is never what refuses a file.
inline constexpr long long JpegLibraryMemory(long long fileBytes)
{
    const long long left = kMaxPictureMemory - fileBytes;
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

// The decoder's work on one JPEG file, in nanoseconds of a desktop of today
// as JpegWork.h models it: its scans, each weighed by its kind, its spectral
// band and its restart markers, and the drawing of the rows a picture is
// drawn from. The stream's markers are read ahead, and a file whose work is
// past its allowance is refused before any of it is done, from its header;
// one within it is decoded to its end.
//
// The allowance is a base that any file has, half a second, plus an
// allowance for each byte of entropy-coded data: the data of the scans, which
// is what a real photograph is made of. Comments, application segments,
// tables, fill bytes and restart markers buy nothing, so that padding a file
// cannot buy work. A byte buys 10 microseconds: the most heavily compressed
// photographs with the most scans need about 7 (a 64-megapixel photo at
// quality 5 rewritten into 380 scans, one for each coefficient and bit of
// each component, holds 498 KB of data for 4.1 s of modelled work). A file of little data that
// claims much work (hundreds of scans over a large picture, or scans whose
// every block costs a hundred nanoseconds with no data at all) is refused from
// its header, in milliseconds, however it is padded. Data that buys work
// without being worth it (zeros in an arithmetic-coded scan, which the
// decoder reads as decisions) is held by the ceiling below.
inline constexpr long long kJpegWorkWithoutData = 500'000'000;
inline constexpr long long kJpegWorkPerEntropyByte = 10'000;

// Nanoseconds of modelled work a JPEG file with this many bytes of
// entropy-coded data may have the decoder do.
inline constexpr long long JpegWorkAllowed(long long entropyBytes)
{
    return kJpegWorkWithoutData + kJpegWorkPerEntropyByte * entropyBytes;
}

// The last line, whatever the model says: a decode that has taken this much of
// the processor's time is stopped and the file refused as too costly. The
// decoder's progress monitor looks at the thread's CPU time as it goes. No
// file the model accepts comes near it on the machines the program is for.
inline constexpr long long kJpegDecodeCpuCeilingNanoseconds = 8'000'000'000;

// True when a picture of this size may be accepted.
inline constexpr bool PictureSizeAllowed(long long width, long long height)
{
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}
