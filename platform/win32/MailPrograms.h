#pragma once

#include <QString>
#include <QStringList>

// The user's default mail program as the mail provider tells it from the
// desktop entry that handles mailto addresses, and the command line that
// opens its compose window with a subject and one attached file.
//
// xdg-email passes an attachment on by itself only to Thunderbird, and only
// on some desktops; elsewhere it becomes an "attach=" field of a mailto
// address, which Sylpheed, for one, ignores. So each mail program known
// here is started with its own compose options; any other goes through
// xdg-email.
struct TMailProgram {
    enum class TKind {
        Unknown,     // any other program: xdg-email
        Thunderbird, // also Icedove
        Evolution,
        ClawsMail,
        Sylpheed,
        KMail,
        // A web browser, which passes a mailto address on to a web mail
        // page and cannot take a file at all.
        WebBrowser,
    };
    TKind kind = TKind::Unknown;
    QString program; // as the entry's Exec line names it
};

// The mail program of the desktop entry with this id. It is told by the
// base name of the program its Exec line runs (the rest of that line is
// for opening an address and is not used). A handler is a web browser when
// its entry puts it in the WebBrowser category, or says it handles http or
// https addresses, or runs a browser known by name (the entries that
// browsers write for web mail sites say neither). An entry that cannot be
// found or read is an unknown program.
TMailProgram IdentifyMailProgram(const QString& desktopEntryId);

struct TComposeCommand {
    QString program;
    QStringList arguments;
};

// The command line that opens a known mail program's compose window with
// the subject and the file attached and no address:
//   thunderbird -compose "subject=SUBJECT%,attachment='FILE-URL'"
//   evolution "mailto:?subject=SUBJECT%&attach=PATH%"
//   claws-mail --compose "mailto:?subject=SUBJECT%" --attach PATH
//   sylpheed --compose "mailto:?subject=SUBJECT%" --attach PATH
//   kmail --subject SUBJECT --attach FILE-URL
// where % marks a percent-encoded UTF-8 value. For any other kind, xdg-email
// with the subject and the file.
TComposeCommand ComposeCommand(const TMailProgram& mailProgram, const QString& subject,
                               const QString& attachmentPath);
