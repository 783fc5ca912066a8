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

// TEXT in the code set TO, converted whole; nothing when iconv knows no way,
// or when a character of TEXT is broken or has no counterpart in TO.
std::optional<std::string> ConvertWhole(std::string_view text, const char* from, const char* to);
