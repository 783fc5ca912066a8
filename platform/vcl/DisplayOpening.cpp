#include "vcl/DisplayOpening.h"

#include "rtl/CodeSet.h"

#include <QMessageLogContext>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <string>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
std::vector<HeldMessage>& Held()
{
    static std::vector<HeldMessage> held;
    return held;
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

void PassOn(QtMsgType type, const char* category, const QString& text)
{
    if (previousHandler) {
        const QMessageLogContext context(nullptr, 0, nullptr, category);
        previousHandler(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    }
}

// UTF-8 text in the encoding of the user's locale where it can be written
// there whole; otherwise as it is.
std::string ForTheTerminal(const std::string& utf8)
{
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset || !*codeset || std::string(codeset) == "UTF-8")
        return utf8;
    return ConvertWhole(utf8, "UTF-8", codeset).value_or(utf8);
}

// What the toolkit says when it cannot reach the display it was given.
bool SaysDisplayUnreachable(const QString& text)
{
    return text.contains(QLatin1String("connect to display")) || text.contains(QLatin1String("wl_display"));
}

[[noreturn]] void NotStarted(const QString& fatalText)
{
    const std::string x11 = Variable("DISPLAY");
    const std::string wayland = Variable("WAYLAND_DISPLAY");
    bool unreachable = x11.empty() && wayland.empty();
    for (const HeldMessage& m : Held())
        unreachable = unreachable || SaysDisplayUnreachable(m.text);
    std::string line = std::string(program_invocation_short_name) + ": ";
    if (!unreachable) {
        // Not the display: the toolkit's own account of what failed.
        for (const HeldMessage& m : Held())
            PassOn(m.type, m.category.c_str(), m.text);
        line += fatalText.toStdString();
    } else if (x11.empty() && wayland.empty()) {
        line += "画面を開けません。DISPLAY も WAYLAND_DISPLAY も設定されていません。";
    } else {
        std::string names = wayland;
        if (!x11.empty())
            names += (names.empty() ? "" : ", ") + x11;
        line += "画面 " + names + " を開けません。";
    }
    line = ForTheTerminal(line + "\n");
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    // Nothing has been made that needs taking down; the toolkit is half
    // built, so no destructor of its may run.
    std::_Exit(0);
}

void WhileOpening(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg)
        NotStarted(text);
    Held().push_back({type, context.category ? context.category : "", text});
}

} // namespace

DisplayOpening::DisplayOpening() : previous_(qInstallMessageHandler(WhileOpening))
{
    previousHandler = previous_;
}

DisplayOpening::~DisplayOpening()
{
    qInstallMessageHandler(previous_);
    for (const HeldMessage& m : Held())
        PassOn(m.type, m.category.c_str(), m.text);
    Held().clear();
    previousHandler = nullptr;
}
