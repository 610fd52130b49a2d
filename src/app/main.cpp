#include "app/lifecycle.h"
#include "platform/platform.h"

int main(int, char**) {
    catchQuitSignals(leaveOnRequest);
    return runGame();
}
