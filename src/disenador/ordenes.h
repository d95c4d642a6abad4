// Every edit of the designer as data: a command is a list of steps, each
// one piece's text before and after. Doing writes the after texts, undoing
// writes the before texts back, last step first; so one routine serves
// every command, and pieces are emptied, never removed, so ids stay valid.
#ifndef ORDENES_H
#define ORDENES_H

#include <string>
#include <vector>

#include "diseno.h"
#include "fuente.h"

namespace disenador {

struct Paso {
  int id;
  std::string antes, despues;
  // The widget the piece belongs to, before and after: a rename changes it.
  std::string piezaAntes = "", piezaDespues = "";
};

struct Orden {
  std::string nombre;  // what it does, for the status line: "mover Bboton1"
  std::vector<Paso> pasos;
};

class Historia {
 public:
  // Does the command and keeps it; what was undone can no longer be redone.
  // A command that may merge joins the latest when that one is of the same
  // name on the same pieces, and nothing sealed it since: a run of typing
  // or of a drag's motions is one step.
  void Hacer(Fuente &f, Orden o, bool fusionable = false);
  bool Deshacer(Fuente &f);
  bool Rehacer(Fuente &f);
  // The next command starts a step of its own.
  void Sellar() { sellada_ = true; }
  // What was undone can no longer be redone: a new source takes its place.
  void OlvidarDeshechas() { deshechas_.clear(); }
  const std::vector<Orden> &Hechas() const { return hechas_; }

 private:
  std::vector<Orden> hechas_, deshechas_;
  bool sellada_ = true;
};

// A new widget of those values: its five lines at their places, each piece
// made empty here and filled by the command; a list spin box's entries,
// for a copy, go right after its statement, in the same command.
Orden Colocar(Fuente &f, const std::string &nombre, const Valores &v,
              const std::vector<std::string> &entradas = {});
// The corner moved: of the first two arguments, only those whose number
// changes are written.
Orden Mover(const Widget &w, int x, int y);
// Commands on several widgets as one step of the history: their steps in
// order, under one name.
Orden Juntas(const std::string &nombre, const std::vector<Orden> &ordenes);
// What a command on several widgets is called: "mover Bboton1" for one,
// "mover 3 widgets" for more.
std::string Nombrar(const std::string &verbo, const std::vector<Widget> &ws);
// The widgets lined up on an edge or a centre of the area they take
// together, or spread across or down with equal gaps between them, the
// first and the last (by their left or top edges) staying where they are.
// Each corner moves by as much as its area: only the numbers that change
// are written. `areas` are the widgets' areas on the canvas, one each.
enum class Alineacion {
  Izquierda,
  Derecha,
  Arriba,
  Abajo,
  CentroX,  // their middles on one vertical line
  CentroY,  // their middles on one horizontal line
  RepartirX,
  RepartirY,
};
Orden Alinear(const std::vector<Widget> &ws, const std::vector<Area> &areas, Alineacion como);
// Copies of the widgets at (dx, dy) from them, each kept inside a window of
// that size, with fresh names and a list spin box's entries: one command.
// Each copy's name is fresh against the copies before it.
Orden Copiar(Fuente &f, const std::vector<Widget> &ws, int dx, int dy, Tamano ventana);
// Argument i set to a number.
Orden PonerNumero(const Widget &w, size_t i, int n);
// The window's size and colour set: Abrir's first three arguments, and
// the colour Repaint fills with.
Orden CambiarVentana(const Fuente &f, const DatosVentana &v, int ancho, int alto,
                     const int color[3]);
// A list spin box's entries set: its Append lines rewritten in the place of
// the first, or, when it had none, right after its statement; nothing for
// a locked statement.
Orden PonerEntradas(Fuente &f, const Widget &w, const std::vector<std::string> &entradas);
// The window's title set: the text of its SDL_WM_SetCaption line, or a new
// such line after its Abrir; in UTF-8, as SDL hands it on.
Orden PonerTitulo(Fuente &f, const DatosVentana &v, const std::string &titulo);
// The corner, width and height set to the area's, the first four
// arguments; only those whose number changes are written.
Orden Redimensionar(const Widget &w, const Area &a);
// The text set: only the bytes between the quotes change. A push button
// labelled EXIT whose handler is still empty gets a handler that ends the
// window; from then on the handler is the user's.
Orden PonerTexto(const Fuente &f, const Widget &w, const std::string &texto);
// Each UTF-8 text of the widgets, their own and their entries', written as
// Latin-1 octal escapes, so that the built window draws what was meant:
// only the literals' bytes change. No step when a text holds a character
// Latin-1 lacks: `sinLatin1` names the widget and the character.
Orden ALatin1(const Fuente &f, const std::vector<Widget> &ws, std::string &sinLatin1);
// The widget's lines taken out. Its handler or a line of its own that
// says more than the designer writes for a new widget of its class stays,
// commented out under a line that names the widget.
Orden Borrar(const Fuente &f, const Widget &w);

// Why the widget may not be called `nuevo`, or "": a name that is no C++
// identifier, a keyword, a name the file already reads (the handler's
// too), a locked widget, a name a locked statement uses, or a file the
// reader would no longer take.
std::string RechazoNombre(const Fuente &f, const Widget &w, const std::string &nuevo);
// Every name the compiler reads of the widget's, and of its handler's
// where the handler is named the designer's way, takes the new name:
// comments and texts keep theirs.
Orden Renombrar(const Fuente &f, const Widget &w, const std::string &nuevo);
// Widget i of ws put after the next one (despues) or before the previous:
// its statement with the entries right after it, and its lines in Eventos,
// Redibujado and Teclado beside the neighbour's, so the later widget is
// drawn later and its handler runs later, as in the built window. No step,
// and `porque` says why, at either end or next to a locked statement.
Orden Reordenar(Fuente &f, const std::vector<Widget> &ws, size_t i, bool despues,
                std::string &porque);

}  // namespace disenador

#endif
