#include "platform/FileSizeLimitSignal.h"

#include <csignal>

namespace norvelle {

namespace {

void doNothing(int) { }

} // namespace

void failWritesPastFileSizeLimit()
{
    struct sigaction action { };
    action.sa_handler = doNothing;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGXFSZ, &action, nullptr);
}

} // namespace norvelle
