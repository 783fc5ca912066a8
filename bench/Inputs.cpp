/*
 * Makes synthetic photograph-like pictures and writes them as files for the benchmarks.
 * PhotoLikePicture builds each pixel from sine tables precomputed per axis and channel, hashed
 * per-pixel grain, and fourteen discs blended on top, all drawn from the variant number, so a
 * given size and variant always yields the same picture. EncodeProgressive hands a picture to the
 * JPEG fixture encoder, and the writers open, write, close and then check the stream, throwing on
 * a failed create or write.
 */
#include "Inputs.h"

#include "BmpFixtures.h"
#include "JpegFixtures.h"
#include "rtl/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace {

constexpr double kTau = 6.283185307179586;

// A cheap, well-mixed hash for per-pixel noise.
std::uint32_t Mix(std::uint32_t v)
{
    // Alternating xor-shift and multiply rounds; unsigned multiplication wraps modulo 2^32, so the
    // overflow here is defined.
    v ^= v >> 16;
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    v *= 0x846CA68Bu;
    v ^= v >> 16;
    return v;
}

struct Disc {
    double cx, cy, r;
    int colour[3];
};

} // namespace

QImage PhotoLikePicture(int width, int height, int variant)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // A zero or negative size gives a null image and throws here, which also keeps the modulo by
    // width and height below from dividing by zero.
    if (picture.isNull())
        throw EOutOfMemory();
    // Shifts every sine by 0.7 radians per variant, so board variants 1 to 9 get different fields
    // from one formula.
    const double phase = 0.7 * variant;
    // Separable parts, one table a channel and axis: broad colour fields
    // across and down, and a finer texture.
    std::vector<double> across(static_cast<size_t>(width) * 3);
    std::vector<double> down(static_cast<size_t>(height) * 3);
    std::vector<double> textureX(static_cast<size_t>(width));
    std::vector<double> textureY(static_cast<size_t>(height));
    for (int c = 0; c < 3; ++c) {
        for (int x = 0; x < width; ++x)
            across[static_cast<size_t>(x) * 3 + c] =
                55 * std::sin(kTau * x / (width * (0.8 + 0.15 * c)) + phase + c) +
                18 * std::sin(kTau * x / (431.0 + 57 * c) + phase);
        for (int y = 0; y < height; ++y)
            down[static_cast<size_t>(y) * 3 + c] =
                45 * std::cos(kTau * y / (height * (1.1 - 0.1 * c)) + phase) +
                15 * std::sin(kTau * y / (353.0 + 41 * c) - phase);
    }
    for (int x = 0; x < width; ++x)
        textureX[static_cast<size_t>(x)] = std::sin(kTau * x / 23.0 + phase);
    for (int y = 0; y < height; ++y)
        textureY[static_cast<size_t>(y)] = std::sin(kTau * y / 17.0 - phase);

    std::vector<Disc> discs;
    std::uint32_t seed = Mix(static_cast<std::uint32_t>(variant) + 12345u);
    // Each draw adds a constant to the seed and rehashes it; draws are taken in a fixed order, so
    // the discs depend only on the variant and the size.
    const auto next = [&seed] { return (seed = Mix(seed + 0x9E3779B9u)); };
    for (int i = 0; i < 14; ++i) {
        Disc d{};
        d.cx = next() % static_cast<unsigned>(width);
        d.cy = next() % static_cast<unsigned>(height);
        // next() % 1000 / 8000 lies in 0 to 0.1249, so the radius is 3% to about 15.5% of the
        // shorter side: for 6000 x 4000, 120 to about 620 pixels, and never below 4 on tiny
        // pictures.
        d.r = std::max(4.0, (0.03 + (next() % 1000) / 8000.0) * std::min(width, height));
        for (int& c : d.colour)
            c = static_cast<int>(next() % 256);
        discs.push_back(d);
    }

    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const double* dy = &down[static_cast<size_t>(y) * 3];
        for (int x = 0; x < width; ++x) {
            const double* ax = &across[static_cast<size_t>(x) * 3];
            const double texture = 12 * textureX[static_cast<size_t>(x)] * textureY[static_cast<size_t>(y)];
            const std::uint32_t noise =
                Mix(static_cast<std::uint32_t>(y) * 40503u + static_cast<std::uint32_t>(x) +
                    static_cast<std::uint32_t>(variant) * 0x01000193u);
            // Grain as a sensor makes it: mostly in the brightness, a little
            // in each colour.
            const int grain = static_cast<int>((noise & 0xFF) % 29) - 14;
            int rgb[3];
            // Each channel takes its own byte of the hash (bits 8-15, 16-23, 24-31) for a -3 to +3
            // tint, on top of the -14 to +14 grain shared by all three.
            for (int c = 0; c < 3; ++c)
                rgb[c] = static_cast<int>(128 + ax[c] + dy[c] + texture) + grain +
                         static_cast<int>((noise >> (8 * c + 8)) % 7) - 3;
            // Clamping keeps extremes in range: 128 + 55 + 45 + 12 + 14 + 3 = 257 becomes 255.
            row[x] = qRgb(std::clamp(rgb[0], 0, 255), std::clamp(rgb[1], 0, 255), std::clamp(rgb[2], 0, 255));
        }
        // Discs over the fields, each keeping the texture and noise under it.
        for (const Disc& d : discs) {
            const double dyc = y - d.cy;
            if (std::abs(dyc) >= d.r)
                continue;
            // Half the chord of the disc on this row; from and to are clamped so that a disc
            // reaching past an edge only touches columns inside the picture.
            const double half = std::sqrt(d.r * d.r - dyc * dyc);
            const int from = std::max(0, static_cast<int>(d.cx - half));
            const int to = std::min(width - 1, static_cast<int>(d.cx + half));
            for (int x = from; x <= to; ++x) {
                const QRgb p = row[x];
                // A quarter of the pixel under it and three quarters of the disc colour, e.g. 100
                // under 200 gives (100 + 600) / 4 = 175; later discs blend over earlier ones.
                row[x] = qRgb((qRed(p) + 3 * d.colour[0]) / 4, (qGreen(p) + 3 * d.colour[1]) / 4,
                              (qBlue(p) + 3 * d.colour[2]) / 4);
            }
        }
    }
    return picture;
}

