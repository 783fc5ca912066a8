#pragma once

// JPEG files that claim much and carry nothing: a frame header of any size,
// then scan after scan holding a single byte of data, as the hostile files that
// try to make a decoder spin are built. A progressive file's scans are DC
// scans over all components, which the decoder runs over every block of the
// picture, finding no data and taking every coefficient as zero; a sequential
// file has its one scan.

#include <cstddef>
#include <vector>

struct EmptyScansLayout {
    int width = 0;
    int height = 0;
    int components = 3;       // 1 grey, 3 YCbCr, 4 CMYK
    int lumaH = 1, lumaV = 1; // sampling factors of the first component; the others have 1 x 1
    bool progressive = true;
    int scans = 1; // of a progressive file
    // Comment segments after the header fill the file up to this many bytes
    // when it needs fewer; std::invalid_argument when that leaves 1 to 3.
    std::size_t fileBytes = 0;
};

std::vector<unsigned char> EmptyScansJpeg(const EmptyScansLayout& layout);
