#include "platform/sound_device.h"

int soundBufferFrames() { return 128; }
