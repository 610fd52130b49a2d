// The virtual binding's pads: the layout each is read in, and their events
// queued on the virtual clock.
#include "platform/bindings.h"
#include "platform/pads.h"
#include "platform/virtual_platform.h"

namespace {

PadLayout virtualLayouts[256];

}  // namespace

PadLayout virtualPadLayout(int which) { return virtualLayouts[which & 0xff]; }

void resetVirtualPadLayouts() {
    for (PadLayout& layout : virtualLayouts) layout = PAD_LAYOUT_CONSOLE;
    virtualLayouts[VIRTUAL_STANDARD_PAD] = PAD_LAYOUT_SDL2_CONTROLLER;
}

void setVirtualPadLayout(int which, PadLayout layout) { virtualLayouts[which & 0xff] = layout; }

void schedulePadButton(Uint32 atMs, int which, int button, bool down) {
    scheduleEvent(atMs, padButtonEvent(which, button, down));
}

void schedulePadAxis(Uint32 atMs, int which, int axis, int value) {
    scheduleEvent(atMs, padAxisEvent(which, axis, value));
}

bool schedulePadControl(Uint32 atMs, int which, PadControl control, bool down) {
    PadControlPlace place;
    if (!padControlPlace(padLayout(which), control, &place)) return false;
    if (place.isAxis)
        schedulePadAxis(atMs, which, place.index, down ? place.direction * 32767 : 0);
    else
        schedulePadButton(atMs, which, place.index, down);
    return true;
}

void schedulePadConnectionsChanged(Uint32 atMs) {
    PlatformEvent event;
    event.kind = PLATFORM_EVENT_PADS_CHANGED;
    scheduleEvent(atMs, event);
}
