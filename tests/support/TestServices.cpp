#include "TestServices.h"

#include "win32/DesktopServices.h"

TTestServices::TTestServices() : desktop_(std::make_unique<TDesktopServices>()), installed_(*this) {}

TTestServices::~TTestServices() = default;

void TTestServices::StartAgain()
{
    desktop_ = std::make_unique<TDesktopServices>();
}

std::time_t TTestServices::Now()
{
    return clock_ ? clock_() : desktop_->Now();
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
    return desktop_->SendMail(session, uiParam, message, flags, reserved);
}

std::string TTestServices::PrivateFolderParent()
{
    return parent_.empty() ? desktop_->PrivateFolderParent() : parent_;
}

bool TTestServices::FileStepFails(TFileStep step)
{
    if (fault_ != step)
        return false;
    fault_.reset();
    return true;
}
