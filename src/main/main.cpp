// The clock's entry point: start-up, the tick loop and shutdown.
#include "icono.h"
#include "reloj.h"
#include "xgrafi.h"

int main(int, char **) {
  Amparar();
  // The window is called as the launcher names the program.
  Presentacion("Clock", iconoReloj, sizeof iconoReloj);
  if (const int fallo = Abrir(pantaX, pantaY, {21, 170, 48, 0}, "reloj.jpg", "setam.ttf"))
    return fallo;
  Creacion();
  Repaint();
  Bucle(Reloj);
  clean_up();
  SDL_Delay(500);
  return exitCode;
}
