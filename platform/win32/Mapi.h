#pragma once

#include "rtl/Seam.h"

#include <cstdint>
#include <optional>

// Simple MAPI: the records of a message and MAPISendMail, with the field order
// of the published interface. Texts are the system's code page 932.
using ULONG = std::uint32_t;
using FLAGS = ULONG;
using LHANDLE = std::uintptr_t;
using ULONG_PTR = std::uintptr_t;
using LPSTR = char*;
using LPVOID = void*;

struct MapiRecipDesc {
    ULONG ulReserved;
    ULONG ulRecipClass;
    LPSTR lpszName;
    LPSTR lpszAddress;
    ULONG ulEIDSize;
    LPVOID lpEntryID;
};

struct MapiFileDesc {
    ULONG ulReserved;
    ULONG flFlags;
    ULONG nPosition;
    LPSTR lpszPathName;
    LPSTR lpszFileName;
    LPVOID lpFileType;
};

struct MapiMessage {
    ULONG ulReserved;
    LPSTR lpszSubject;
    LPSTR lpszNoteText;
    LPSTR lpszMessageType;
    LPSTR lpszDateReceived;
    LPSTR lpszConversationID;
    FLAGS flFlags;
    MapiRecipDesc* lpOriginator;
    ULONG nRecipCount;
    MapiRecipDesc* lpRecips;
    ULONG nFileCount;
    MapiFileDesc* lpFiles;
};

inline constexpr ULONG MAPI_TO = 1;
inline constexpr FLAGS MAPI_LOGON_UI = 0x01;
inline constexpr FLAGS MAPI_NEW_SESSION = 0x02;
inline constexpr FLAGS MAPI_DIALOG = 0x08;
inline constexpr ULONG SUCCESS_SUCCESS = 0;
inline constexpr ULONG MAPI_E_USER_ABORT = 1;
inline constexpr ULONG MAPI_E_FAILURE = 2;
inline constexpr ULONG MAPI_E_ATTACHMENT_NOT_FOUND = 11;
inline constexpr ULONG MAPI_E_ATTACHMENT_OPEN_FAILURE = 12;

// Hands a message to the Simple MAPI in use, by default the desktop's below.
// 0 means handed over.
ULONG MAPISendMail(LHANDLE lhSession, ULONG_PTR ulUIParam, MapiMessage* lpMessage, FLAGS flFlags,
                   ULONG ulReserved);

// Simple MAPI, which a test may stand in for.
class TSimpleMapi {
public:
    TSimpleMapi() = default;
    virtual ~TSimpleMapi() = default;
    TSimpleMapi(const TSimpleMapi&) = delete;
    TSimpleMapi& operator=(const TSimpleMapi&) = delete;
    virtual ULONG SendMail(LHANDLE session, ULONG_PTR uiParam, MapiMessage* message, FLAGS flags,
                           ULONG reserved) = 0;
};

// The desktop's Simple MAPI, on the mail provider: it hands the message's
// subject and first attachment to the desktop's default mail program, which
// opens its compose window with them. It counts as present when the desktop
// has a default program for mailto addresses that can take a file (not a web
// browser) and xdg-utils can be run; that is decided at the first message and
// holds as long as the object lives, which for the program's own is until it
// ends. Where it is absent nothing is done and MAPI_E_USER_ABORT is returned.
class TDesktopSimpleMapi : public TSimpleMapi {
public:
    ULONG SendMail(LHANDLE session, ULONG_PTR uiParam, MapiMessage* message, FLAGS flags,
                   ULONG reserved) override;

private:
    std::optional<bool> present_;
};

TSeam<TSimpleMapi>& SimpleMapiSeam();
