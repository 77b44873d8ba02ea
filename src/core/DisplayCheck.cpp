/*
 * Probes the X server by opening and closing a connection, and reads the DISPLAY variable for its
 * name.
 */
#include "core/DisplayCheck.hpp"

#include <X11/Xlib.h>

#include <cstdlib>

bool DisplayCheck::available()
{
    ::Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

std::string DisplayCheck::name()
{
    const char* value = std::getenv("DISPLAY");
    return value ? value : "";
}
