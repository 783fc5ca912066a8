/*
 * Keeps one picture decoded into a QImage that the object owns; loading replaces it with whatever
 * ReadPng returns, and a null image counts as empty and gives no pixels.
 */
#include "vcl/PngImage.h"

#include "codecs/PngReader.h"

#include <QImage>

TPngImage::TPngImage() : image_(std::make_unique<QImage>()) {}

TPngImage::~TPngImage() = default;

bool TPngImage::Empty() const
{
    return image_->isNull();
}

int TPngImage::Width() const
{
    return image_->width();
}

int TPngImage::Height() const
{
    return image_->height();
}

void TPngImage::LoadFromData(std::vector<unsigned char> data)
{
    *image_ = ReadPng(data.data(), data.size());
}

const QImage* TPngImage::Pixels()
{
    return image_->isNull() ? nullptr : image_.get();
}
