#include "codecs/GreyDither.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kMaxLevel = GreyDither::kLevels - 1;

// The value of level j, and the largest value that is nearest to level j: the
// library's output_value and largest_input_value.
constexpr int LevelValue(int j)
{
    return (j * 255 + kMaxLevel / 2) / kMaxLevel;
}

constexpr int LargestValueOfLevel(int j)
{
    return ((2 * j + 1) * 255 + kMaxLevel) / (2 * kMaxLevel);
}

// The dithering's one step, by table: for 16 times a pixel's value plus the
// error carried to it (16 times, plus the 8 that rounds it), the level the
// pixel is drawn as (its value limited to 0..255, then the nearest level) and
// what is left over. The carried error is never more than one step either way
// (the levels are at most two apart, so no pixel is off by more than one, and
// the sixteenths carried to a pixel add up to at most 9 + 7), so the margin
// on each side is far more than ever used.
constexpr int kMargin = 64;
constexpr int kEntries = 16 * 256 + 2 * kMargin;

struct Tables {
    std::array<unsigned char, kEntries> value{};
    std::array<short, kEntries> error{};
    std::array<short, kEntries> carry{}; // 7/16 of the error, for the next pixel of the row
};

// As the library builds its colour map and colour index, and limits a value
// with its range_limit table.
constexpr Tables MakeTables()
{
    std::array<unsigned char, 256> levelOf{};
    int level = 0;
    int largest = LargestValueOfLevel(0);
    for (int v = 0; v <= 255; ++v) {
        while (v > largest)
            largest = LargestValueOfLevel(++level);
        levelOf[static_cast<std::size_t>(v)] = static_cast<unsigned char>(level);
    }
    Tables t;
    for (int i = 0; i < kEntries; ++i) {
        // The library's right shift rounds towards minus infinity.
        const int sixteenths = i - kMargin;
        const int floor = sixteenths >= 0 ? sixteenths / 16 : -((15 - sixteenths) / 16);
        const int limited = std::clamp(floor, 0, 255);
        const int value = LevelValue(levelOf[static_cast<std::size_t>(limited)]);
        t.value[static_cast<std::size_t>(i)] = static_cast<unsigned char>(value);
        t.error[static_cast<std::size_t>(i)] = static_cast<short>(limited - value);
        t.carry[static_cast<std::size_t>(i)] = static_cast<short>(7 * (limited - value));
    }
    return t;
}

constexpr Tables kTables = MakeTables();

} // namespace

GreyDither::GreyDither(std::size_t width) : width_(width), errors_(width + 2, 0) {}

void GreyDither::Row(unsigned char* samples)
{
    // The library's quantize_fs_dither for one component, step for step, with
    // its (carried + 8) >> 4, + value and limit folded into one look-up:
    // (carried + 8 + 16 * value) >> 4 is the same sum.
    const std::ptrdiff_t dir = oddRow_ ? -1 : 1;
    unsigned char* pixel = oddRow_ ? samples + width_ - 1 : samples;
    short* error = oddRow_ ? errors_.data() + width_ + 1 : errors_.data();
    int carried = 0; // sixteenths of the error carried from the previous pixel of the row
    int below = 0;
    int belowPrevious = 0;
    for (std::size_t col = width_; col > 0; --col) {
        const int sum = carried + error[dir] + 8 + 16 * *pixel + kMargin;
        const auto at = static_cast<std::size_t>(sum);
        *pixel = kTables.value[at];
        const int left = kTables.error[at];
        *error = static_cast<short>(belowPrevious + 3 * left);
        belowPrevious = below + 5 * left;
        below = left;
        carried = kTables.carry[at];
        pixel += dir;
        error += dir;
    }
    *error = static_cast<short>(belowPrevious);
    oddRow_ = !oddRow_;
}
