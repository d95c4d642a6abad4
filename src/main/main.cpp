// The clock's entry point: start-up, the tick loop and shutdown.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "icono.h"
#include "reloj.h"
#include "xgrafi.h"

namespace {

// Over SDL2 the start looks for an input method on the session's message
// bus. A session with no bus (no address given, none in the runtime
// folder) would have D-Bus fork the clock to run dbus-launch, which starts
// a bus for the display where it is installed: a few milliseconds of the
// start and a daemon left behind, for a clock that takes no typed text.
// An address no bus answers at ends the search at once.
void SinBusNuevo() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return;
  if (const char *carpeta = std::getenv("XDG_RUNTIME_DIR")) {
    if (access((std::string(carpeta) + "/bus").c_str(), F_OK) == 0) return;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

}  // namespace

int main(int, char **) {
  Amparar();
  // Each line is in a log file or a pipe as soon as it is written.
  std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
  // The clock takes no typed text: Xlib's input method would read the
  // locale's whole compose table, most of the start-up's time in a UTF-8
  // locale, for keys that only ever name themselves.
  setenv("XCOMPOSEFILE", "/dev/null", 0);
  SinBusNuevo();
  // The window is called as the launcher names the program.
  Presentacion("Clock", iconoReloj64, sizeof iconoReloj64);
  // Every size of the icon theme, as icono.h holds them.
  Iconos(iconos, largos, sizeof largos / sizeof largos[0]);
  if (const int fallo = Abrir(pantaX, pantaY, {21, 170, 48, 0}, "reloj.jpg", "setam.ttf"))
    return fallo;
  Creacion();
  Repaint();
  Bucle(Reloj);
  clean_up();
  SDL_Delay(500);
  return exitCode;
}
