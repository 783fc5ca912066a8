/*
 * Converts between code page 932 and UTF-8 through iconv. An unconvertible character is skipped
 * whole and marked "?", its length measured in the source code set. When ConvertText gives
 * nothing, std::runtime_error names both code sets.
 */
#include "rtl/Cp932.h"

#include "rtl/CodeSet.h"

#include <stdexcept>

namespace {

// Length of the character that starts at p, so that an unmappable character
// is skipped whole.
size_t Cp932CharacterLength(const char* p, size_t left)
{
    // A lead byte at the very end, with no trail byte left, counts as one byte, so the skip stays
    // within the input.
    return IsCp932LeadByte(static_cast<unsigned char>(*p)) && left > 1 ? 2 : 1;
}

size_t Utf8CharacterLength(const char* p, size_t left)
{
    size_t n = 1;
    while (n < left && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}

std::string Convert(std::string_view in, bool fromCp932)
{
    const char* from = fromCp932 ? "CP932" : "UTF-8";
    const char* to = fromCp932 ? "UTF-8" : "CP932";
    std::optional<std::string> out =
        ConvertText(in, from, to, fromCp932 ? Cp932CharacterLength : Utf8CharacterLength);
    if (!out)
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    return std::move(*out);
}

} // namespace

std::string Cp932ToUtf8(std::string_view cp932)
{
    return Convert(cp932, true);
}

AnsiString Utf8ToCp932(std::string_view utf8)
{
    return Convert(utf8, false);
}

bool IsCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
