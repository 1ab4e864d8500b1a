/*
 * Judges by environment variables alone, without opening a display, so it needs no Qt application
 * object.
 */
#include "displaycheck.h"

#include <cstdio>
#include <cstdlib>

static bool isSet(const char *name) {
    const char *value = std::getenv(name);
    // A variable set to nothing counts as unset.
    return value && *value;
}

bool haveGraphicalDesktop(const char *programName) {
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM"))
        return true;
    std::fprintf(stderr,
                 "%s needs a graphical desktop (X11 or Wayland), but no display was found.\n",
                 programName);
    return false;
}
