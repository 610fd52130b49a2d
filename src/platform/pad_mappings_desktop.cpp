/*
 * Adds no mapping and reports that none was given.
 */
#include "platform/pad_mappings.h"

bool mapPadsWithoutMappings() { return false; }
