/*
 * Reads an EXIF block's orientation through libexif, falling back to 1 whenever a check fails. A
 * unique_ptr whose deleter drops the library's reference owns the loaded data, so each return
 * releases it.
 */
#include "codecs/ExifOrientation.h"

#include <climits>
#include <cstring>
#include <memory>

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>

namespace {

struct ExifDataRelease {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

constexpr unsigned char kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

} // namespace

int ReadExifOrientation(const unsigned char* block, std::size_t size)
{
    // Blocks over UINT_MAX bytes are refused because the load takes an unsigned int length, which
    // the cast below would otherwise cut short.
    if (block == nullptr || size < sizeof kExifHeader || size > UINT_MAX ||
        std::memcmp(block, kExifHeader, sizeof kExifHeader) != 0)
        return 1;
    const std::unique_ptr<ExifData, ExifDataRelease> exif(exif_data_new());
    if (!exif)
        return 1;
    // Read as written: the library would otherwise add the entries it thinks
    // mandatory and change others to fit the standard.
    exif_data_unset_option(exif.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(exif.get(), block, static_cast<unsigned int>(size));
    const ExifEntry* entry = exif_content_get_entry(exif->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // At least two bytes are needed for exif_get_short to read.
    if (entry == nullptr || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 ||
        entry->data == nullptr || entry->size < 2)
        return 1;
    // The byte order is the one the loaded block declares.
    const int value = exif_get_short(entry->data, exif_data_get_byte_order(exif.get()));
    return value >= 1 && value <= 8 ? value : 1;
}
