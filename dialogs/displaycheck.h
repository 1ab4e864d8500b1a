#pragma once

// Qt aborts when it finds no display; a desktop program should instead say
// what it needs. True when a graphical session (X11, Wayland, or a platform
// chosen explicitly) is there; otherwise prints one line and returns false.
bool haveGraphicalDesktop(const char *programName);
