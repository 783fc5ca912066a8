#include "win32/Mapi.h"

#include "mail/MailProvider.h"
#include "rtl/Cp932.h"

#include <string>

TSeam<TSimpleMapi>& SimpleMapiSeam()
{
    static TDesktopSimpleMapi real;
    static TSeam<TSimpleMapi> seam(real);
    return seam;
}

ULONG MAPISendMail(LHANDLE lhSession, ULONG_PTR ulUIParam, MapiMessage* lpMessage, FLAGS flFlags,
                   ULONG ulReserved)
{
    return SimpleMapiSeam()->SendMail(lhSession, ulUIParam, lpMessage, flFlags, ulReserved);
}

ULONG TDesktopSimpleMapi::SendMail(LHANDLE, ULONG_PTR, MapiMessage* message, FLAGS, ULONG)
{
    // Found once for each mail: who takes it, and on the first, whether
    // anyone can.
    const TMailProgram mailProgram = DefaultMailProgram();
    if (!present_)
        present_ = MailProviderPresent(mailProgram);
    if (!*present_)
        return MAPI_E_USER_ABORT;
    if (!message)
        return MAPI_E_FAILURE;
    // This provider hands over one attachment with the subject; the
    // recipients are left for the user to fill in in the compose window.
    if (message->nFileCount < 1 || !message->lpFiles || !message->lpFiles[0].lpszPathName)
        return MAPI_E_ATTACHMENT_NOT_FOUND;
    const std::string subject = message->lpszSubject ? Cp932ToUtf8(message->lpszSubject) : std::string();
    // The attachment's path is a native path, as the system gave it.
    switch (HandOverToMailProgram(mailProgram, subject, message->lpFiles[0].lpszPathName)) {
    case THandOver::Done:
        return SUCCESS_SUCCESS;
    case THandOver::AttachmentUnreadable:
        return MAPI_E_ATTACHMENT_OPEN_FAILURE;
    case THandOver::Failed:
        break;
    }
    return MAPI_E_FAILURE;
}
