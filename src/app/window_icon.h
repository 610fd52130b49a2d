#pragma once
// The emblem the desktop shows for the game's window, in its title bar and
// task list. Set before the video mode; without a window manager it is unseen.

void setWindowIcon();
