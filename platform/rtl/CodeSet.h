#pragma once

#include <iconv.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

// Conversion of text between code sets through iconv's tables.

struct IconvCloser {
    void operator()(iconv_t conversion) const;
};
// An open iconv conversion, closed when it goes.
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

// The conversion from the code set FROM to TO; null when iconv knows no way.
IconvHandle OpenConversion(const char* to, const char* from);

// The length, in bytes of the code set FROM, of the character that starts at
// P with LEFT bytes left.
using TCharacterLength = std::size_t (*)(const char* p, std::size_t left);

// TEXT in the code set TO; nothing when iconv knows no way. A character that
// is broken or has no counterpart in TO fails the whole conversion, or, where
// its length can be told, becomes "?" and the rest goes on. A code set that
// shifts between states (ISO-2022-JP) is ended in its initial state.
std::optional<std::string> ConvertText(std::string_view text, const char* from, const char* to,
                                       TCharacterLength brokenLength = nullptr);

// TEXT in the code set TO, converted whole; nothing when iconv knows no way,
// or when a character of TEXT is broken or has no counterpart in TO.
std::optional<std::string> ConvertWhole(std::string_view text, const char* from, const char* to);
