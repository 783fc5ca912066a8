// Feeds arbitrary bytes to the bitmap reader as a dropped ".bmp" file reaches
// it: the headers at loading, then the drawing at the cell's size, whatever
// size the picture claims within the limits. Any outcome but a picture or one
// of the platform's exceptions (a crash, a sanitizer report, another
// exception) is a fault, and so is a memory or time bomb: fuzz/run runs this
// under the picture memory (512 MiB) and a time limit.
#include "codecs/BmpReader.h"
#include "rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>

namespace {

// The whole picture, which no cell asks for, is made only up to this size:
// at the pixel limit its 4 bytes a pixel would alone come near the memory the
// fuzzer allows, without being a fault.
constexpr long long kLargestWhole = 16'000'000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const QSize picture = ReadBmpSize(data, size);
        if (picture.isEmpty())
            return 0;
        (void)ReadBmpRendition(data, size, 160, 120);
        if (static_cast<long long>(picture.width()) * picture.height() > kLargestWhole)
            return 0;
        const QImage whole = ReadBmp(data, size);
        (void)whole.pixel(whole.width() - 1, whole.height() - 1);
    } catch (const Exception&) {
        // A refused file: what the reader is for.
    }
    return 0;
}
