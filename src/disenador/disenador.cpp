// clock-disenador FILE: the window designer. A palette of the widget
// classes, a canvas of the window's size, and the selected widget's
// statement below. Choose a class and click the canvas to place one; drag a
// widget to move it; type to edit its text, Backspace to cut it, Delete to
// remove the widget; Ctrl+S writes FILE; Escape or the close box ends.
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "archivo.h"
#include "bucle.h"
#include "diseno.h"
#include "xgrafi.h"

namespace {

constexpr int kAncho = 600;
constexpr int kAlto = 300;
// The canvas's corner in the designer's window.
constexpr int kLienzoX = 115;
constexpr int kLienzoY = 5;
constexpr int kPaletaX = 5;
constexpr int kPaletaPaso = 29;
constexpr int kSentenciaY = 252;
constexpr int kAvisoY = 272;
constexpr SDL_Color kGris = {190, 190, 190, 0};

Diseno diseno;
std::string archivo;
SDL_Surface *lienzo = nullptr;
CBoton *paleta[NUM_CLASES];
int elegida = -1;    // the palette's chosen class, or -1
int seleccion = -1;  // the selected widget's index, or -1
bool arrastrando = false;
int agarreX = 0, agarreY = 0;  // the pointer's place in the dragged widget
bool cambios = false;          // anything not yet written to the file
std::string aviso;             // the latest message, under the statement

Pieza *Seleccionada() {
  return seleccion < 0 ? nullptr : &diseno.piezas[static_cast<size_t>(seleccion)];
}

bool Dentro(const Area &a, int x, int y) { return a.x <= x && x < a.x2 && a.y <= y && y < a.y2; }

void Decir(const std::string &texto) {
  aviso = texto;
  std::printf("%s\n", texto.c_str());
  std::fflush(stdout);
}

// The canvas is drawn off-screen as the window draws itself: its widgets
// draw on `screen`, which names the canvas meanwhile.
void PintarLienzo() {
  SDL_Surface *pantalla = screen;
  screen = lienzo;
  SDL_FillRect(lienzo, nullptr,
               SDL_MapRGB(lienzo->format, FONDO_VENTANA.r, FONDO_VENTANA.g, FONDO_VENTANA.b));
  for (Pieza &p : diseno.piezas) Dibujar(p.control);
  screen = pantalla;
  SDL_Rect donde = {kLienzoX, kLienzoY, 0, 0};
  SDL_BlitSurface(lienzo, nullptr, screen, &donde);
}

void PintarSeleccion() {
  Pieza *p = Seleccionada();
  if (p == nullptr) return;
  const Area a = AreaDe(p->control);
  setcolor(255, 0, 255);
  box(kLienzoX + a.x - 2, kLienzoY + a.y - 2, kLienzoX + a.x2 + 2, kLienzoY + a.y2 + 2);
  setcolor(0, 0, 0);
  PrintTexto(kLienzoX, kSentenciaY, (p->nombre + " = " + SentenciaDe(p->control)).c_str(), font1);
}

void Repaint() {
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, kGris.r, kGris.g, kGris.b));
  for (int i = 0; i < NUM_CLASES; ++i) {
    paleta[i]->SetValue(i == elegida);
    paleta[i]->Dibujar();
  }
  setcolor(0, 0, 0);
  box(kLienzoX - 1, kLienzoY - 1, kLienzoX + VENTANA_ANCHO, kLienzoY + VENTANA_ALTO);
  PintarLienzo();
  PintarSeleccion();
  setcolor(0, 0, 0);
  PrintTexto(kLienzoX, kAvisoY, aviso.c_str(), font1);
  SDL_Flip(screen);
}

void Guardar() {
  std::string error;
  if (!EscribirArchivo(archivo, Escribir(diseno), error)) {
    Decir(error);
    return;
  }
  cambios = false;
  Decir(archivo + ": guardado");
}

// A press on the palette chooses its class, or lets it go again.
void Paleta(int x, int y) {
  for (int i = 0; i < NUM_CLASES; ++i)
    if (paleta[i]->get(x, y)) elegida = elegida == i ? -1 : i;
}

// A press on the canvas places the chosen class there, or takes the topmost
// widget under the pointer to drag it.
void Lienzo(int x, int y) {
  if (elegida >= 0) {
    diseno.piezas.push_back({NombreNuevo(diseno, elegida), NuevoControl(elegida, x, y)});
    seleccion = static_cast<int>(diseno.piezas.size()) - 1;
    elegida = -1;
    cambios = true;
    return;
  }
  seleccion = -1;
  for (int i = static_cast<int>(diseno.piezas.size()) - 1; i >= 0; --i) {
    Control &c = diseno.piezas[static_cast<size_t>(i)].control;
    if (Dentro(AreaDe(c), x, y)) {
      seleccion = i;
      arrastrando = true;
      agarreX = x - PosX(c);
      agarreY = y - PosY(c);
      return;
    }
  }
}

