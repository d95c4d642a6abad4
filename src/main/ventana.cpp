// The clock window's routines: the frame it repaints, its timer, its keys
// and its one control, a push button that ends the program.
#include <cstdio>

#include "reloj.h"
#include "xgrafi.h"

int pantaX = 480;
int pantaY = 180;
int tiempo1 = 10;
int tiempo2 = 80;
int tiempo3 = 50;
int exitCode = 0;
Boton *Bboton1 = nullptr;

const Ventana Reloj = {Repaint, Eventos, MiTimer, Teclado, nullptr};

// A counter reloaded with N expires every N + 1 ticks; only tiempo3's expiry acts.
void MiTimer() {
  --tiempo1;
  --tiempo2;
  --tiempo3;
  if (tiempo1 < 0) tiempo1 = 10;
  if (tiempo2 < 0) tiempo2 = 80;
  if (tiempo3 < 0) {
    tiempo3 = 50;
    Repaint();
  }
}

// F2 sets the window again. When SDL cannot give it back, even at a second
// try, there is no surface to draw on: the clock says so and ends.
static void RestablecerVentana() {
  if (PonerVentana() == nullptr) PonerVentana();
  if (screen != nullptr) return;
  std::printf("Error al restablecer la ventana: %s\n", SDL_GetError());
  exitCode = EXIT_NO_WINDOW;
  Fquit = 1;
}

void Teclado(const SDL_keysym &keysym) {
  switch (keysym.sym) {
    case SDLK_r:
      Repaint();
      break;
    case SDLK_ESCAPE:
      Fquit = 1;
      break;
    case SDLK_F1:
      // The window's own surface, which the 1x `screen` stands in for when enlarged.
      if (screen != nullptr) SDL_WM_ToggleFullScreen(SDL_GetVideoSurface());
      Repaint();
      break;
    case SDLK_F2:
      RestablecerVentana();
      Repaint();
      break;
    default:
      break;
  }
}

void Creacion() { Bboton1 = new Boton(100, 140, 100, 24, "EXIT"); }

// The action comes on the press; the button is never shown sunk.
void Eventos() {
  if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();
}

void Redibujado() { Bboton1->Dibujar(false); }

void Repaint() {
  // Without a window (F2 could not have it back) nothing is drawn.
  if (screen == nullptr) return;
  apply_surface(0, 0, background, screen);
  ahora = time(nullptr);
  fecha = localtime(&ahora);
  // A time that the library cannot break down leaves out readouts and hands.
  if (fecha != nullptr) {
    LecturaHora(*fecha);
    LecturaFecha(*fecha);
    LecturaAgujas(*fecha);
  }
  Redibujado();
  SDL_Flip(screen);
}

void FunBoton1() { Fquit = 1; }
