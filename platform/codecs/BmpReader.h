#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

// The reader of Windows bitmap files (starting with their 14-byte file
// header) held in memory. Every check a file can fail is made on its headers,
// before any pixel is drawn: all three functions raise alike for a file
// (EReadError, EInvalidGraphic, EPictureTooLarge), and a drawing raises
// nothing else but EOutOfMemory. An empty file (no bytes) is no picture.

// Checks a file's headers and returns the size of its picture; 0 x 0 for an
// empty file.
QSize ReadBmpSize(const unsigned char* data, std::size_t size);

// The whole picture, QImage::Format_RGB32.
QImage ReadBmp(const unsigned char* data, std::size_t size);

// The picture drawn straight from the file at width x height: pixel (x, y)
// is, bit for bit, pixel (NearestSourceIndex(x, width, W),
// NearestSourceIndex(y, height, H)) of what ReadBmp gives for a W x H
// picture. Only the rows and pixels the drawing takes are read; a run-length
// picture is decoded one row at a time, so memory and work follow the file's
// data and the drawing's size, not the size the picture claims. Null for an
// empty file or a size below 1.
QImage ReadBmpRendition(const unsigned char* data, std::size_t size, int width, int height);