// The pointer drags while the left button is held from a press on a widget.
void Movimiento(const SDL_MouseMotionEvent &m) {
  Pieza *p = Seleccionada();
  if (!(m.state & SDL_BUTTON(SDL_BUTTON_LEFT))) arrastrando = false;
  if (!arrastrando || p == nullptr) return;
  // The widget's corner stays on the canvas, so that it can be taken again.
  const int x = std::clamp(m.x - kLienzoX - agarreX, 0, VENTANA_ANCHO - 1);
  const int y = std::clamp(m.y - kLienzoY - agarreY, 0, VENTANA_ALTO - 1);
  if (PosX(p->control) == x && PosY(p->control) == y) return;
  Mover(p->control, x, y);
  cambios = true;
  Repaint();
}

// The text keeps to what the statement can carry unescaped, up to 19 characters.
void Teclear(Uint16 unicode, bool borrar) {
  Pieza *p = Seleccionada();
  char *texto = p ? Texto(p->control) : nullptr;
  if (texto == nullptr) return;
  std::string nuevo = texto;
  if (borrar) {
    if (nuevo.empty()) return;
    nuevo.pop_back();
  } else {
    if (unicode < 32 || unicode > 126 || unicode == '"' || unicode == '\\') return;
    if (nuevo.size() >= TEXT_SIZE - 1) return;
    nuevo += static_cast<char>(unicode);
  }
  PonerTexto(p->control, nuevo.c_str());
  cambios = true;
}

void Borrar() {
  if (Seleccionada() == nullptr) return;
  diseno.piezas.erase(diseno.piezas.begin() + seleccion);
  seleccion = -1;
  arrastrando = false;
  cambios = true;
}

// The designer's routines route every key: to the file, to the selected
// widget, or to its text.
void Teclado(const SDL_keysym &k) {
  if (k.sym == SDLK_ESCAPE)
    Fquit = 1;
  else if (k.sym == SDLK_s && (k.mod & KMOD_CTRL))
    Guardar();
  else if (k.sym == SDLK_DELETE)
    Borrar();
  else if (k.sym == SDLK_BACKSPACE)
    Teclear(0, true);
  else
    Teclear(k.unicode, false);
  Repaint();
}

// A left press on the palette or on the canvas; elsewhere it does nothing.
void Eventos() {
  const int x = mouse_x - kLienzoX, y = mouse_y - kLienzoY;
  if (mouse_x < kLienzoX)
    Paleta(mouse_x, mouse_y);
  else if (Dentro({0, 0, VENTANA_ANCHO, VENTANA_ALTO}, x, y))
    Lienzo(x, y);
  Repaint();
}

const Ventana Disenador = {Repaint, Eventos, nullptr, Teclado, Movimiento};

// The design in FILE, or an empty one when there is no FILE yet.
bool LeerArchivo() {
  std::ifstream in(archivo, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) return true;
    std::printf("%s: no se puede leer: %s\n", archivo.c_str(), std::strerror(errno));
    return false;
  }
  std::ostringstream fuente;
  fuente << in.rdbuf();
  std::string error;
  if (!Leer(fuente.str(), archivo, diseno, error)) {
    std::printf("%s\n", error.c_str());
    return false;
  }
  return true;
}

void CrearPaleta() {
  for (int i = 0; i < NUM_CLASES; ++i)
    paleta[i] = new CBoton(kPaletaX, kLienzoY + i * kPaletaPaso, 100, 24, NombreClase(i));
}

}  // namespace

int main(int argc, char **argv) {
  Amparar();
  if (argc != 2) {
    std::printf("Uso: clock-disenador FICHERO\n");
    return 2;
  }
  archivo = argv[1];
  if (!LeerArchivo()) return 2;
  // The font is the library's own when none lies in the working directory.
  if (const int fallo = Abrir(kAncho, kAlto, kGris, nullptr, "setam.ttf")) return fallo;
  lienzo = SDL_CreateRGBSurface(
      SDL_SWSURFACE, VENTANA_ANCHO, VENTANA_ALTO, screen->format->BitsPerPixel,
      screen->format->Rmask, screen->format->Gmask, screen->format->Bmask, screen->format->Amask);
  if (lienzo == nullptr) return 1;
  SDL_EnableUNICODE(1);
  SDL_WM_SetCaption(("clock-disenador " + archivo).c_str(), nullptr);
  CrearPaleta();
  Repaint();
  Bucle(Disenador);
  if (cambios) Decir(archivo + ": cambios sin guardar");
  SDL_FreeSurface(lienzo);
  clean_up();
  return 0;
}
