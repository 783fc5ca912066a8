#pragma once

#include "files/FileReplace.h"
#include "files/PrivateFolder.h"
#include "rtl/Clock.h"
#include "win32/Mapi.h"
#include "win32/WinUser.h"

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The layer's seams as tests want them, stood in for as long as the object
// lives and stacked over whatever stood there before: each service is the
// real one, from a new start of the program, until the test sets its own;
// beeps are counted instead of sounded.
class TTestServices : public TClock,
                      public TBeeper,
                      public TSimpleMapi,
                      public TPrivateFolderPlace,
                      public TFileFaults {
public:
    using TSendMail = std::function<ULONG(LHANDLE, ULONG_PTR, MapiMessage*, FLAGS, ULONG)>;

    TTestServices();
    ~TTestServices() override;
    TTestServices(const TTestServices&) = delete;
    TTestServices& operator=(const TTestServices&) = delete;

    // A clock of the test's own; nullptr puts back the real one.
    void SetClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }
    // How many beeps have sounded since these services were installed.
    int Beeps() const { return beeps_; }
    // MAPISendMail passes its arguments here instead of to the mail provider;
    // nullptr puts back the provider.
    void SetSendMail(TSendMail sendMail) { sendMail_ = std::move(sendMail); }
    // Where private folders are made; "" puts back the real choice.
    void SetPrivateFolderParent(std::string parent) { parent_ = std::move(parent); }
    // Makes the next file replacement fail at this step, the way a full disk
    // would where the step is Reserve or Write; nullopt: at none.
    void ArmFileFault(std::optional<TFileStep> step) { fault_ = step; }
    // Forgets what the desktop's Simple MAPI has decided so far (whether it
    // is present), as a new start of the program would.
    void StartAgain();

    std::time_t Now() override;
    void Beep() override;
    ULONG SendMail(LHANDLE session, ULONG_PTR uiParam, MapiMessage* message, FLAGS flags,
                   ULONG reserved) override;
    std::string Parent() override;
    // True once for the armed step.
    bool StepFails(TFileStep step) override;

private:
    std::unique_ptr<TDesktopSimpleMapi> mail_;
    std::function<std::time_t()> clock_;
    int beeps_ = 0;
    TSendMail sendMail_;
    std::string parent_;
    std::optional<TFileStep> fault_;
    // Last: installed once the rest is made.
    TSeam<TClock>::TInstalled clockInstalled_;
    TSeam<TBeeper>::TInstalled beepInstalled_;
    TSeam<TSimpleMapi>::TInstalled mailInstalled_;
    TSeam<TPrivateFolderPlace>::TInstalled folderInstalled_;
    TSeam<TFileFaults>::TInstalled faultsInstalled_;
};
