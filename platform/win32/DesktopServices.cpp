#include "win32/DesktopServices.h"

#include "rtl/Cp932.h"
#include "win32/MailProvider.h"
#include "win32/Mapi.h"

#include <QApplication>
#include <cstdlib>
#include <sys/stat.h>

std::time_t TDesktopServices::Now()
{
    return std::time(nullptr);
}

void TDesktopServices::Beep()
{
    QApplication::beep();
}

std::uint32_t TDesktopServices::SendMail(std::uintptr_t, std::uintptr_t, MapiMessage* message, std::uint32_t,
                                         std::uint32_t)
{
    if (!mailPresent_)
        mailPresent_ = MailProviderPresent();
    if (!*mailPresent_)
        return MAPI_E_USER_ABORT;
    if (!message)
        return MAPI_E_FAILURE;
    // This provider hands over one attachment with the subject; the
    // recipients are left for the user to fill in in the compose window.
    if (message->nFileCount < 1 || !message->lpFiles || !message->lpFiles[0].lpszPathName)
        return MAPI_E_ATTACHMENT_NOT_FOUND;
    const std::string subject = message->lpszSubject ? Cp932ToUtf8(message->lpszSubject) : std::string();
    // The attachment's path is a native path, as the system gave it.
    return HandOverToMailProgram(subject, message->lpFiles[0].lpszPathName);
}

std::string TDesktopServices::PrivateFolderParent()
{
    for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(name);
        struct stat st {};
        if (value && *value == '/' && ::stat(value, &st) == 0 && S_ISDIR(st.st_mode))
            return value;
    }
    return "/tmp";
}

bool TDesktopServices::FileStepFails(TFileStep)
{
    return false;
}
