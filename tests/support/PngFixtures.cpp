/*
 * Builds a PNG file in memory: the fixed signature, then an IHDR, one IDAT and an empty IEND
 * chunk, each framed by Chunk. The image data is all-zero rows streamed through zlib, so a header
 * can claim a huge size while the file stays small.
 */
#include "PngFixtures.h"

#include <cstdint>
#include <string>
#include <zlib.h>

namespace {

// Writes the value big-endian, most significant byte first: 0x01020304 becomes 01 02 03 04.
void Put32(std::vector<unsigned char>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

void Chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data)
{
    Put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The CRC covers the type and the data but not the length, which is why `start` is taken after
    // the length is written.
    Put32(out,
          static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

} // namespace

std::vector<unsigned char> PngOfZeros(unsigned width, unsigned height, long long rows)
{
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    Put32(header, width);
    Put32(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    Chunk(out, "IHDR", header);

    // Each row: its filter byte and three zero bytes a pixel, deflated a row
    // at a time so that no more than a row is ever held here.
    const long long count = rows < 0 ? height : rows;
    // One row is 1 + 3 × width bytes: width 2 gives 7 bytes, all zero, so the filter byte is 0
    // (none).
    const std::vector<unsigned char> row(1 + 3 * static_cast<std::size_t>(width), 0);
    std::vector<unsigned char> compressed(1 << 16);
    std::vector<unsigned char> idat;
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    // Runs count + 1 times. The extra pass feeds no input and calls Z_FINISH, which ends the
    // deflate stream. With rows 0, IDAT holds only that empty stream.
    for (long long y = 0; y <= count; ++y) {
        const bool last = y == count;
        z.next_in = const_cast<unsigned char*>(row.data());
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        // A full output buffer means deflate may still have more to emit, so it is called again
        // until some room is left over.
        do {
            z.next_out = compressed.data();
            z.avail_out = static_cast<uInt>(compressed.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            idat.insert(idat.end(), compressed.data(), z.next_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    Chunk(out, "IDAT", idat);
    Chunk(out, "IEND", {});
    return out;
}
