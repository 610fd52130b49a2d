#pragma once
// The screen between games: start, choose the mode, or leave.

constexpr int MENU_START = 0;
constexpr int MENU_MODE = 1;
constexpr int MENU_EXIT = 2;

int titleMenu();
