#pragma once

#include "rtl/SystemServices.h"
#include "win32/Mapi.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class TDesktopServices;

// The layer's system services as tests want them, installed for as long as
// the object lives and stacked over whatever was installed before: each
// service is the desktop's own, from a new start of the program, until the
// test sets its own; beeps are counted instead of sounded.
class TTestServices : public TSystemServices {
public:
    using TSendMail = std::function<ULONG(LHANDLE, ULONG_PTR, MapiMessage*, FLAGS, ULONG)>;

    TTestServices();
    ~TTestServices() override;

    // A clock of the test's own; nullptr puts back the desktop's.
    void SetClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }
    // How many beeps have sounded since these services were installed.
    int Beeps() const { return beeps_; }
    // MAPISendMail passes its arguments here instead of to the mail provider;
    // nullptr puts back the provider.
    void SetSendMail(TSendMail sendMail) { sendMail_ = std::move(sendMail); }
    // Where private folders are made; "" puts back the desktop's choice.
    void SetPrivateFolderParent(std::string parent) { parent_ = std::move(parent); }
    // Makes the next file replacement fail at this step, the way a full disk
    // would where the step is Reserve or Write; nullopt: at none.
    void ArmFileFault(std::optional<TFileStep> step) { fault_ = step; }
    // Forgets what the desktop's services have decided so far (whether Simple
    // MAPI is present), as a new start of the program would.
    void StartAgain();

    std::time_t Now() override;
    void Beep() override;
    ULONG SendMail(LHANDLE session, ULONG_PTR uiParam, MapiMessage* message, FLAGS flags,
                   ULONG reserved) override;
    std::string PrivateFolderParent() override;
    // True once for the armed step.
    bool FileStepFails(TFileStep step) override;

private:
    std::unique_ptr<TDesktopServices> desktop_;
    std::function<std::time_t()> clock_;
    int beeps_ = 0;
    TSendMail sendMail_;
    std::string parent_;
    std::optional<TFileStep> fault_;
    TSystemServicesScope installed_; // last: installed once the rest is made
};
