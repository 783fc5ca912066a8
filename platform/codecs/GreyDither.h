#pragma once

#include <cstddef>
#include <vector>

// The grey levels a grey picture is drawn through, and the dithering between
// them: exactly what the JPEG library's one-pass quantizer gives for one
// component asked for 236 colours with its default Floyd-Steinberg error
// diffusion (jquant1.c), level for level. The library's own quantizer takes
// about ten nanoseconds a pixel; this one does the same arithmetic in a
// fraction of that, so that a grey picture, whose every row has to be dithered
// for the rows a cell shows to come out right, costs little more to draw than
// a colour one.
//
// The levels are spread evenly from 0 to 255, 0 and 255 included; each pixel
// takes the level nearest to its value plus the error carried to it (7/16 of
// the previous pixel's, and 3/16, 5/16, 1/16 of the row above's), the rows
// going left to right and right to left in turn.
class GreyDither {
public:
    static constexpr int kLevels = 236;

    // For rows of `width` samples, the first row next.
    explicit GreyDither(std::size_t width);

    // Replaces the samples of the next row by the levels they are drawn as.
    // Every row of the picture must go through, in order: each carries its
    // errors into the next.
    void Row(unsigned char* samples);

private:
    std::size_t width_;
    // Sixteen times the error carried to each pixel of the next row, with an
    // entry beyond each end.
    std::vector<short> errors_;
    bool oddRow_ = false;
};
