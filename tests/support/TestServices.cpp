#include "TestServices.h"

// Each base is a seam interface, and this object installs itself on every seam. The installers are
// constructed last, after the state they rely on. Each call goes to the test's own function or
// value when one is set, and otherwise to the real service.
TTestServices::TTestServices()
    : mail_(std::make_unique<TDesktopSimpleMapi>()), clockInstalled_(ClockSeam(), *this),
      beepInstalled_(BeepSeam(), *this), mailInstalled_(SimpleMapiSeam(), *this),
      folderInstalled_(PrivateFolderSeam(), *this), faultsInstalled_(FileFaultSeam(), *this)
{
}

TTestServices::~TTestServices() = default;

void TTestServices::StartAgain()
{
    mail_ = std::make_unique<TDesktopSimpleMapi>();
}

std::time_t TTestServices::Now()
{
    return clock_ ? clock_() : ClockSeam().Real().Now();
}

void TTestServices::Beep()
{
    ++beeps_;
}

ULONG TTestServices::SendMail(LHANDLE session, ULONG_PTR uiParam, MapiMessage* message, FLAGS flags,
                              ULONG reserved)
{
    if (sendMail_)
        return sendMail_(session, uiParam, message, flags, reserved);
    return mail_->SendMail(session, uiParam, message, flags, reserved);
}

std::string TTestServices::Parent()
{
    return parent_.empty() ? PrivateFolderSeam().Real().Parent() : parent_;
}

bool TTestServices::StepFails(TFileStep step)
{
    if (fault_ != step)
        return false;
    // Clearing the armed step makes it fail only once. Later calls for the same step succeed.
    fault_.reset();
    return true;
}
