#pragma once

#include <QImage>

#include <cstddef>

// The reader of PNG pictures held in memory (pictures pasted from the
// clipboard), on libpng. The header is checked against the picture limits
// before any pixel memory is taken, so a few hundred bytes that claim
// 20000 x 20000 pixels cost nothing. A transparent picture is laid over
// white, the colour of the paper it is pasted onto. Raises EPNG for data
// libpng does not accept (with libpng's reason), EPictureTooLarge or
// EPictureTooCostly for a picture past the limits, EOutOfMemory.

// The whole picture, QImage::Format_RGB888: three bytes a pixel, so that a
// picture at the pixel limit stays well inside the picture memory.
QImage ReadPng(const unsigned char* data, std::size_t size);
