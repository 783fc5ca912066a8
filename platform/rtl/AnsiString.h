#pragma once

#include <string>
#include <string_view>
#include <utility>

// Text in the system's ANSI code page (Windows code page 932), byte for byte.
// Conversion to and from Unicode happens only inside the platform layer.
//
// The system's own texts are written in its sources as they read, in UTF-8
// (u8"左上"), and become code page 932 bytes here, through the code page's
// tables: the same bytes whichever compiler built the program.
class AnsiString : public std::string {
public:
    using std::string::string;
    AnsiString() = default;
    AnsiString(const std::string& bytes) : std::string(bytes) {}
    AnsiString(std::string&& bytes) noexcept : std::string(std::move(bytes)) {}
    AnsiString(const char8_t* text);
    AnsiString(std::u8string_view text);

    // Equal when the text in code page 932 holds the same bytes.
    friend bool operator==(const AnsiString& ansi, const char8_t* text) { return ansi == AnsiString(text); }
};
