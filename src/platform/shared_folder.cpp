// On a desktop every copy of the game reads and writes the same disk, so
// there is nothing to share by hand; the web page's version is in
// shared_folder_web.cpp.
#ifndef __EMSCRIPTEN__
#include "platform/shared_folder.h"

void beginFolderUpdate() {}

void finishFolderUpdate() {}

void keepRecordsAside(const unsigned char*, int) {}

bool refreshSharedFolder() { return false; }
#endif
