#pragma once

#include "app/AppServices.h"
#include "platform/UserDefaults.h"

namespace norvelle::test {

// The program's own services on a test desktop, past the first-run window.
inline AppServices desktopServices()
{
    UserDefaults::standard().set("norvelle.hasCompletedOnboarding", true);
    AppServices services = AppServices::live();
    services.startCrashTelemetry = [] {};
    // A test desktop has no tray host; the strip opens at the pointer all the same.
    services.isTrayAvailable = [] { return true; };
    return services;
}

} // namespace norvelle::test
