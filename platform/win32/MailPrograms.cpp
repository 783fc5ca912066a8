/*
 * Tells what kind of program the default mailto handler is from its desktop entry, and builds the
 * command line that opens its compose window. IdentifyMailProgram takes the first word of the Exec
 * line, checks its base name against the known mail programs, then tests it as a web browser.
 * ComposeCommand picks one argument layout per kind and falls back to xdg-email for the rest. The
 * subject is percent-encoded inside mailto and Thunderbird fields but passed raw to KMail and
 * xdg-email.
 */
#include "win32/MailPrograms.h"

#include "win32/DesktopEntry.h"

#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <utility>

namespace {

using TKind = TMailProgram::TKind;

// Mail programs by the base name of their program.
constexpr std::pair<const char*, TKind> kMailPrograms[] = {
    {"thunderbird", TKind::Thunderbird}, {"icedove", TKind::Thunderbird}, {"evolution", TKind::Evolution},
    {"claws-mail", TKind::ClawsMail},    {"sylpheed", TKind::Sylpheed},   {"kmail", TKind::KMail},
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
    // Either entry test is enough on its own; the list of names only catches entries that say
    // neither.
    if (entry.categories.contains(QStringLiteral("WebBrowser")) ||
        entry.mimeTypes.contains(QStringLiteral("x-scheme-handler/http")) ||
        entry.mimeTypes.contains(QStringLiteral("x-scheme-handler/https")))
        return true;
    return std::ranges::any_of(kWebBrowsers,
                               [&base](const char* name) { return base == QLatin1String(name); });
}

// A value for a mailto address or a Thunderbird compose field: UTF-8, every
// byte but the unreserved ones percent-encoded.
QString Encoded(const QString& text, const QByteArray& keep = QByteArray())
{
    // With keep empty, '/' is encoded too; Evolution passes "/" so that /tmp/a b.png becomes
    // /tmp/a%20b.png rather than having every slash escaped.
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

} // namespace

TMailProgram IdentifyMailProgram(const QString& desktopEntryId)
{
    const std::optional<TDesktopEntry> entry = FindDesktopEntry(desktopEntryId);
    // An entry with no Exec words counts as not found: the default kind, Unknown, with no program.
    if (!entry || entry->exec.isEmpty())
        return {};
    const QString program = entry->exec.front();
    const QString base = QFileInfo(program).fileName();
    // Mail programs are matched before the browser test, so a known mail program whose entry also
    // claims http addresses is still treated as mail.
    for (const auto& [name, kind] : kMailPrograms) {
        if (base == QLatin1String(name))
            return {kind, program};
    }
    if (IsWebBrowser(*entry, base))
        return {TKind::WebBrowser, program};
    return {TKind::Unknown, program};
}

TComposeCommand ComposeCommand(const TMailProgram& mailProgram, const QString& subject,
                               const QString& attachmentPath)
{
    const QString mailto = QStringLiteral("mailto:?subject=") + Encoded(subject);
    switch (mailProgram.kind) {
    case TKind::Thunderbird:
        return {mailProgram.program,
                {QStringLiteral("-compose"), QStringLiteral("subject=") + Encoded(subject) +
                                                 QStringLiteral(",attachment='") + FileUrl(attachmentPath) +
                                                 QLatin1Char('\'')}};
    case TKind::Evolution:
        return {mailProgram.program, {mailto + QStringLiteral("&attach=") + Encoded(attachmentPath, "/")}};
    case TKind::ClawsMail:
    case TKind::Sylpheed:
        return {mailProgram.program,
                {QStringLiteral("--compose"), mailto, QStringLiteral("--attach"), attachmentPath}};
    case TKind::KMail:
        return {mailProgram.program,
                {QStringLiteral("--subject"), subject, QStringLiteral("--attach"), FileUrl(attachmentPath)}};
    case TKind::Unknown:
    case TKind::WebBrowser:
        break;
    }
    // Unknown programs and web browsers both land here; xdg-email gets the raw subject and path,
    // with --utf8 for the subject.
    return {QStringLiteral("xdg-email"),
            {QStringLiteral("--utf8"), QStringLiteral("--subject"), subject, QStringLiteral("--attach"),
             attachmentPath}};
}
