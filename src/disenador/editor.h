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
  int seleccion = -1;               // the selected widget's index, or -1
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
Widget *Seleccionado();
// Whether the widget's statement is locked: shown, never written.
bool Bloqueado(const Widget &w);
void Seleccionar(int i);

// The window's title: FILE, and a * while there are unsaved changes.
void Titulo();

// Keeping the user's work (seguro.cpp).
// Ctrl+S: FILE written, unless it changed on the disk since it was read or
// written; the refused save's second Ctrl+S writes over it.
void Guardar();
// Ctrl+Shift+S: a name typed in the status line, Enter saves there and it
// is FILE from then on, Escape lets it go.
void PedirNombre();
bool TeclaNombre(const SDL_keysym &k);  // false when no name is being typed
// Ctrl+L reads FILE again, Ctrl+R takes the recovery file offered at open:
// each one step, which Ctrl+Z undoes back to the source as it was.
void Recargar();
void Recuperar();
// The layers below and above the source in hand, for Ctrl+Z and Ctrl+Y
// past its own history; a new command forgets the ones above.
bool CapaAnterior();
bool CapaSiguiente();
void OlvidarSiguientes();
// Once the window is up: what a save cut short left, and a recovery file.
void Ofrecer();
// Each turn of the loop: the recovery file within a second or two of an
// edit, FILE on the disk looked at twice a second. Whether it said something.
bool Vigilar();
// SIGQUIT, SIGUSR1 and SIGUSR2 end the loop as SIGTERM does, and a lost X
// server still leaves the edits in the recovery file.
void ArmarSenales();
void EnBucle(bool dentro);
int SenalRecibida();  // the signal that ended the loop, or 0
// The designer ends: with `guardar`, unsaved edits go to the recovery file
// and a line names it; else the run's recovery file goes.
void Despedir(bool guardar);
// SIGQUIT, SIGUSR1 and SIGUSR2 then end the process as they would have.
void Rematar(int senal);

// The canvas (lienzo.cpp).
void PintarLienzo();
void PulsarLienzo(int x, int y);  // in canvas coordinates
void MoverLienzo(const SDL_MouseMotionEvent &m);
void SoltarLienzo();
// A widget kept inside the window: the corner for a size. Wide, since a
// file's numbers may lie anywhere in an int.
int Acotar(long long v, long long tam, int limite);
long long Ajustar(long long v);  // to the grid, when it is on
// Test mode: a press or a key for the live widgets.
void PulsarPrueba(int x, int y);
void SoltarPrueba();
void TeclaPrueba(const SDL_keysym &k);
void EmpezarPrueba();

// The palette and the property panel (paleta.cpp).
void CrearPaleta();
void PintarPaleta();
bool PulsarPaleta(int x, int y);  // whether the press was on it
void PintarPanel();
bool PulsarPanel(int x, int y);
// A key for the panel's open field; false when none is open.
bool TeclaPanel(const SDL_keysym &k);
// Opens the selected widget's text field; a new widget's (nuevo) is typed
// over by the first key, an existing one's is typed on.
void AbrirTexto(bool nuevo = false);
void CerrarPanel();

#endif
