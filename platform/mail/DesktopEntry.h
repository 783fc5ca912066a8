#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// What the mail provider reads of an application's desktop entry: the
// command it runs, the categories it puts itself in and the kinds of files
// and addresses it handles.
struct TDesktopEntry {
    QStringList exec; // the command as an argument vector, without field codes
    QStringList categories;
    QStringList mimeTypes;
};

// The entry with this desktop file id ("sylpheed.desktop", or
// "kde4-kmail.desktop" for kde4/kmail.desktop), looked for as the desktop
// looks: in the applications folder of XDG_DATA_HOME, then of each folder of
// XDG_DATA_DIRS. None when no readable entry has that id.
std::optional<TDesktopEntry> FindDesktopEntry(const QString& id);

// An Exec value, its string escapes already undone, as an argument vector
// by the quoting rules of desktop entries: arguments are separated by
// spaces; inside double quotes a backslash escapes '"', '`', '$' and '\'.
// Field codes (%f %F %u %U %i %c %k and the deprecated ones) stand for what
// the launcher fills in and are left out, an argument that held nothing
// else with them; "%%" is "%".
QStringList SplitExec(const QString& exec);
