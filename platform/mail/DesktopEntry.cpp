/*
 * Locates a desktop entry by its id across the XDG applications folders and reads the few keys the
 * mail side needs. FindDesktopEntry walks the folders from ApplicationFolders in order,
 * EntryFileIn resolves the id in each, and ReadEntry parses the first file found. Its string
 * values go through Unescape, and Exec is then split into arguments by SplitExec. Nothing is kept
 * between calls: each lookup reads the environment and the disk afresh.
 */
#include "mail/DesktopEntry.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace {

QString Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? QFile::decodeName(value) : QString();
}

// The applications folders in the order the desktop searches them.
QStringList ApplicationFolders()
{
    QString home = Variable("XDG_DATA_HOME");
    // An unset or relative XDG_DATA_HOME is replaced by the default under the home folder.
    if (!home.startsWith(QLatin1Char('/')))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QString dirs = Variable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    QStringList folders{home + QStringLiteral("/applications")};
    for (const QString& dir : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        // Relative entries are skipped, so "share:/usr/share" adds only /usr/share/applications
        // after the home one.
        if (dir.startsWith(QLatin1Char('/')))
            folders << dir + QStringLiteral("/applications");
    }
    return folders;
}

// The entry's file in one applications folder: the id itself, or an entry
// in a subfolder whose relative path, with '-' for '/', is the id.
QString EntryFileIn(const QString& folder, const QString& id)
{
    QString direct = folder + QLatin1Char('/') + id;
    if (QFileInfo(direct).isFile())
        return direct;
    // A subfolder's id always contains a '-', so without one the recursive walk could not match
    // and is skipped.
    if (!id.contains(QLatin1Char('-')))
        return QString();
    QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
    const QDir root(folder);
    while (it.hasNext()) {
        QString path = it.next();
        // For example kde4/kmail.desktop under the folder compares as "kde4-kmail.desktop".
        if (root.relativeFilePath(path).replace(QLatin1Char('/'), QLatin1Char('-')) == id)
            return path;
    }
    return QString();
}

// A string value with its escapes \s \n \t \r \\ undone; any other
// backslash stays for the Exec quoting rules to read.
QString Unescape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        // A lone backslash at the very end has nothing to escape and is copied as is.
        if (c != QLatin1Char('\\') || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value[i + 1];
        if (next == QLatin1Char('s'))
            out += QLatin1Char(' ');
        else if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else {
            // The backslash is kept and the next character is read on the following pass, so \"
            // stays two characters for SplitExec to read.
            out += c;
            continue;
        }
        // Steps over the escape letter already consumed, so "a\sb" becomes "a b".
        ++i;
    }
    return out;
}

QStringList List(const QString& value)
{
    return value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

std::optional<TDesktopEntry> ReadEntry(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    TDesktopEntry entry;
    bool inMainGroup = false;
    bool seenExec = false;
    bool seenCategories = false;
    bool seenMimeTypes = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Every group header switches the state, so keys in any later group, such as a desktop
            // action, are ignored.
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || line.startsWith(QLatin1Char('#')) || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = Unescape(line.mid(equals + 1).trimmed());
        // Only the first occurrence of each key counts; later duplicates are ignored.
        if (key == QStringLiteral("Exec") && !seenExec) {
            entry.exec = SplitExec(value);
            seenExec = true;
        } else if (key == QStringLiteral("Categories") && !seenCategories) {
            entry.categories = List(value);
            seenCategories = true;
        } else if (key == QStringLiteral("MimeType") && !seenMimeTypes) {
            entry.mimeTypes = List(value);
            seenMimeTypes = true;
        } else if (key == QStringLiteral("Hidden") && value == QStringLiteral("true")) {
            return std::nullopt; // an entry the user has deleted
        }
    }
    return entry;
}

bool IsFieldCode(QChar c)
{
    // The letters after '%' that count as field codes; any other letter leaves the '%' in the
    // argument.
    return QStringLiteral("fFuUdDnNickvm").contains(c);
}

} // namespace

std::optional<TDesktopEntry> FindDesktopEntry(const QString& id)
{
    // An empty id or one holding '/' is refused before the disk is touched.
    if (id.isEmpty() || id.contains(QLatin1Char('/')))
        return std::nullopt;
    for (const QString& folder : ApplicationFolders()) {
        const QString path = EntryFileIn(folder, id);
        // The first folder holding the id decides: if that file is unreadable or hidden, no later
        // folder is tried.
        if (!path.isEmpty())
            return ReadEntry(path);
    }
    return std::nullopt;
}

// A single pass over the characters that tracks the quote state; for example app -n "a b" %U gives
// app, -n and a b.
QStringList SplitExec(const QString& exec)
{
    QStringList arguments;
    QString current;
    bool started = false;   // an argument is being read, even an empty "" one
    bool fieldCode = false; // it held a field code
    QChar quote;            // '"' or '\'' while inside quotes
    const auto finish = [&] {
        // An argument made only of field codes, like %U, is dropped; --file=%f keeps "--file="; an
        // empty quoted "" is kept because started was set.
        if (started && !(fieldCode && current.isEmpty()))
            arguments << current;
        current.clear();
        started = fieldCode = false;
    };
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        const QChar next = i + 1 < exec.size() ? exec[i + 1] : QChar();
        if (quote == QLatin1Char('\'')) {
            // Single quotes, which launchers accept as a shell does: all
            // literal up to the closing one.
            if (c == quote)
                quote = QChar();
            else
                current += c;
        } else if (quote == QLatin1Char('"')) {
            // Inside double quotes only these four characters can be escaped; any other backslash
            // stays literal.
            if (c == QLatin1Char('\\') && QStringLiteral("\"`$\\").contains(next) && !next.isNull()) {
                current += next;
                ++i;
            } else if (c == quote) {
                quote = QChar();
            } else if (c == QLatin1Char('%') && next == QLatin1Char('%')) {
                current += c;
                ++i;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n')) {
            finish();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Opening a quote starts an argument even if nothing follows, which is how "" yields
            // an empty one.
            quote = c;
            started = true;
        } else if (c == QLatin1Char('%') && next == QLatin1Char('%')) {
            current += c;
            started = true;
            ++i;
        } else if (c == QLatin1Char('%') && IsFieldCode(next)) {
            started = fieldCode = true;
            ++i;
        } else if (c == QLatin1Char('\\') && !next.isNull()) {
            current += next;
            started = true;
            ++i;
        } else {
            current += c;
            started = true;
        }
    }
    if (!quote.isNull())
        return {}; // an unclosed quote: the line is malformed
    finish();
    return arguments;
}
