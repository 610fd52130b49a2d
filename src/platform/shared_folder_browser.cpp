// In a web page the folder's storage is the page's business (web/run-folder.js
// keeps it in the browser's IndexedDB and serialises the tabs' updates);
// these calls wait, without holding up the page, until it has done each step.
#include "platform/shared_folder.h"

#include <emscripten.h>

EM_ASYNC_JS(void, sparkwire_begin_folder_update, (), { await Module.sparkwireFolder.beginUpdate(); });
EM_ASYNC_JS(void, sparkwire_finish_folder_update, (), { await Module.sparkwireFolder.finishUpdate(); });
EM_JS(void, sparkwire_keep_records_aside, (const unsigned char* bytes, int size), {
    if (Module.sparkwireFolder) Module.sparkwireFolder.keepNow(HEAPU8.slice(bytes, bytes + size));
});
EM_ASYNC_JS(int, sparkwire_refresh_folder, (), { return (await Module.sparkwireFolder.refresh()) ? 1 : 0; });

void beginFolderUpdate() { sparkwire_begin_folder_update(); }

void finishFolderUpdate() { sparkwire_finish_folder_update(); }

void keepRecordsAside(const unsigned char* bytes, int size) { sparkwire_keep_records_aside(bytes, size); }

bool refreshSharedFolder() { return sparkwire_refresh_folder() != 0; }
