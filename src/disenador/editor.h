// What the designer's window shares between its rooms: the source being
// edited, its history, the widgets seen from it and the toolkit objects the
// canvas draws, the selection, and the layout of the window. The model
// changes only through Aplicar, Deshacer and Rehacer.
#ifndef EDITOR_H
#define EDITOR_H

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "archivo.h"
#include "diseno.h"
#include "fuente.h"
#include "ordenes.h"

namespace disenador {

// The designer's window: the palette on the left, the canvas, the property
// panel on the right, and below the canvas the selected widget's statement
// and the status line. The canvas is the window's size, in a room of at
// least the toolkit's usual 480 by 240 that grows and shrinks with the
// window, and the designer's own window with it.
constexpr int kLienzoX = 115;
constexpr int kLienzoY = 5;
constexpr int kPaletaX = 5;
constexpr int kPaletaPaso = 29;
constexpr int kPanelPaso = 22;
constexpr int kRejilla = 8;
// The sizes a window may take in the designer.
constexpr int kVentanaMin = 16, kVentanaMaxAncho = 1280, kVentanaMaxAlto = 800;
int PanelX();
int SentenciaY();
int AvisoY();
int AnchoDisenador();
int AltoDisenador();

struct Editor {
  std::string archivo;
  Fuente fuente;
  std::string guardado;  // the bytes FILE holds, as last read or written
  Historia historia;
  std::vector<Widget> widgets;      // seen from the source, after each change
  std::vector<Control> controles;   // the canvas's objects, one a widget
  DatosVentana ventana;             // the window's size and colour
  int salaAncho = 0, salaAlto = 0;  // the canvas's room, from the window's size
  std::vector<int> seleccion;       // the selected widgets' indices, in list order
  std::optional<Clase> elegida;     // the palette's chosen class
  bool cambios = false;             // the source differs from the file
  bool soloLectura = false;
  bool rejilla = false;
  bool prueba = false;  // F5: the window runs as it will
  std::string aviso;    // the status line

  // Keeping the user's work (seguro.cpp).
  Huella leida;        // what FILE was when read or last written, to tell another program's save
  size_t marca = 0;    // the history's length at the latest save
  std::string origen;  // how the source in hand came, when not from the open: "leer FILE otra vez"
  unsigned long ediciones = 0;        // one more each time the source is seen again
  std::optional<std::string> nombre;  // the name Save As is typing
};
extern Editor ed;

// Does a command, then sees the widgets again; what the status line says.
void Aplicar(Orden o, bool fusionable = false);
void Deshacer();
void Rehacer();
void Refrescar();
void Decir(const std::string &texto);
// The selected widget when exactly one is selected, else null.
Widget *Seleccionado();
// Whether the widget's statement is locked: shown, never written.
bool Bloqueado(const Widget &w);
// Only widget i selected, or none with -1.
void Seleccionar(int i);
// The selection set to those widgets, whatever it was.
void Elegir(std::vector<int> indices);
// The selection is a set of widgets: Shift+click takes one in or out,
// the rubber band takes those wholly inside it, Ctrl+A takes them all.
// Each lets the panel's open field go when the selection changes.
void Alternar(int i);
void SeleccionarEn(const Area &banda, bool sumar = false);  // sumar: Shift, to the selection
void SeleccionarTodos();
bool EnSeleccion(int i);
// Escape's first duty: false when nothing was selected.
bool SoltarSeleccion();
// The selected widgets, and of them those a command may write.
std::vector<Widget> Elegidos();
std::vector<Widget> Movibles();
// What the status line says when a command left locked widgets out: that
// they stay, or, when they are all it had, why it is not done; "" when none.
std::string Quietos();
// The widgets' areas on the canvas, one each.
std::vector<Area> Areas(const std::vector<Widget> &ws);
// The area the movable widgets of the selection take together: from the
// leftmost edge to the rightmost, the topmost to the bottommost.
Area AreaMovible();

// How far an arrow moves an edge at v: 1 pixel, or with the grid on to
// the next line of the grid that way; `lineas` times (Shift: ten).
int Avance(int v, int sentido, int lineas, bool rejilla);
// The selection's movable widgets moved together by (dx, dy), as far as
// the first of them to meet the window's edge lets them: one command,
// merged with the latest while a drag goes on (fusionable).
void MoverSeleccion(long long dx, long long dy, bool fusionable = false);

// What the edit needs of the window, which sets it before it opens a
// design: its room set again from the window's size once the source is
// seen again, its title when the unsaved state changes, the panel's open
// field let go when the selection moves. A null one is left out, as the
// tests leave them all.
struct Vista {
  void (*Sala)() = nullptr;
  void (*Titulo)() = nullptr;
  void (*CerrarPanel)() = nullptr;
};
extern Vista vista;

// The design in FILE, or an empty one when there is no FILE yet; false,
// with the line that says why, when it does not open.
bool AbrirDiseno(const std::string &archivo, std::string &error);
// Nothing to do: the status line says what there was nothing of.
void Pedir(const char *que);
// The widgets whose texts are written in UTF-8, and what the status line
// says of them.
std::vector<Widget> EnUtf8(const std::vector<Widget> &ws);
void DecirUtf8(const std::vector<Widget> &en);
// The layers below and above the source in hand, for Ctrl+Z and Ctrl+Y
// past its own history; a new command forgets the ones above.
bool CapaAnterior();
bool CapaSiguiente();
void OlvidarSiguientes();
// A whole new source as one step of the history: the one in hand, with its
// own history, goes to the layer below; `origen` says how it came.
void Cambiar(Fuente nueva, const std::string &origen);

}  // namespace disenador

#endif
