#pragma once
// Diagnostics for runs without a screen (tests of the whole program): with
// TESSAVIK_TRACE=1 every window that is shown is written to standard error as
// "shown <name> <caption>" (a message box as "message <text>", one of Qt's own
// dialogs as "dialog <title>", a popup menu as "popup <title>"), and "ready
// <name> <caption>" once the first of them is shown and the loop idle again,
// "active <name>" (a message box: "active message") as a window gets the keys;
// TESSAVIK_QUIT_AFTER=<ms> ends the run that long after it is ready, so a
// machine that is slow to start gives the run the same time.

#include <functional>

void InstallProgramTrace();
// Runs act once the program is ready (at once when it is already).
void WhenProgramReady(std::function<void()> act);
// The end TESSAVIK_QUIT_AFTER asks for waits while hold() is true.
void HoldProgramEnd(std::function<bool()> hold);
