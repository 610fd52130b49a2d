#include "app/lifecycle.h"
#include "platform/platform.h"

int main(int, char**) {
    useVirtualPlatform();
    return runGame();
}
