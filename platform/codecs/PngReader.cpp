#include "codecs/PngReader.h"

#include "codecs/PictureLimits.h"
#include "rtl/Exceptions.h"

#include <png.h>

namespace {

// libpng's simplified reader: its state is freed on every way out. Errors
// inside libpng end in the reader's own frame and come back as a false
// result with a message, so no jump ever crosses this program's frames.
class PngImage {
public:
    PngImage() { image_.version = PNG_IMAGE_VERSION; }
    ~PngImage() { png_image_free(&image_); }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    png_image* get() { return &image_; }

    [[noreturn]] void Fail() const { throw EPNG(image_.message); }

private:
    png_image image_{};
};

constexpr long long kBytesPerPixel = 3;

} // namespace

QImage ReadPng(const unsigned char* data, std::size_t size)
{
    PngImage png;
    if (png_image_begin_read_from_memory(png.get(), data, size) == 0)
        png.Fail();
    const long long width = png.get()->width;
    const long long height = png.get()->height;
    if (!PictureSizeAllowed(width, height))
        throw EPictureTooLarge(width, height);
    // The data stays held beside the pixels while they are decoded.
    if (static_cast<long long>(size) + width * height * kBytesPerPixel >
        kMaxPictureMemory - kPictureWorkingMemory)
        throw EPictureTooCostly(width, height);

    png.get()->format = PNG_FORMAT_RGB;
    QImage pixels(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB888);
    if (pixels.isNull())
        throw EOutOfMemory();
    png_color white{};
    white.red = white.green = white.blue = 0xFF;
    if (png_image_finish_read(png.get(), &white, pixels.bits(),
                              static_cast<png_int_32>(pixels.bytesPerLine()), nullptr) == 0)
        png.Fail();
    return pixels;
}
