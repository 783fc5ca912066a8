#pragma once

#include "rtl/SystemServices.h"

#include <optional>

// The system services of the Linux desktop: libc's clock, the toolkit's beep,
// Simple MAPI on the desktop's mail provider, private folders in the user's
// runtime folder, and a file system that decides for itself whether a step
// of replacing a file fails. The application object installs one for the
// program's run; whatever it decides (whether Simple MAPI is present) holds
// as long as it lives.
class TDesktopServices : public TSystemServices {
public:
    std::time_t Now() override;
    void Beep() override;
    // Simple MAPI on the mail provider, present or absent from the first
    // message on (see MAPISendMail).
    std::uint32_t SendMail(std::uintptr_t session, std::uintptr_t uiParam, MapiMessage* message,
                           std::uint32_t flags, std::uint32_t reserved) override;
    // XDG_RUNTIME_DIR, else TMPDIR, where either names a folder; else /tmp.
    std::string PrivateFolderParent() override;
    bool FileStepFails(TFileStep step) override;

private:
    std::optional<bool> mailPresent_;
};
