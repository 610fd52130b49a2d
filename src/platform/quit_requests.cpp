#include "platform/quit_requests.h"

#include <csignal>
#include <initializer_list>

#include "platform/platform.h"

namespace {

volatile std::sig_atomic_t quitRequested = 0;
QuitHandler quitHandler = nullptr;

void noteQuitRequest(int) { quitRequested = 1; }

}  // namespace

void answerQuitRequest() {
    if (quitRequested == 0 || quitHandler == nullptr) return;
    QuitHandler handler = quitHandler;
    quitHandler = nullptr;  // once only, whatever the handler reads meanwhile
    handler();
}

void catchQuitSignals(QuitHandler onQuit) {
    quitHandler = onQuit;
    struct sigaction action = {};
    action.sa_handler = noteQuitRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal the game was started with ignored stays ignored, as under
    // nohup or in a shell's background job.
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before = {};
        if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(number, &action, nullptr);
    }
}
