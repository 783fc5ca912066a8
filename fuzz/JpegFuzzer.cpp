// Feeds arbitrary bytes to the JPEG codec as a dropped ".jpg" file reaches it
// through the JPEG picture: loading reads the header, the first drawing
// decodes at the cell's size,
// whatever size the picture claims within the limits. Any outcome but a
// picture or one of the platform's exceptions (a crash, a sanitizer report,
// another exception) is a fault, and so is a memory or time bomb: fuzz/run
// runs this under the picture memory (512 MiB) and a time limit.
#include "codecs/JpegCodec.h"
#include "rtl/Exceptions.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// A picture's full pixels, which no cell asks for, are made only up to this
// size: at the pixel limit their 4 bytes a pixel would alone come near the
// memory the fuzzer allows, without being a fault.
constexpr long long kLargestWhole = 16'000'000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<unsigned char> bytes(data, data + size);
    JpegHeader header;
    try {
        header = ReadJpegHeader(bytes.data(), bytes.size());
    } catch (const Exception&) {
        return 0; // refused from its header
    }
    try {
        (void)DecodeJpegRendition(bytes.data(), bytes.size(), 160, 120);
    } catch (const Exception&) {
        return 0; // refused at its first drawing, which is never tried again
    }
    if (static_cast<long long>(header.width) * header.height > kLargestWhole)
        return 0;
    try {
        const QImage pixels = DecodeJpeg(bytes.data(), bytes.size());
        if (!pixels.isNull())
            (void)pixels.pixel(pixels.width() - 1, pixels.height() - 1);
    } catch (const Exception&) {
    }
    return 0;
}
