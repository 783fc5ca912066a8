#include "mail/MailPrograms.h"

#include "mail/DesktopEntry.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <array>

namespace {

// A value for a mailto address or a Thunderbird compose field: UTF-8, every
// byte but the unreserved ones percent-encoded.
QString Encoded(const QString& text, const QByteArray& keep = QByteArray())
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

// The file's URL with its path percent-encoded, and with no ',' or '\''
// left bare, since Thunderbird ends a compose field at them.
QString FileUrl(const QString& path)
{
    QString url = QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
    url.replace(QLatin1Char(','), QStringLiteral("%2C"));
    url.replace(QLatin1Char('\''), QStringLiteral("%27"));
    return url;
}

QString Mailto(const QString& subject)
{
    return QStringLiteral("mailto:?subject=") + Encoded(subject);
}

using TCompose = QStringList (*)(const QString& subject, const QString& path);

} // namespace

// A mail program known by the base names of its program, and its compose
// options.
struct TMailProgramRow {
    std::array<const char*, 2> names;
    TCompose compose;
    // Run in a terminal, whose program starts it with "-e".
    bool terminal = false;
    // See ExitStatusTellsHandOver.
    bool exitStatusTells = true;
};

namespace {

// Where % marks a percent-encoded UTF-8 value:
//   thunderbird -compose "subject=SUBJECT%,attachment='FILE-URL'"
//   evolution "mailto:?subject=SUBJECT%&attach=PATH%"
//   claws-mail --compose "mailto:?subject=SUBJECT%" --attach PATH (and sylpheed)
//   kmail --subject SUBJECT --attach FILE-URL
//   geary "mailto:?subject=SUBJECT%&attach=PATH%"
//   balsa --compose= --attach=FILE-URL (a mailto address makes it fail)
//   x-terminal-emulator -e mutt -s SUBJECT -a PATH -- (and neomutt)
const TMailProgramRow kMailPrograms[] = {
    {{"thunderbird", "icedove"},
     [](const QString& subject, const QString& path) {
         return QStringList{QStringLiteral("-compose"), QStringLiteral("subject=") + Encoded(subject) +
                                                            QStringLiteral(",attachment='") + FileUrl(path) +
                                                            QLatin1Char('\'')};
     }},
    {{"evolution", nullptr},
     [](const QString& subject, const QString& path) {
         return QStringList{Mailto(subject) + QStringLiteral("&attach=") + Encoded(path, "/")};
     }},
    {{"claws-mail", "sylpheed"},
     [](const QString& subject, const QString& path) {
         return QStringList{QStringLiteral("--compose"), Mailto(subject), QStringLiteral("--attach"), path};
     }},
    {{"kmail", nullptr},
     [](const QString& subject, const QString& path) {
         return QStringList{QStringLiteral("--subject"), subject, QStringLiteral("--attach"), FileUrl(path)};
     }},
    {{"geary", nullptr},
     [](const QString& subject, const QString& path) {
         return QStringList{Mailto(subject) + QStringLiteral("&attach=") + Encoded(path, "/")};
     },
     false,
     false},
    {{"balsa", nullptr},
     [](const QString&, const QString& path) {
         return QStringList{QStringLiteral("--compose="), QStringLiteral("--attach=") + FileUrl(path)};
     }},
    {{"mutt", "neomutt"},
     [](const QString& subject, const QString& path) {
         return QStringList{QStringLiteral("-s"), subject, QStringLiteral("-a"), path, QStringLiteral("--")};
     },
     true},
};

// Web browsers by the base name of their program.
constexpr const char* kWebBrowsers[] = {
    "firefox",
    "firefox-esr",
    "iceweasel",
    "chromium",
    "chromium-browser",
    "google-chrome",
    "google-chrome-stable",
    "google-chrome-beta",
    "google-chrome-unstable",
    "microsoft-edge",
    "microsoft-edge-stable",
    "brave-browser",
    "vivaldi",
    "vivaldi-stable",
    "opera",
    "epiphany",
    "epiphany-browser",
    "falkon",
    "konqueror",
    "midori",
    "qutebrowser",
    "x-www-browser",
    "sensible-browser",
};

bool IsWebBrowser(const TDesktopEntry& entry, const QString& base)
{
    if (entry.categories.contains(QStringLiteral("WebBrowser")) ||
        entry.mimeTypes.contains(QStringLiteral("x-scheme-handler/http")) ||
        entry.mimeTypes.contains(QStringLiteral("x-scheme-handler/https")))
        return true;
    return std::ranges::any_of(kWebBrowsers,
                               [&base](const char* name) { return base == QLatin1String(name); });
}

// The program an Exec line runs: past "env", its options and its NAME=VALUE
// settings, as snap packages and some distributions write their entries.
QString RunProgram(const QStringList& exec)
{
    qsizetype at = 0;
    if (at < exec.size() && QFileInfo(exec[at]).fileName() == QLatin1String("env")) {
        static const QRegularExpression setting(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*="));
        for (++at; at < exec.size(); ++at) {
            const QString& argument = exec[at];
            if (argument == QLatin1String("-u") || argument == QLatin1String("--unset") ||
                argument == QLatin1String("-C") || argument == QLatin1String("--chdir"))
                ++at; // an option with a value of its own
            else if (!argument.startsWith(QLatin1Char('-')) && !setting.match(argument).hasMatch())
                break;
        }
    }
    return at < exec.size() ? exec[at] : QString();
}

} // namespace

TMailProgram IdentifyMailProgram(const QString& desktopEntryId)
{
    TMailProgram found;
    found.entryId = desktopEntryId;
    const std::optional<TDesktopEntry> entry = FindDesktopEntry(desktopEntryId);
    if (!entry)
        return found;
    found.program = RunProgram(entry->exec);
    if (found.program.isEmpty())
        return found;
    const QString base = QFileInfo(found.program).fileName();
    for (const TMailProgramRow& row : kMailPrograms) {
        if (std::ranges::any_of(row.names,
                                [&base](const char* name) { return name && base == QLatin1String(name); }))
            found.known = &row;
    }
    found.webBrowser = !found.known && IsWebBrowser(*entry, base);
    return found;
}

TComposeCommand ComposeCommand(const TMailProgram& mailProgram, const QString& subject,
                               const QString& attachmentPath)
{
    if (!mailProgram.known)
        return {QStringLiteral("xdg-email"),
                {QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--attach"),
                 attachmentPath}};
    const QStringList arguments = mailProgram.known->compose(subject, attachmentPath);
    if (mailProgram.known->terminal)
        // Debian's choice of terminal; "-e" runs the rest as a command.
        return {QStringLiteral("x-terminal-emulator"),
                QStringList{QStringLiteral("-e"), mailProgram.program} + arguments};
    return {mailProgram.program, arguments};
}

bool ExitStatusTellsHandOver(const TMailProgram& mailProgram)
{
    return !mailProgram.known || mailProgram.known->exitStatusTells;
}
