// Opening the connection to the X server named by DISPLAY.
#pragma once

#include <xcb/xcb.h>

// The connection and the number of the screen DISPLAY names; throws PlatformError with one line
// (the server's own reason where it refuses) when there is none.
xcb_connection_t* ConnectToDisplay(int& screen_number);
