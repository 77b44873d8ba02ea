/*
 * Holds one X connection from construction to destruction; available() tells whether XOpenDisplay
 * reached the default display.
 */
#include "app/DisplayCheck.hpp"

#include <X11/Xlib.h>

#include <cstdlib>

DisplayCheck::DisplayCheck() : connection(XOpenDisplay(nullptr)) {}

DisplayCheck::~DisplayCheck()
{
    if (connection)
        XCloseDisplay(connection);
}

std::string DisplayCheck::name()
{
    const char* value = std::getenv("DISPLAY");
    return value ? value : "";
}
