#include "app/lifecycle.h"
#include "platform/platform.h"
#include "platform/write_failures.h"

int main(int, char**) {
    catchQuitSignals(leaveOnRequest);
    keepRecordsOnEveryEnd();
    letWritesFailWithAnError();
    return runGame();
}
