// What the designer's window shares between its rooms: the source being
// edited, its history, the widgets seen from it and the toolkit objects the
// canvas draws, the selection, and the layout of the window. The model
// changes only through Aplicar, Deshacer and Rehacer.
#ifndef EDITOR_H
#define EDITOR_H

#include <SDL.h>

#include <string>
#include <vector>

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
  int elegida = -1;                 // the palette's chosen class, or -1
  bool cambios = false;             // the source differs from the file
  bool soloLectura = false;
  bool rejilla = false;
  bool prueba = false;  // F5: the window runs as it will
  std::string aviso;    // the status line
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
// Opens the selected widget's text field, as after placing it.
void AbrirTexto();
void CerrarPanel();
bool PanelAbierto();

#endif
