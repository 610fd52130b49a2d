#pragma once
// A desktop window that the window manager may maximize and make full screen,
// the picture scaled by whole multiples with crisp pixels and centred.
//
// SDL 1.2 declares a window of fixed size (minimum = maximum), which window
// managers honour by refusing to resize it. The compatibility layer over
// SDL 2 hands out its SDL 2 window (SDL12COMPAT_GetWindow); through it the
// window is declared resizable, never smaller than the picture (below it the
// layer would crop the picture rather than scale it down), and the layer's
// renderer told to keep to whole multiples. The game's surface stays
// 320 x 240: the layer scales it on every flip. With the classic SDL 1.2, no
// window, or in a web page, nothing happens.

void letWindowResize(int pictureWidth, int pictureHeight);
