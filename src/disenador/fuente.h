// A window source as the designer holds it: the file's bytes cut once, at
// open, into pieces that joined are the file again. A few pieces are the
// designer's own, each tied to one widget: its pointer, its statement in the
// creation routine, its handler, its lines in the event and redraw routines.
// The anchors are the lines new pieces go beside. Every other byte is the
// user's text and is never looked at again. No SDL here.
#ifndef FUENTE_H
#define FUENTE_H

#include <cstddef>
#include <string>
#include <vector>

// Ventana is the call that opens the window, `Abrir(W, H, {R, G, B, A}, ...)`,
// Fondo the colour Repaint fills it with, `SDL_MapRGB(screen->format, R, G, B)`:
// the window's own size and start colour.
// Entrada is one `NAME->Append("TEXT");` of a list spin box in the creation
// routine, an entry of its list.
enum class Papel {
  Texto,
  Ancla,
  Puntero,
  Sentencia,
  Manejador,
  Prueba,
  Dibujo,
  Ventana,
  Fondo,
  Entrada,
  Titulo,  // `SDL_WM_SetCaption("TITLE", ...);`, the window's title
  Tecla,   // `if (EscribirCampo(NAME, keysym)) return;`: a text field's typing
  // A statement making a widget that the designer shows but cannot edit:
  // under a preprocessor conditional, inside a block, a macro around its
  // `new`, a computed argument. No command writes it.
  Bloqueada
};

struct Trozo {
  int id;  // stable while the designer runs, never reused
  Papel papel;
  std::string pieza;  // the owning widget's name, or the anchor's; "" for Texto
  std::string texto;  // exact bytes, own line ends included; "" is absent
};

// The anchors' names.
inline const char *const kCreacion = "Creacion";
inline const char *const kFinCreacion = "}Creacion";
inline const char *const kEventos = "Eventos";
inline const char *const kFinEventos = "}Eventos";
inline const char *const kFinRedibujado = "}Redibujado";
inline const char *const kTeclado = "Teclado";
// The routine of the designer's new windows through which a text field
// under the pointer takes typing; a file without it gets no Tecla lines.
inline const char *const kEscribirCampo = "bool EscribirCampo(TextoE *campo";

// Why a locked statement is locked, and where it is.
struct Bloqueo {
  int id;              // its piece
  int linea;           // its first line in the file as read
  std::string motivo;  // the reason and a quote, one line
  size_t clase;        // where its class's name lies in the piece's text
};

struct Fuente {
  std::vector<Trozo> trozos;  // in file order
  std::vector<Bloqueo> bloqueos;
  std::string fin = "\n";  // the file's first line end, for new lines only
  int siguiente = 1;

  std::string Unir() const;
  Trozo &De(int id);
  const Trozo &De(int id) const;
  // The first piece of that role for that widget or anchor, or null.
  const Trozo *Buscar(Papel papel, const std::string &pieza) const;
  // The last non-empty piece of a role, or null.
  const Trozo *Ultimo(Papel papel) const;
  // A new empty piece right before (or after) the piece `junto`; its id.
  int Vacio(int junto, bool despues, Papel papel, const std::string &pieza);
  // The ids of the widgets' statements, in the creation routine's order.
  std::vector<int> Sentencias() const;
  // The lock on a piece, or null when it is none.
  const Bloqueo *Bloqueado(int id) const;
};

// The line --check prints for a locked statement: `FILE:LINE: reason: quote`.
std::string LineaBloqueo(const std::string &archivo, const Bloqueo &b);

// The call of a Ventana or Fondo piece, when the line is one.
bool EsVentana(const std::string &linea);
bool EsFondo(const std::string &linea);
constexpr size_t kTituloMax = 80;
// The title of a Titulo line, Latin-1; false when the line is none.
bool LeerTitulo(const std::string &linea, std::string &titulo);
// The entry's text of an Entrada line, Latin-1; false when the line is none.
bool LeerEntrada(const std::string &linea, std::string &nombre, std::string &texto);

// Cuts FILE's bytes, read as C++ tokens (lexico.h): the window's routines
// are its definitions at file scope outside preprocessor conditionals, its
// widgets the statements of Creacion that make one with `new`. On failure,
// one line: the file, the line number where there is one, the reason and at
// most 80 characters of the statement, a line end shown as \n.
bool Cortar(const std::string &bytes, const std::string &archivo, Fuente &f, std::string &error);

// The source of a window without widgets, for a FILE that does not exist yet.
std::string FuenteVacia();

#endif
