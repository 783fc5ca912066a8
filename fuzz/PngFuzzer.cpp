// Feeds arbitrary bytes to the PNG reader as data pasted from the clipboard
// reaches it: the whole picture at pasting, then the drawing at the cell's
// size. Any outcome but a picture or one of the platform's exceptions (a
// crash, a sanitizer report, another exception) is a fault, and so is a
// memory or time bomb: fuzz/run runs this under the picture memory (512 MiB)
// and a time limit.
#include "codecs/PngReader.h"
#include "codecs/Stretch.h"
#include "rtl/Exceptions.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const QImage picture = ReadPng(data, size);
        (void)StretchNearest(picture, 160, 120);
    } catch (const Exception&) {
        // Refused data: what the reader is for.
    }
    return 0;
}
