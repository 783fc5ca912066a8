#pragma once

#include <cstddef>

// Reads the orientation tag (0x0112) from the first image file directory of
// an EXIF block: the body of a JPEG file's APP1 segment, which begins with
// "Exif" and two zero bytes. Gives 1 (as stored) for a block that is not
// EXIF, is damaged, or holds no such tag, or no valid value (1 to 8) in it.
// Never raises: a picture shows as stored when its EXIF block cannot be read.
int ReadExifOrientation(const unsigned char* block, std::size_t size);
