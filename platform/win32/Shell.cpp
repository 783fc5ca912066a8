/*
 * Maps two Windows shell calls onto the desktop: an OPEN becomes a detached xdg-open of the
 * converted address, and the program's own path is read from /proc/self/exe.
 */
#include "win32/ShellApi.h"

#include "rtl/Cp932.h"

#include <QProcess>
#include <QString>
#include <strings.h>
#include <unistd.h>
#include <vector>

long ShellExecuteA(HWND, const char* operation, const char* file, const char*, const char*, int)
{
    if (!operation || ::strcasecmp(operation, "OPEN") != 0 || !file)
        return 0;
    // An argument vector, never a shell: the address may hold "&" and spaces.
    const QString address = QString::fromStdString(Cp932ToUtf8(file));
    const bool started = QProcess::startDetached(QStringLiteral("xdg-open"), {address});
    return started ? 42 : 2;
}

AnsiString GetModuleFileNameA()
{
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0)
            return AnsiString();
        // readlink adds no terminating zero and cuts silently, so only a result shorter than the
        // buffer is known whole; otherwise the buffer doubles, 4096 to 8192 and on, and the read
        // repeats.
        if (static_cast<size_t>(n) < buffer.size())
            return Utf8ToCp932(std::string_view(buffer.data(), static_cast<size_t>(n)));
        buffer.resize(buffer.size() * 2);
    }
}
