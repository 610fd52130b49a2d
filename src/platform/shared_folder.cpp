// On a desktop (and for a program run by node, on the machine's own files)
// every copy of the game reads and writes the same disk, so there is
// nothing to share by hand; the web page's version is in
// shared_folder_browser.cpp, and a build takes one of the two.
#include "platform/shared_folder.h"

void beginFolderUpdate() {}

void finishFolderUpdate() {}

void keepRecordsAside(const unsigned char*, int) {}

bool refreshSharedFolder() { return false; }
