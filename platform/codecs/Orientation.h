#pragma once

// How a picture kept as a camera's sensor read it is turned to stand the way
// the camera was held, as the EXIF orientation tag gives it (values 1 to 8).
//
// Upright pixel (u, v) of the upright picture is stored pixel (x, y) of the
// W x H stored one, where x is u (v where the axes are swapped) and y is v
// (u where swapped), each then counted from the other end (W - 1 - x,
// H - 1 - y) where flipsColumns or flipsRows says so. A picture whose axes are
// swapped is H x W upright.
struct Orientation {
    bool swapsAxes = false;    // the stored rows are the upright picture's columns
    bool flipsColumns = false; // stored columns are taken from the right
    bool flipsRows = false;    // stored rows are taken from the bottom
};

// The turn an EXIF orientation value asks for: 1 none, 2 mirrored left to
// right, 3 turned half round, 4 mirrored top to bottom, 5 mirrored across the
// diagonal, 6 turned a quarter clockwise, 7 mirrored across the other
// diagonal, 8 turned a quarter anticlockwise. Any other value asks for none.
Orientation OrientationFromExif(int value);
