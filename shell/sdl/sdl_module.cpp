// The entry point of the SDL window's loadable module: SDL and the fifty-odd libraries it brings
// are loaded only by a viewer that uses them, which keeps them out of the X11 window's start-up.
#include "shell/sdl/sdl_module.h"

#include "shell/sdl/sdl_window_system.h"

extern "C" WindowSystem* QovOpenSdlWindowSystem() {
  return new SdlWindowSystem();
}
