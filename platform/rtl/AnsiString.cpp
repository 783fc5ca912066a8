/*
 * Turns UTF-8 text written as char8_t into code page 932 bytes through Utf8ToCp932.
 */
#include "rtl/AnsiString.h"

#include "rtl/Cp932.h"

AnsiString::AnsiString(const char8_t* text) : AnsiString(std::u8string_view(text)) {}

AnsiString::AnsiString(std::u8string_view text)
    : std::string(Utf8ToCp932(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())))
{
}
