#pragma once
// Pads SDL 2 lists but cannot read as game controllers. On a desktop SDL 2
// has its own mappings for the pads it knows, and the game adds none. In a
// web page those are the browser's pads without its standard layout: the
// game gives SDL 2 a mapping of its own for each (platform/browser_pads.h).

// Gives the mappings; true when it gave any, and the layer's list of pads
// must then be made anew to take them in.
bool mapPadsWithoutMappings();
