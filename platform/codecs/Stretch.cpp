/*
 * Scales a picture by nearest neighbour: the source column of every target column is worked out
 * once, then each target row takes its source row from NearestSourceIndex and copies pixels
 * through that column table. An RGB888 source is read in place, three bytes a pixel; any other
 * format is converted to RGB32 first unless it already is. The result is always RGB32.
 */
#include "codecs/Stretch.h"

#include "rtl/Exceptions.h"

std::vector<int> NearestSourceIndices(int n, int m)
{
    // A zero or negative n gives an empty vector instead of a huge size.
    std::vector<int> indices(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i)
        indices[static_cast<size_t>(i)] = NearestSourceIndex(i, n, m);
    return indices;
}

QImage StretchNearest(const QImage& source, int width, int height)
{
    // A null source or a non-positive size gives a null image, not an exception.
    if (source.isNull() || width <= 0 || height <= 0)
        return QImage();
    QImage out(width, height, QImage::Format_RGB32);
    if (out.isNull())
        throw EOutOfMemory();
    // For example, 2 target columns from 5 source columns give (1 × 5) / 4 = 1 and (3 × 5) / 4 =
    // 3.
    const std::vector<int> columns = NearestSourceIndices(width, source.width());
    if (source.format() == QImage::Format_RGB888) {
        // Read as it is: a copy in four bytes a pixel would take a third
        // more than the picture itself.
        for (int y = 0; y < height; ++y) {
            const uchar* in = source.constScanLine(NearestSourceIndex(y, height, source.height()));
            auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < width; ++x) {
                // RGB888 packs pixels with no gap inside a row, so column c starts at byte 3c.
                const uchar* p = in + 3 * static_cast<size_t>(columns[static_cast<size_t>(x)]);
                row[x] = qRgb(p[0], p[1], p[2]);
            }
        }
        return out;
    }
    // Only a source in another format is converted into a new image.
    const QImage src =
        source.format() == QImage::Format_RGB32 ? source : source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const auto* in =
            reinterpret_cast<const QRgb*>(src.constScanLine(NearestSourceIndex(y, height, src.height())));
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = in[columns[static_cast<size_t>(x)]];
    }
    return out;
}
