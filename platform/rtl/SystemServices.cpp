#include "rtl/SystemServices.h"

#include "rtl/Exceptions.h"

namespace {

// Constant-initialised, so that an application object made during static
// initialisation can install its services before anything asks for them.
TSystemServices* installed = nullptr;

} // namespace

TSystemServices& SystemServices()
{
    if (!installed)
        throw Exception("No system services are installed.");
    return *installed;
}

TSystemServicesScope::TSystemServicesScope(TSystemServices& services) : previous_(installed)
{
    installed = &services;
}

TSystemServicesScope::~TSystemServicesScope()
{
    installed = previous_;
}
