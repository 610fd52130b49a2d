#include "platform/write_failures.h"

#include <csignal>

namespace {

constexpr int WRITE_FAILURE_SIGNALS[] = {SIGPIPE, SIGXFSZ};
struct sigaction foundActions[2];
bool changed = false;

}  // namespace

void letWritesFailWithAnError() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int i = 0; i < 2; ++i) sigaction(WRITE_FAILURE_SIGNALS[i], &ignore, &foundActions[i]);
    changed = true;
}

void restoreWriteFailureSignals() {
    if (!changed) return;
    for (int i = 0; i < 2; ++i) sigaction(WRITE_FAILURE_SIGNALS[i], &foundActions[i], nullptr);
    changed = false;
}
