#pragma once

#include <cstdint>
#include <ctime>
#include <string>

struct MapiMessage;

// The steps of replacing a file's contents at which the file system can
// refuse (see ReplaceFileContents).
enum class TFileStep { Create, Reserve, Write, Rename, Close };

// What the layer takes from the system it runs on, in one place: the time,
// the beep, the mail hand-over, where private folders go, and whether a step
// of replacing a file fails. The layer's functions reach these only through
// SystemServices(). A program's application object installs the desktop's
// own services (TDesktopServices) for as long as it lives; tests install
// services of their own over them.
class TSystemServices {
public:
    TSystemServices() = default;
    virtual ~TSystemServices() = default;
    TSystemServices(const TSystemServices&) = delete;
    TSystemServices& operator=(const TSystemServices&) = delete;

    // The current time, in seconds since the epoch as libc's time() counts.
    virtual std::time_t Now() = 0;
    // Sounds the default beep.
    virtual void Beep() = 0;
    // Takes a Simple MAPI message as MAPISendMail is given it and returns
    // MAPISendMail's result (the types are Simple MAPI's LHANDLE, ULONG_PTR,
    // FLAGS and ULONG).
    virtual std::uint32_t SendMail(std::uintptr_t session, std::uintptr_t uiParam, MapiMessage* message,
                                   std::uint32_t flags, std::uint32_t reserved) = 0;
    // The folder in which private folders are made.
    virtual std::string PrivateFolderParent() = 0;
    // True when replacing a file is to fail at this step, as a full disk
    // fails Reserve and Write; the file system's own answer is taken either way.
    virtual bool FileStepFails(TFileStep step) = 0;
};

// The services installed now. Raises Exception where none are, which means
// the program made no application object.
TSystemServices& SystemServices();

// Installs services for as long as it lives, then puts back the ones
// installed before it; scopes end in the reverse order of their making.
class TSystemServicesScope {
public:
    explicit TSystemServicesScope(TSystemServices& services);
    ~TSystemServicesScope();
    TSystemServicesScope(const TSystemServicesScope&) = delete;
    TSystemServicesScope& operator=(const TSystemServicesScope&) = delete;

private:
    TSystemServices* previous_;
};
