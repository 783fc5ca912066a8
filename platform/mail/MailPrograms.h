#pragma once

#include <QString>
#include <QStringList>

// The user's default mail program as the mail provider tells it from the
// desktop entry that handles mailto addresses, and the command line that
// opens its compose window with a subject and one attached file.
//
// xdg-email passes an attachment on by itself only to Thunderbird, and only
// on some desktops; elsewhere it becomes an "attach=" field of a mailto
// address, which Sylpheed, for one, ignores, and a terminal mailer cannot
// take at all. So each mail program known here is started with its own
// compose options, from one table in MailPrograms.cpp; any other goes
// through xdg-email.

struct TMailProgramRow;

struct TMailProgram {
    // The desktop entry's id; empty when the desktop names no handler.
    QString entryId;
    // The program the entry's Exec line runs, past an "env" with its
    // settings; empty when there is no entry.
    QString program;
    // Its row of the table; null for a program not known by name.
    const TMailProgramRow* known = nullptr;
    // A web browser, which passes a mailto address on to a web mail page and
    // cannot take a file at all.
    bool webBrowser = false;
};

// The mail program of the desktop entry with this id, told by the base name
// of the program its Exec line runs (the rest of that line is for opening an
// address and is not used). A handler is a web browser when its entry puts it
// in the WebBrowser category, or says it handles http or https addresses, or
// runs a browser known by name (the entries that browsers write for web mail
// sites say neither). An entry that cannot be found or read is an unknown
// program.
TMailProgram IdentifyMailProgram(const QString& desktopEntryId);

struct TComposeCommand {
    QString program;
    QStringList arguments;
};

// The command line that opens the mail program's compose window with the
// subject and the file attached and no address (the table in MailPrograms.cpp
// lists each); for a program not known by name, xdg-email with the subject
// and the file.
TComposeCommand ComposeCommand(const TMailProgram& mailProgram, const QString& subject,
                               const QString& attachmentPath);

// False for a program whose exit status says nothing of the hand-over: one
// that passes the message to a copy of itself already running and ends with
// a status of its own (Geary ends with 255).
bool ExitStatusTellsHandOver(const TMailProgram& mailProgram);
