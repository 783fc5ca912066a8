#pragma once

#include <vector>

// A PNG file of 8-bit RGB whose header declares width x height and whose
// image data holds `rows` rows of zeros (all of them when rows < 0): a
// picture of any claimed size in a file of a few hundred kilobytes at most,
// as a hostile clipboard would offer it.
std::vector<unsigned char> PngOfZeros(unsigned width, unsigned height, long long rows = -1);
