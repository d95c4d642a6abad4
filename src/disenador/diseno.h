// The designer's model: the widgets of one window as its source states them.
// A widget is its statement's call, with every argument as written; the
// toolkit object the canvas draws is built from the call's values and never
// writes text back. The lines of a new widget are made here.
#ifndef DISENO_H
#define DISENO_H

#include <SDL.h>

#include <string>
#include <variant>
#include <vector>

#include "fuente.h"
#include "llamada.h"
#include "objetos.h"
#include "texto.h"

namespace disenador {

// The window's size when its source does not say otherwise, and its start colour.
constexpr int VENTANA_ANCHO = 480;
constexpr int VENTANA_ALTO = 240;
constexpr SDL_Color FONDO_VENTANA = {21, 170, 48, 0};

// One widget of every class, each at its Clase's place: Construir builds
// alternative c for a widget of class c.
using Control = std::variant<Boton, CBoton, Chequeo, TextoE, TextoS, SpinBox, SpinBoxS, SpinBoxD>;
static_assert(std::variant_size_v<Control> == NUM_CLASES);

struct Widget {
  int id;  // its statement's piece
  Llamada llamada;
  Valores valores;
  std::vector<std::string> entradas;  // a list spin box's Append lines, as built
  // A text of its own or of its entries is written in UTF-8 in the file:
  // the built window draws it garbled.
  bool utf8 = false;
  const std::string &Nombre() const { return llamada.nombre; }
};

// The widgets of a source, in the creation routine's order.
std::vector<Widget> Widgets(const Fuente &f);
// An entry's line, `NAME->Append("TEXT");`, with its text written in
// Latin-1 (CuerpoLatin1); the line as it was when it holds no such text.
bool EntradaLatin1(const std::string &linea, std::string &nueva, std::string &sinLatin1);
// The statement's text with argument i set to a number, or its text set.
std::string ConNumero(const Widget &w, size_t i, int n);
std::string ConTextoNuevo(const Widget &w, const std::string &texto);

// The window's own size and start colour, from its Abrir call and the
// colour its Repaint fills with; the defaults where the source has neither.
struct DatosVentana {
  int ventana = -1, fondo = -1, titulo = -1;  // their pieces, or -1
  std::string textoTitulo;                    // Latin-1
  int ancho = VENTANA_ANCHO, alto = VENTANA_ALTO;
  int color[3] = {FONDO_VENTANA.r, FONDO_VENTANA.g, FONDO_VENTANA.b};
};
DatosVentana VentanaDe(const Fuente &f);

// The values of a new widget of that class at (x, y).
Valores NuevosValores(Clase clase, int x, int y);
// A new name for a widget of the class: its prefix and a number above every
// number in use, such that neither it nor its handler's name occurs in the source.
std::string NombreNuevo(const Fuente &f, Clase clase);

// A push button of this text ends the window: its new handler's body.
inline const char *const kSalir = "EXIT";
inline const char *const kCuerpoSalir = "{ Fquit = 1; }";

// A new widget's handler as its class has it (clases.h): what test mode
// imitates, so the built window behaves as F5 showed it. Its lines end in
// the file's line end.
std::string ManejadorNuevo(const Fuente &f, const std::string &nombre, Clase clase);

// The lines of a new widget, each ending in the file's line end; a push
// button labelled EXIT gets a handler that ends the window.
struct Lineas {
  std::string puntero, sentencia, manejador, prueba, dibujo;
  std::string tecla;  // a text field's line in Teclado, or ""
};
Lineas LineasNuevas(const Fuente &f, const std::string &nombre, const Valores &v);

// The toolkit's widget for the values, and the entries of a list spin box;
// a SpinBoxS keeps pointers to them, which must outlive it.
Control Construir(const Valores &v, const std::vector<std::string> *entradas = nullptr);
// An entry's line for a list spin box.
std::string LineaEntrada(const Fuente &f, const std::string &nombre, const std::string &texto);

// The rectangle a widget takes on the canvas: left, top, right, bottom.
struct Area {
  int x, y, x2, y2;
};
// Where the widget draws; a text's width is measured with the font when open.
Area AreaDe(Control &c);
struct Tamano {
  int ancho, alto;
};
// An area's width and height, its right and bottom edges taken back from
// the toolkit's wrapping: a widget anywhere in an int keeps its size.
Tamano TamanoDe(const Area &a);
// The area with its right and bottom edges at its corner plus its size,
// held at the ends of an int rather than wrapped.
Area Entera(const Area &a);
// A widget kept inside the window: the corner for a size. Wide, since a
// file's numbers may lie anywhere in an int.
int Acotar(long long v, long long tam, int limite);
// Floor division by a positive d: an edge may lie left of or above the
// window's corner, where plain division would round toward it.
long long Piso(long long v, long long d);
// Draws the widget on screen as the window's redraw routine does.
void Dibujar(Control &c);
// Whether the class has a width and height of its own among its arguments.
bool TieneTamano(const Valores &v);

// A resize handle: the sides of the widget it moves, -1 the left (top), 1
// the right (bottom), 0 neither; a corner moves two.
struct Asa {
  int lx, ly;
};
// The area once the handle's sides are at (bordeX, bordeY): a moved side
// stays inside the window and at least the minimum from the other side,
// which stays where it was.
Area Estirada(const Area &a, Asa asa, long long bordeX, long long bordeY, Tamano minimo,
              Tamano ventana);

// What each number of a statement is, by its place among the numbers.
inline const char *const kNumeros[] = {"x", "y", "ancho", "alto", "min", "max", "paso"};
// Why number i of the values may not be n in a window of that size, or "":
// a width, height or step below 1, a min above the max, or the widget out
// of the window. A widget touching its right or bottom edge is inside.
std::string Rechazo(const Valores &v, size_t i, int n, Tamano ventana);
// A list spin box's entries as typed in the panel, with | between them and
// empty ones left out; false, with the reason, when one is longer than the
// toolkit's texts hold or there are more than its list holds.
bool EntradasEscritas(const std::string &escrito, std::vector<std::string> &entradas,
                      std::string &error);
// The widget Tab selects after the selected one (-1 for none) of n, or
// Shift+Tab (atras) before it: round from the last to the first and back;
// from none, the first; of none, none.
int Tabulado(int seleccion, int n, bool atras);

}  // namespace disenador

#endif
