// The window designer's model: the widgets of one window, each with its
// name, and the window source that holds them. The source is read back from
// its creation routine, one line `NAME = STATEMENT` per widget, where the
// statement is exactly what the widget's Valor writes; it is written whole,
// keeping the body of every handler it had.
#ifndef DISENO_H
#define DISENO_H

#include <SDL.h>

#include <map>
#include <string>
#include <variant>
#include <vector>

#include "objetos.h"

// The size of every window the designer makes, and its start colour,
// behind the widgets.
constexpr int VENTANA_ANCHO = 480;
constexpr int VENTANA_ALTO = 240;
constexpr SDL_Color FONDO_VENTANA = {21, 170, 48, 0};

// One widget of every class, in the palette's order.
using Control = std::variant<Boton, CBoton, Chequeo, TextoE, TextoS, SpinBox, SpinBoxS, SpinBoxD>;
constexpr int NUM_CLASES = std::variant_size_v<Control>;

struct Pieza {
  std::string nombre;  // its global pointer's name
  Control control;
};

// The rectangle a widget takes on the canvas: left, top, right, bottom.
struct Area {
  int x, y, x2, y2;
};

struct Diseno {
  std::vector<Pieza> piezas;                       // in the creation routine's order
  std::map<std::string, std::string> manejadores;  // handler name -> its lines as read
};

// The class name of a widget, or of the palette's entry i.
const char *NombreClase(const Control &c);
const char *NombreClase(int clase);
// A new widget of the palette's class i with its corner at (x, y).
Control NuevoControl(int clase, int x, int y);
// The next free name for a widget of class i: its prefix and a number above all in use.
std::string NombreNuevo(const Diseno &d, int clase);
// The handler of a widget: Fun and its name (Bboton1 has FunBoton1).
std::string Manejador(const Pieza &p);

// The widget's statement, as its Valor writes it.
std::string SentenciaDe(Control &c);
// The widget's text, or null for the spin boxes, which have none.
char *Texto(Control &c);
// Replaces the widget's text by the text's own copy rule.
void PonerTexto(Control &c, const char *texto);
void Mover(Control &c, int x, int y);
int PosX(const Control &c);
int PosY(const Control &c);
// Where the widget draws; a text's width is measured with the font when open.
Area AreaDe(Control &c);
// Draws the widget on screen as the window's redraw routine does.
void Dibujar(Control &c);

// Reads a window source. On failure the message names the file and the line.
bool Leer(const std::string &fuente, const std::string &archivo, Diseno &d, std::string &error);
// The whole window source of a design.
std::string Escribir(const Diseno &d);

#endif
