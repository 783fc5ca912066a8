#include "win32/Mapi.h"

#include "rtl/SystemServices.h"

ULONG MAPISendMail(LHANDLE lhSession, ULONG_PTR ulUIParam, MapiMessage* lpMessage, FLAGS flFlags,
                   ULONG ulReserved)
{
    return SystemServices().SendMail(lhSession, ulUIParam, lpMessage, flFlags, ulReserved);
}
