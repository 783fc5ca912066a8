#include "rtl/CodeSet.h"

#include <algorithm>
#include <cerrno>

void IconvCloser::operator()(iconv_t conversion) const
{
    iconv_close(conversion);
}

IconvHandle OpenConversion(const char* to, const char* from)
{
    const iconv_t conversion = iconv_open(to, from);
    // iconv_open tells of a failure by the handle (iconv_t)-1.
    if (conversion == reinterpret_cast<iconv_t>(-1)) // NOLINT(performance-no-int-to-ptr)
        return nullptr;
    return IconvHandle(conversion);
}

std::optional<std::string> ConvertWhole(std::string_view text, const char* from, const char* to)
{
    return ConvertText(text, from, to);
}

std::optional<std::string> ConvertText(std::string_view text, const char* from, const char* to,
                                       TCharacterLength brokenLength)
{
    const IconvHandle conversion = OpenConversion(to, from);
    if (!conversion)
        return std::nullopt;
    std::string out;
    char buffer[256];
    // iconv takes a non-const input pointer though it never writes through it.
    char* src = const_cast<char*>(text.data());
    size_t srcLeft = text.size();
    // The last round, with no input, ends a code set that shifts between
    // states (ISO-2022-JP, say) in its initial state.
    bool ended = false;
    while (!ended) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        const bool last = srcLeft == 0;
        const size_t rc = last ? iconv(conversion.get(), nullptr, nullptr, &dst, &dstLeft)
                               : iconv(conversion.get(), &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            if (!brokenLength || last)
                return std::nullopt;
            // Marked, and the rest goes on from the next character.
            out.push_back('?');
            const size_t skip = std::min(brokenLength(src, srcLeft), srcLeft);
            src += skip;
            srcLeft -= skip;
            iconv(conversion.get(), nullptr, nullptr, nullptr, nullptr);
            continue;
        }
        ended = last && rc != static_cast<size_t>(-1);
    }
    return out;
}