// ---- Progressive encoding -----------------------------------------------------

std::vector<unsigned char> EncodeProgressive(const QImage& picture, int quality)
{
    JpegFixtureOptions options;
    options.quality = quality;
    options.progressive = true;
    options.floatDct = true;
    return EncodeJpegFixture(picture, options);
}

// ---- Files ------------------------------------------------------------------

namespace {

void Check(const std::ofstream& out, const std::string& path)
{
    if (!out)
        throw EWriteError(path);
}

} // namespace

void WriteBmpFile(const std::string& path, const QImage& picture)
{
    WriteFile(path, Bmp24(picture));
}

void WritePpmFile(const std::string& path, const QImage& picture)
{
    // RGB888 puts each row's first width * 3 bytes in the R, G, B order P6 expects; only those
    // bytes are written, so row padding never reaches the file.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    std::ofstream out(path, std::ios::binary);
    if (!out)
        throw EFCreateError(path);
    out << "P6\n" << rgb.width() << " " << rgb.height() << "\n255\n";
    for (int y = 0; y < rgb.height(); ++y)
        out.write(reinterpret_cast<const char*>(rgb.constScanLine(y)),
                  static_cast<std::streamsize>(rgb.width()) * 3);
    // Closing before the check means a failure to flush buffered data on close is also reported,
    // not just a failed open.
    out.close();
    Check(out, path);
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    if (!out)
        throw EFCreateError(path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    Check(out, path);
}
