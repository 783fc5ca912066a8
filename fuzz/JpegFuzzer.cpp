// Feeds arbitrary bytes to a JPEG picture as a dropped ".jpg" file reaches it:
// loading reads the header, the first drawing decodes at the cell's size,
// whatever size the picture claims within the limits. Any outcome but a
// picture or one of the platform's exceptions (a crash, a sanitizer report,
// another exception) is a fault, and so is a memory or time bomb: fuzz/run
// runs this under the picture memory (512 MiB) and a time limit.
#include "Exceptions.h"
#include "Jpeg.h"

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
    TJPEGImage picture;
    try {
        picture.LoadFromData(std::vector<unsigned char>(data, data + size));
    } catch (const Exception&) {
        return 0; // refused from its header
    }
    try {
        (void)picture.Rendition(160, 120);
    } catch (const Exception&) {
        return 0; // refused at its first drawing, which is never tried again
    }
    if (static_cast<long long>(picture.Width()) * picture.Height() > kLargestWhole)
        return 0;
    try {
        if (const QImage* pixels = picture.Pixels())
            (void)pixels->pixel(pixels->width() - 1, pixels->height() - 1);
    } catch (const Exception&) {
    }
    return 0;
}
