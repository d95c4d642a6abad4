// The designer's commands and their history.
#include "ordenes.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "lexico.h"
#include "llamada.h"
#include "texto.h"

namespace disenador {

namespace {

// Writes an order's steps into their pieces. Undoing runs them from last to first, so that where
// two steps touch one piece the oldest text lands last: with A to B and then B to C on the same
// piece, undoing writes B, then A, while redoing writes B, then C.
void Escribir(Fuente &f, const Orden &o, bool atras) {
  auto poner = [&](const Paso &p, const std::string &texto, const std::string &pieza) {
    Trozo &t = f.De(p.id);
    t.texto = texto;
    // The piece's name changes just where a step gives two different ones, as Renombrar's do for
    // the widget's own pieces. Without the test, a step built from an id and two texts would
    // overwrite the name of its piece.
    if (p.piezaAntes != p.piezaDespues) t.pieza = pieza;
  };
  if (atras) {
    for (auto p = o.pasos.rbegin(); p != o.pasos.rend(); ++p) poner(*p, p->antes, p->piezaAntes);
  } else {
    for (const Paso &p : o.pasos) poner(p, p.despues, p.piezaDespues);
  }
}

// Undoes (atras) or redoes the latest command of `desde` and files it in
// `hacia`; false when there is none.
bool Pasar(Fuente &f, std::vector<Orden> &desde, std::vector<Orden> &hacia, bool atras) {
  if (desde.empty()) return false;
  // The order is written before it is moved from, and moved before pop_back destroys it. Filing it
  // in the other list is what lets the opposite command find it.
  Escribir(f, desde.back(), atras);
  hacia.push_back(std::move(desde.back()));
  desde.pop_back();
  return true;
}

// The test for merging two orders: the same name and the same piece ids in the same order, so that
// step i of one can take over the new text of step i of the other. Orders whose step counts differ
// do not match.
bool MismasPiezas(const Orden &a, const Orden &b) {
  if (a.nombre != b.nombre || a.pasos.size() != b.pasos.size()) return false;
  for (size_t i = 0; i < a.pasos.size(); ++i)
    if (a.pasos[i].id != b.pasos[i].id) return false;
  return true;
}

// Whether a handler's body, between its outer braces, holds anything but spacing.
bool TieneCodigo(const std::string &manejador) {
  const size_t a = manejador.find('{'), b = manejador.rfind('}');
  // A text without a proper pair of braces counts as holding code, so callers keep it and do not
  // replace or drop it. When this function returns false, both braces are there and in order,
  // which PonerTexto relies on.
  if (a == std::string::npos || b == std::string::npos || b < a) return true;
  // A comment counts as code too, since any byte that is not spacing does: `{ }` has none, `{ //
  // x` and its `}` on the next line has some.
  for (size_t i = a + 1; i < b; ++i)
    if (!Blanco(manejador[i])) return true;
  return false;
}

// Each line behind `// ` after the first line's indentation, its own line
// end kept, under a line that names the deleted widget and what the text was.
std::string Comentado(const Widget &w, const char *que, const std::string &texto,
                      const std::string &fin) {
  // For a text of nothing but spaces and tabs the search gives npos, and the whole text becomes
  // the indentation.
  const std::string sangria = texto.substr(0, texto.find_first_not_of(" \t"));
  std::string s = sangria + "// " + w.Nombre() + " (" + NombreClase(w.valores.clase) +
                  ") borrado; " + que + ":" + fin;
  // A line that does not begin with the first line's indentation gets its mark at column zero.
  // After a first line indented by two spaces, `  a;` becomes `  // a;` and `}` becomes `// }`.
  for (const std::string &linea : LineasDe(texto))
    s += linea.compare(0, sangria.size(), sangria) == 0
             ? sangria + "// " + linea.substr(sangria.size())
             : "// " + linea;
  // The last line of a file may lack its line end; without one, whatever follows would join the
  // comment. The heading line is already in s, so back() has a byte to read.
  if (s.back() != '\n' && s.back() != '\r') s += fin;
  return s;
}

// The text without its spacing outside literals: two lines that say the
// same code in other spacing are alike.
std::string SinBlancos(const std::string &texto) {
  std::string s;
  // Zero outside a literal, otherwise the quote that opened it; spacing is dropped just while it
  // is zero. So `x = "a b" ;` gives `x="a b";`.
  char comilla = 0;
  for (size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (comilla == 0 && Blanco(c)) continue;
    s += c;
    // Inside a literal a backslash is copied together with the byte after it, so that an escaped
    // quote does not close the literal.
    if (comilla != 0 && c == '\\' && i + 1 < texto.size()) {
      s += texto[++i];
    } else if (c == '"' || c == '\'') {
      // The same quote closes the literal; the other kind inside it is plain text and leaves the
      // state as it is.
      comilla = comilla == 0 ? c : comilla == c ? 0 : comilla;
    }
  }
  return s;
}

// Whether a widget's own line, or its handler, says no more than the
// designer writes for a new widget: deleting it loses nothing of the
// user's. A handler is its class's: the one that ends the window, written
// for the text EXIT, is the user's from then on (PonerTexto).
bool Llana(const Fuente &f, const Widget &w, Papel papel, const std::string &texto) {
  // The new lines are made from the widget's present name and values, so a line counts as plain by
  // what would be written for it now, not by what was written when it was placed.
  const Lineas l = LineasNuevas(f, w.Nombre(), w.valores);
  std::string llana =
      SinBlancos(papel == Papel::Puntero     ? l.puntero
                 : papel == Papel::Prueba    ? l.prueba
                 : papel == Papel::Dibujo    ? l.dibujo
                 : papel == Papel::Manejador ? ManejadorNuevo(f, w.Nombre(), w.valores.clase)
                                             : l.tecla);
  const std::string linea = SinBlancos(texto);
  // A null pointer is a null pointer however it is spelt.
  if (papel == Papel::Puntero) {
    const std::string nulo = "nullptr;";
    // This needs the designer's pointer line to end in `nullptr;`: those 8 characters are cut off
    // and the other spellings put in their place. `T *p = nullptr;` is compared as `T*p=nullptr;`,
    // and `T*p=NULL;` and `T*p=0;` are accepted as well.
    const std::string cuerpo = llana.substr(0, llana.size() - nulo.size());
    return linea == llana || linea == cuerpo + "NULL;" || linea == cuerpo + "0;";
  }
  return linea == llana;
}

// The C++17 keywords and alternative tokens: no name may be one.
const char *const kReservadas[] = {"alignas",      "alignof",
                                   "and",          "and_eq",
                                   "asm",          "auto",
                                   "bitand",       "bitor",
                                   "bool",         "break",
                                   "case",         "catch",
                                   "char",         "char16_t",
                                   "char32_t",     "class",
                                   "compl",        "const",
                                   "const_cast",   "constexpr",
                                   "continue",     "decltype",
                                   "default",      "delete",
                                   "do",           "double",
                                   "dynamic_cast", "else",
                                   "enum",         "explicit",
                                   "export",       "extern",
                                   "false",        "float",
                                   "for",          "friend",
                                   "goto",         "if",
                                   "inline",       "int",
                                   "long",         "mutable",
                                   "namespace",    "new",
                                   "noexcept",     "not",
                                   "not_eq",       "nullptr",
                                   "operator",     "or",
                                   "or_eq",        "private",
                                   "protected",    "public",
                                   "register",     "reinterpret_cast",
                                   "return",       "short",
                                   "signed",       "sizeof",
                                   "static",       "static_assert",
                                   "static_cast",  "struct",
                                   "switch",       "template",
                                   "this",         "thread_local",
                                   "throw",        "true",
                                   "try",          "typedef",
                                   "typeid",       "typename",
                                   "union",        "unsigned",
                                   "using",        "virtual",
                                   "void",         "volatile",
                                   "wchar_t",      "while",
                                   "xor",          "xor_eq"};

bool EsIdentificador(const std::string &n) {
  // The cast keeps isdigit within its range: a negative char, as a byte above 127 may be, is
  // undefined there. The empty test comes first because n[0] is read next.
  return !n.empty() && !std::isdigit(static_cast<unsigned char>(n[0])) &&
         std::all_of(n.begin(), n.end(), Letra);
}

bool Reservada(const std::string &n) {
  return std::any_of(std::begin(kReservadas), std::end(kReservadas),
                     [&](const char *r) { return n == r; });
}

// Each name the compiler reads in s, its bytes from `base` on: a
// directive's names too, as a macro's body is code where it is used, but
// not an #include's, which names a file. The source is read again here,
// as it is now.
void Nombres(const std::string &s, const std::function<void(size_t, size_t)> &ver,
             size_t base = 0) {
  // Tokens give offsets within s, and base turns them into offsets within the outermost text. That
  // is what lets Renombrar cut the whole source at the places reported, also inside directives.
  Recorrer(s, [&](const Token *tanda, size_t n) {
    for (const Token *t = tanda; t < tanda + n; ++t) {
      if (t->tipo == Tipo::Identificador) {
        ver(base + t->desde, base + t->hasta);
      } else if (t->tipo == Tipo::Directiva && NombreDirectiva(s, *t) != "include") {
        // The body starts after the `#`, so the nested call reads it as ordinary code and the
        // recursion ends. In `#define A B` the body starts at 1; A lies at 7 in it and is reported
        // at 8, B at 9 and is reported at 10.
        const size_t cuerpo = s.find('#', t->desde) + 1;
        Nombres(s.substr(cuerpo, t->hasta - cuerpo), ver, base + cuerpo);
      }
    }
  });
}

// Whether the text reads either name.
bool Lee(const std::string &s, const std::string &a, const std::string &b) {
  bool lee = false;
  Nombres(s, [&](size_t desde, size_t hasta) {
    // The comparison takes the whole token, so Bboton1 is not found in Bboton10. Once a name is
    // found the result stays true for the rest of the walk.
    lee = lee || s.compare(desde, hasta - desde, a) == 0 || s.compare(desde, hasta - desde, b) == 0;
  });
  return lee;
}

// Where a piece lies in the file, counted in pieces.
size_t Indice(const Fuente &f, int id) {
  // An id that is not there gives the number of pieces, one past the last. Positions shift when a
  // piece is put in, so they are good for comparing at one moment; what is kept across insertions
  // is the id.
  size_t i = 0;
  while (i < f.trozos.size() && f.trozos[i].id != id) ++i;
  return i;
}

// Whether the piece makes a widget: an editable statement or a locked one.
bool Crea(const Trozo &t) {
  // A deleted statement stays in the list as a piece with no text, and such a piece makes nothing.
  return !t.texto.empty() && (t.papel == Papel::Sentencia || t.papel == Papel::Bloqueada);
}

}  // namespace

// Writes a new order and files it. It takes the place of whatever could be redone, because those
// orders were made against texts that are no longer there.
void Historia::Hacer(Fuente &f, Orden o, bool fusionable) {
  Escribir(f, o, false);
  deshechas_.clear();
  // A run of mergeable orders on the same pieces becomes one entry: the first order's old texts
  // stay and the latest new texts replace its own. Typing that goes from empty to `a` and from `a`
  // to `ab` is kept as empty to `ab`, one undo.
  if (fusionable && !sellada_ && !hechas_.empty() && MismasPiezas(hechas_.back(), o)) {
    Orden &ultima = hechas_.back();
    for (size_t i = 0; i < o.pasos.size(); ++i) ultima.pasos[i].despues = o.pasos[i].despues;
  } else {
    hechas_.push_back(std::move(o));
  }
  // After an order that may not merge, the next one opens its own entry, even if it is mergeable
  // itself; the ones after that can then join it.
  sellada_ = !fusionable;
}

bool Historia::Deshacer(Fuente &f) {
  // Sealed so that the next mergeable order does not join the entry that undoing leaves on top.
  // Otherwise a new move of a widget would be folded into an earlier move of it.
  sellada_ = true;
  return Pasar(f, hechas_, deshechas_, true);
}

bool Historia::Rehacer(Fuente &f) {
  sellada_ = true;
  return Pasar(f, deshechas_, hechas_, false);
}

// Builds the order that adds a widget. The pieces are put into f at once but empty; their texts
// are in the steps alone, and f says nothing new until the order is written. Undoing empties the
// pieces again and leaves them in their places, so redoing finds them by id.
Orden Colocar(Fuente &f, const std::string &nombre, const Valores &v,
              const std::vector<std::string> &entradas) {
  const Lineas l = LineasNuevas(f, nombre, v);
  // The result of Buscar is used without a test: the end anchors must be in the file, and the
  // opening ones too where no pointer or handler exists yet. The keyboard anchor is the one that
  // may be missing, and is looked up apart.
  auto id = [&](Papel papel, const char *ancla) { return f.Buscar(papel, ancla)->id; };
  const Trozo *puntero = f.Ultimo(Papel::Puntero);
  const Trozo *manejador = f.Ultimo(Papel::Manejador);
  // The places are taken before any new piece is made.
  const int trasPuntero = puntero ? puntero->id : id(Papel::Ancla, kCreacion);
  const int trasManejador = manejador ? manejador->id : id(Papel::Ancla, kEventos);
  const int finCreacion = id(Papel::Ancla, kFinCreacion);
  const int finEventos = id(Papel::Ancla, kFinEventos);
  const int finRedibujado = id(Papel::Ancla, kFinRedibujado);
  Orden o{"colocar " + nombre, {}};
  // A handler uses its widget's pointer, so it never goes above it: in a
  // file whose handlers come before the pointers it goes right after the
  // new pointer.
  const bool manejadorArriba = Indice(f, trasManejador) < Indice(f, trasPuntero);
  // The flag says on which side of the given piece the new one goes: true after it, false before
  // it. So the new pointer follows the last pointer, or goes just before the creation anchor when
  // it is the first.
  const int nuevoPuntero = f.Vacio(trasPuntero, puntero != nullptr, Papel::Puntero, nombre);
  o.pasos.push_back({nuevoPuntero, "", l.puntero});
  // Just before the end of the creation part, so the new widget is made after those already there.
  // Its entries go right after it, since they need the widget to exist.
  const int sentencia = f.Vacio(finCreacion, false, Papel::Sentencia, nombre);
  o.pasos.push_back({sentencia, "", l.sentencia});
  if (!entradas.empty()) {
    std::string lineas;
    for (const std::string &e : entradas) lineas += LineaEntrada(f, nombre, e);
    o.pasos.push_back({f.Vacio(sentencia, true, Papel::Entrada, nombre), "", lineas});
  }
  o.pasos.push_back({manejadorArriba
                         ? f.Vacio(nuevoPuntero, true, Papel::Manejador, nombre)
                         : f.Vacio(trasManejador, manejador != nullptr, Papel::Manejador, nombre),
                     "", l.manejador});
  o.pasos.push_back({f.Vacio(finEventos, false, Papel::Prueba, nombre), "", l.prueba});
  o.pasos.push_back({f.Vacio(finRedibujado, false, Papel::Dibujo, nombre), "", l.dibujo});
  // A text field takes typing where the window has the routine for it.
  const Trozo *teclado = f.Buscar(Papel::Ancla, kTeclado);
  if (!l.tecla.empty() && teclado != nullptr &&
      f.Unir().find(kEscribirCampo) != std::string::npos) {
    const Trozo *tecla = f.Ultimo(Papel::Tecla);
    // After the last key line, or after the anchor itself when this is the first text field.
    const int junto = tecla ? tecla->id : teclado->id;
    o.pasos.push_back({f.Vacio(junto, true, Papel::Tecla, nombre), "", l.tecla});
  }
  return o;
}

// The first two numbers and the first two arguments must both be x and y. An argument whose number
// stays the same is not rewritten, so it keeps the spelling the user gave it.
Orden Mover(const Widget &w, int x, int y) {
  Widget movido = w;
  const int numeros[2] = {x, y};
  for (size_t i = 0; i < 2; ++i)
    if (numeros[i] != w.valores.numeros[i])
      movido.llamada.args[i].valor = std::to_string(numeros[i]);
  return {"mover " + w.Nombre(), {{w.id, Juntar(w.llamada), Juntar(movido.llamada)}}};
}

// Joins orders into one so that a single undo takes them all back. The steps keep their order,
// which Escribir needs when two of the orders touch the same piece.
Orden Juntas(const std::string &nombre, const std::vector<Orden> &ordenes) {
  Orden o{nombre, {}};
  for (const Orden &u : ordenes) o.pasos.insert(o.pasos.end(), u.pasos.begin(), u.pasos.end());
  return o;
}

std::string Nombrar(const std::string &verbo, const std::vector<Widget> &ws) {
  return verbo + " " + (ws.size() == 1 ? ws[0].Nombre() : std::to_string(ws.size()) + " widgets");
}

namespace {

const char *NombreAlineacion(Alineacion como) {
  switch (como) {
    case Alineacion::Izquierda:
      return "alinear a la izquierda";
    case Alineacion::Derecha:
      return "alinear a la derecha";
    case Alineacion::Arriba:
      return "alinear arriba";
    case Alineacion::Abajo:
      return "alinear abajo";
    case Alineacion::CentroX:
      return "centrar en una vertical";
    case Alineacion::CentroY:
      return "centrar en una horizontal";
    case Alineacion::RepartirX:
      return "repartir a lo ancho";
    case Alineacion::RepartirY:
      return "repartir a lo alto";
  }
  return "";
}

// One axis of the areas: where each starts, how long it is; the new starts.
struct Tramo {
  // Wider than the int coordinates, so that sums of lengths and products with a position do not
  // overflow.
  long long desde, largo;
};

// The starts spread between the first and the last by their starts, the
// gaps between neighbours equal to within a pixel.
std::vector<long long> Repartidos(const std::vector<Tramo> &ts) {
  std::vector<long long> nuevos;
  for (const Tramo &t : ts) nuevos.push_back(t.desde);
  // With fewer than three areas there is nothing between the first and the last to move.
  if (ts.size() < 3) return nuevos;
  std::vector<size_t> orden(ts.size());
  for (size_t i = 0; i < orden.size(); ++i) orden[i] = i;
  // Results go back by the original index, so the caller's order is kept. The sort is stable:
  // areas with the same start stay in the order they were given.
  std::stable_sort(orden.begin(), orden.end(),
                   [&](size_t a, size_t b) { return ts[a].desde < ts[b].desde; });
  const Tramo &primero = ts[orden.front()], &ultimo = ts[orden.back()];
  const long long tramo = ultimo.desde + ultimo.largo - primero.desde;
  long long largos = 0;
  for (const Tramo &t : ts) largos += t.largo;
  const long long huecos = static_cast<long long>(ts.size()) - 1;
  long long antes = 0;  // the lengths of the areas before this one
  for (size_t k = 0; k < orden.size(); ++k) {
    // Each start is worked out from the total free space, not from the gap before it, so rounding
    // does not pile up and the last area stays where it was. Starts 0, 15 and 51 with lengths of
    // 10 span 61 and leave 31 free: the second goes to 0 + 10 + 15 = 25, the third to 0 + 20 + 31
    // = 51, with gaps of 15 and 16.
    nuevos[orden[k]] =
        primero.desde + antes + Piso((tramo - largos) * static_cast<long long>(k), huecos);
    antes += ts[orden[k]].largo;
  }
  return nuevos;
}

// The new starts of one axis: on the lowest start, the highest end, the
// middle of the two, or spread.
std::vector<long long> Alineados(const std::vector<Tramo> &ts, int lado) {
  // Needs at least one area, which Alinear makes sure of by returning early. A negative lado
  // aligns the starts, a positive one the ends, zero the middles.
  long long menor = ts[0].desde, mayor = ts[0].desde + ts[0].largo;
  for (const Tramo &t : ts) {
    menor = std::min(menor, t.desde);
    mayor = std::max(mayor, t.desde + t.largo);
  }
  std::vector<long long> nuevos;
  // For the middle both halves are rounded on their own, so an area that fills the whole span
  // stays put: from 0 to 101, a length of 101 goes to 0 + 50 - 50 = 0 and one of 30 to 0 + 50 - 15
  // = 35.
  for (const Tramo &t : ts)
    nuevos.push_back(lado < 0   ? menor
                     : lado > 0 ? mayor - t.largo
                                : menor + Piso(mayor - menor, 2) - Piso(t.largo, 2));
  return nuevos;
}

}  // namespace

// areas[i] must be the area of ws[i]. An order without steps comes back when there are no widgets
// or when they are already in place.
Orden Alinear(const std::vector<Widget> &ws, const std::vector<Area> &areas, Alineacion como) {
  Orden o{NombreAlineacion(como), {}};
  if (ws.empty()) return o;
  const bool across = como == Alineacion::Izquierda || como == Alineacion::Derecha ||
                      como == Alineacion::CentroX || como == Alineacion::RepartirX;
  std::vector<Tramo> ts;
  // One axis is taken out of the areas, so that the same arithmetic serves both directions. The
  // cast comes before the subtraction, which is then made in the wider type.
  for (const Area &a : areas)
    ts.push_back(across ? Tramo{a.x, static_cast<long long>(a.x2) - a.x}
                        : Tramo{a.y, static_cast<long long>(a.y2) - a.y});
  const std::vector<long long> nuevos =
      como == Alineacion::RepartirX || como == Alineacion::RepartirY
          ? Repartidos(ts)
          : Alineados(ts, como == Alineacion::Izquierda || como == Alineacion::Arriba ? -1
                          : como == Alineacion::Derecha || como == Alineacion::Abajo  ? 1
                                                                                      : 0);
  for (size_t i = 0; i < ws.size(); ++i) {
    // The shift is added to the widget's own number instead of storing the area's new start, as an
    // area need not begin at that number. With an area from 8, a widget's x of 10 and a new start
    // of 20, the shift is 12 and x becomes 22.
    const long long d = nuevos[i] - ts[i].desde;
    if (d == 0) continue;
    const long long x = ws[i].valores.numeros[0] + (across ? d : 0);
    const long long y = ws[i].valores.numeros[1] + (across ? 0 : d);
    const Orden m = Mover(ws[i], static_cast<int>(x), static_cast<int>(y));
    o.pasos.insert(o.pasos.end(), m.pasos.begin(), m.pasos.end());
  }
  return o;
}

// Builds one order that adds a copy of each widget, shifted by dx and dy, with its entries. The
// copies' texts are written into f while it works and taken out before it returns; the empty
// pieces stay, waiting for the order to be written.
Orden Copiar(Fuente &f, const std::vector<Widget> &ws, int dx, int dy, Tamano ventana) {
  std::vector<Orden> copias;
  for (const Widget &w : ws) {
    Valores nuevo = w.valores;
    // The control is built from the values to learn how much room it takes, which Acotar needs
    // beside the window's size.
    Control c = Construir(nuevo);
    const Tamano t = TamanoDe(AreaDe(c));
    nuevo.numeros[0] =
        Acotar(static_cast<long long>(nuevo.numeros[0]) + dx, t.ancho, ventana.ancho);
    nuevo.numeros[1] = Acotar(static_cast<long long>(nuevo.numeros[1]) + dy, t.alto, ventana.alto);
    copias.push_back(Colocar(f, NombreNuevo(f, nuevo.clase), nuevo, w.entradas));
    // Written for now, so that the next copy's name and places see this one.
    for (const Paso &p : copias.back().pasos) f.De(p.id).texto = p.despues;
  }
  // Taken back from last to first, as an undo would, so that f reads as it did on entry and the
  // old texts in the steps are true when the order is written.
  for (auto o = copias.rbegin(); o != copias.rend(); ++o)
    for (auto p = o->pasos.rbegin(); p != o->pasos.rend(); ++p) f.De(p->id).texto = p->antes;
  if (copias.size() == 1) return copias[0];
  return Juntas("copiar " + std::to_string(copias.size()) + " widgets", copias);
}

// Successive changes to one widget's numbers share a name and a single piece, so Historia can
// merge them into one entry when asked to.
Orden PonerNumero(const Widget &w, size_t i, int n) {
  return {"cambiar " + w.Nombre(), {{w.id, Juntar(w.llamada), ConNumero(w, i, n)}}};
}

// The colour can stand in two places, the window's opening call and the background's, and both are
// changed in one order so that they agree. A negative id in v means that line is not there, and
// its part is skipped.
Orden CambiarVentana(const Fuente &f, const DatosVentana &v, int ancho, int alto,
                     const int color[3]) {
  Orden o{"cambiar la ventana", {}};
  if (v.ventana >= 0) {
    const std::string &antes = f.De(v.ventana).texto;
    // The results of PartirEn and Lista are used without a test: v must come from this same
    // source, with a call of at least three arguments and a list of at least three numbers.
    Llamada l = *PartirEn(antes, "Abrir");
    l.args[0].valor = std::to_string(ancho);
    l.args[1].valor = std::to_string(alto);
    const std::vector<int> viejo = *Lista(l.args[2].valor);
    std::string lista = "{" + std::to_string(color[0]) + ", " + std::to_string(color[1]) + ", " +
                        std::to_string(color[2]);
    // A fourth number in the list is carried over unchanged, since just three are given here.
    if (viejo.size() == 4) lista += ", " + std::to_string(viejo[3]);
    // A list that says the same stays as it was written.
    if (viejo[0] != color[0] || viejo[1] != color[1] || viejo[2] != color[2])
      l.args[2].valor = lista + "}";
    o.pasos.push_back({v.ventana, antes, Juntar(l)});
  }
  if (v.fondo >= 0) {
    const std::string &antes = f.De(v.fondo).texto;
    Llamada l = *PartirEn(antes, "SDL_MapRGB");
    // SDL_MapRGB takes the pixel format first, so colour i is argument i + 1. An argument that is
    // no number is replaced; one that already says the value keeps its spelling.
    for (size_t i = 0; i < 3; ++i) {
      int n = 0;
      if (!EsNumero(l.args[i + 1].valor, n) || n != color[i])
        l.args[i + 1].valor = std::to_string(color[i]);
    }
    o.pasos.push_back({v.fondo, antes, Juntar(l)});
  }
  return o;
}

// Replaces a widget's entries as a whole. The first entry piece that has text takes all the new
// lines and the others are emptied: with three pieces and two entries, the first holds both lines
// and the other two hold nothing.
Orden PonerEntradas(Fuente &f, const Widget &w, const std::vector<std::string> &entradas) {
  Orden o{"cambiar las entradas de " + w.Nombre(), {}};
  // A locked statement's entries are the user's, as the statement is: its
  // new Append lines would be no locked piece, and would be written.
  if (f.Bloqueado(w.id) != nullptr) return o;
  std::string lineas;
  for (const std::string &e : entradas) lineas += LineaEntrada(f, w.Nombre(), e);
  for (const Trozo &t : f.trozos)
    if (t.papel == Papel::Entrada && t.pieza == w.Nombre() && !t.texto.empty())
      o.pasos.push_back({t.id, t.texto, o.pasos.empty() ? lineas : ""});
  // A widget without entries so far gets a new piece right after its statement.
  if (o.pasos.empty())
    o.pasos.push_back({f.Vacio(w.id, true, Papel::Entrada, w.Nombre()), "", lineas});
  return o;
}

// Changes the argument of the caption call if the file has one. Otherwise it adds such a call
// under the line that opens the window, with that line's indentation and the file's line end. With
// neither line the order has no steps.
Orden PonerTitulo(Fuente &f, const DatosVentana &v, const std::string &titulo) {
  Orden o{"cambiar el título", {}};
  if (v.titulo >= 0) {
    const std::string &antes = f.De(v.titulo).texto;
    Llamada l = *PartirEn(antes, "SDL_WM_SetCaption");
    l.args[0].valor = "\"" + EscribirTitulo(titulo) + "\"";
    o.pasos.push_back({v.titulo, antes, Juntar(l)});
  } else if (v.ventana >= 0) {
    const std::string &abrir = f.De(v.ventana).texto;
    // The line is finished before Vacio adds a piece, because abrir refers to a text inside f.
    const std::string linea = abrir.substr(0, abrir.find_first_not_of(" \t")) +
                              "SDL_WM_SetCaption(\"" + EscribirTitulo(titulo) + "\", nullptr);" +
                              f.fin;
    o.pasos.push_back({f.Vacio(v.ventana, true, Papel::Titulo, "ventana"), "", linea});
  }
  return o;
}

// For a class whose first four arguments are x, y, width and height. As in Mover, an argument
// whose number does not change is left as written.
Orden Redimensionar(const Widget &w, const Area &a) {
  Widget nuevo = w;
  const Tamano t = TamanoDe(a);
  const int numeros[4] = {a.x, a.y, t.ancho, t.alto};
  for (size_t i = 0; i < 4; ++i)
    if (numeros[i] != w.valores.numeros[i])
      nuevo.llamada.args[i].valor = std::to_string(numeros[i]);
  return {"cambiar el tamaño de " + w.Nombre(), {{w.id, Juntar(w.llamada), Juntar(nuevo.llamada)}}};
}

// Giving a button the exit text also fills its handler, if that is still empty; a handler with
// code in it is left alone. Both steps are in one order, so one undo takes back both. That order
// has one step more than plain typing, so Historia does not merge it into the typing before it.
Orden PonerTexto(const Fuente &f, const Widget &w, const std::string &texto) {
  Orden o{"escribir en " + w.Nombre(), {{w.id, Juntar(w.llamada), ConTextoNuevo(w, texto)}}};
  const Trozo *t = f.Buscar(Papel::Manejador, w.Nombre());
  if (Datos(w.valores.clase).pulsador && texto == kSalir && t != nullptr &&
      !TieneCodigo(t->texto)) {
    // TieneCodigo has just returned false, so both braces exist. What stands before the first and
    // after the last is kept.
    const size_t a = t->texto.find('{'), b = t->texto.rfind('}');
    o.pasos.push_back(
        {t->id, t->texto, t->texto.substr(0, a) + kCuerpoSalir + t->texto.substr(b + 1)});
  }
  return o;
}

// All or nothing: at the first character without Latin-1 the steps gathered so far are dropped, an
// empty order is returned, and sinLatin1 names the widget and the character.
Orden ALatin1(const Fuente &f, const std::vector<Widget> &ws, std::string &sinLatin1) {
  Orden o{"pasar a Latin-1", {}};
  auto falta = [&](const Widget &w, const std::string &caracter) {
    sinLatin1 = w.Nombre() + ": " + caracter + " no tiene Latin-1";
    return Orden{o.nombre, {}};
  };
  for (const Widget &w : ws) {
    if (!w.utf8) continue;
    std::string caracter;
    // The widget's mark covers its entries as well, so the statement is converted just when its
    // own text holds UTF-8. An argument index is then certain to be needed and is taken from the
    // values.
    if (w.valores.utf8) {
      Llamada l = w.llamada;
      Argumento &a = l.args[static_cast<size_t>(w.valores.argTexto)];
      if (!TextoLatin1(a.valor, a.valor, caracter)) return falta(w, caracter);
      o.pasos.push_back({w.id, Juntar(w.llamada), Juntar(l)});
    }
    for (const Trozo &t : f.trozos) {
      if (t.papel != Papel::Entrada || t.pieza != w.Nombre() || t.texto.empty()) continue;
      // A piece the designer rewrote holds a line an entry.
      std::string despues;
      for (const std::string &linea : LineasDe(t.texto)) {
        std::string nueva = linea;
        // A false result without a character is not a failure: the line goes on as nueva holds it,
        // which begins as a copy. Only a named character stops the conversion.
        if (!EntradaLatin1(linea, nueva, caracter) && !caracter.empty()) return falta(w, caracter);
        despues += nueva;
      }
      if (despues != t.texto) o.pasos.push_back({t.id, t.texto, despues});
    }
  }
  return o;
}

// Empties the widget's pieces without taking them out of the list, so undoing can fill them by id.
// Lines the user changed are left behind as comments, while lines that are just what the designer
// writes disappear.
Orden Borrar(const Fuente &f, const Widget &w) {
  Orden o{"borrar " + w.Nombre(), {}};
  o.pasos.push_back({w.id, f.De(w.id).texto, ""});
  for (Papel p : {Papel::Puntero, Papel::Prueba, Papel::Dibujo, Papel::Tecla})
    if (const Trozo *t = f.Buscar(p, w.Nombre()))
      o.pasos.push_back(
          {t->id, t->texto,
           Llana(f, w, p, t->texto) ? "" : Comentado(w, "su línea era", t->texto, f.fin)});
  for (const Trozo &t : f.trozos)
    if (t.papel == Papel::Entrada && t.pieza == w.Nombre() && !t.texto.empty())
      o.pasos.push_back({t.id, t.texto, ""});
  if (const Trozo *t = f.Buscar(Papel::Manejador, w.Nombre())) {
    // A handler with an empty body is dropped even if its heading was respelt; one with code is
    // kept as a comment unless it is exactly the class's standard handler.
    const bool suyo = TieneCodigo(t->texto) && !Llana(f, w, Papel::Manejador, t->texto);
    const std::string queda = suyo ? Comentado(w, "su manejador era", t->texto, f.fin) : "";
    o.pasos.push_back({t->id, t->texto, queda});
  }
  return o;
}

// Returns why the name cannot be used, or an empty text when it can. Renombrar makes none of these
// checks itself, so this must be asked first.
std::string RechazoNombre(const Fuente &f, const Widget &w, const std::string &nuevo) {
  if (const Bloqueo *b = f.Bloqueado(w.id)) return "bloqueado: " + b->motivo;
  if (!EsIdentificador(nuevo)) return "nombre: " + nuevo + " no es un identificador de C++";
  if (Reservada(nuevo)) return "nombre: " + nuevo + " es una palabra reservada de C++";
  // Its own name is accepted before the search below, which would find it in use by the widget
  // itself.
  if (nuevo == w.Nombre()) return "";
  const std::string fun = ManejadorDe(nuevo, w.valores.clase);
  const std::string s = f.Unir();
  std::string usado;
  Nombres(s, [&](size_t desde, size_t hasta) {
    const std::string n = s.substr(desde, hasta - desde);
    // The handler's name changes along with the widget's, so a clash with either is refused. The
    // first one found is the one reported.
    if (usado.empty() && (n == nuevo || n == fun)) usado = n;
  });
  if (!usado.empty()) return "nombre: " + usado + " ya se usa en el archivo";
  // A locked statement is never written: a name in it would stay the old one.
  const std::string viejoFun = ManejadorDe(w.Nombre(), w.valores.clase);
  for (const Bloqueo &b : f.bloqueos)
    if (Lee(f.De(b.id).texto, w.Nombre(), viejoFun))
      return "nombre: la sentencia bloqueada de la línea " + std::to_string(b.linea) + " usa " +
             w.Nombre();
  // A trial run on a copy: the renamed source is joined and cut again, and a name that would leave
  // it unreadable is refused with the reader's reason. Neither f nor the history is touched.
  Fuente renombrada = f;
  Escribir(renombrada, Renombrar(f, w, nuevo), false);
  Fuente leida;
  std::string error;
  if (!Cortar(renombrada.Unir(), "archivo", leida, error)) return "nombre: no se leería: " + error;
  return "";
}

Orden Renombrar(const Fuente &f, const Widget &w, const std::string &nuevo) {
  const std::string &viejo = w.Nombre();
  const std::string viejoFun = ManejadorDe(viejo, w.valores.clase);
  const std::string nuevoFun = ManejadorDe(nuevo, w.valores.clase);
  // A place to rewrite, as offsets in the joined source, and which of the two new names goes
  // there.
  struct Sitio {
    size_t desde, hasta;
    const std::string *nombre;
  };
  const std::string s = f.Unir();
  std::vector<Sitio> sitios;
  Nombres(s, [&](size_t desde, size_t hasta) {
    if (s.compare(desde, hasta - desde, viejo) == 0) sitios.push_back({desde, hasta, &nuevo});
    if (s.compare(desde, hasta - desde, viejoFun) == 0) sitios.push_back({desde, hasta, &nuevoFun});
  });
  Orden o{"renombrar " + viejo + " a " + nuevo, {}};
  // A name lies inside one piece: the pieces are cut between tokens.
  size_t desde = 0, k = 0;
  for (const Trozo &t : f.trozos) {
    const size_t hasta = desde + t.texto.size();
    std::string texto;
    size_t hecho = desde;
    // k runs on across the pieces, since places and pieces are both in source order. If a piece
    // starts at 100 with `Bboton1->` and the new name is Bok, the place 100 to 107 gives `Bok`,
    // and copying goes on from 107 with `->`.
    for (; k < sitios.size() && sitios[k].desde < hasta; ++k) {
      texto += s.substr(hecho, sitios[k].desde - hecho) + *sitios[k].nombre;
      hecho = sitios[k].hasta;
    }
    texto += s.substr(hecho, hasta - hecho);
    // A piece that belongs to the widget gets a step even if its text does not change, because its
    // name must: the other functions find a widget's pieces by that name. Pieces without text keep
    // the old name.
    const bool suya = t.papel != Papel::Texto && t.pieza == viejo && !t.texto.empty();
    if (texto != t.texto || suya)
      o.pasos.push_back({t.id, t.texto, texto, t.pieza, suya ? nuevo : t.pieza});
    desde = hasta;
  }
  return o;
}

// Swaps a widget with its neighbour in creation order. On refusal porque says why and the order
// has no steps. The moved statement ends up in a piece with a new id, so a Widget read before the
// change no longer points at its text.
Orden Reordenar(Fuente &f, const std::vector<Widget> &ws, size_t i, bool despues,
                std::string &porque) {
  const Widget &w = ws[i];
  Orden o{(despues ? "subir " : "bajar ") + w.Nombre(), {}};
  // Besides giving the reason, this keeps ws[i + 1] and ws[i - 1] below within the list.
  if (despues ? i + 1 >= ws.size() : i == 0) {
    porque = w.Nombre() + (despues ? " ya es el último" : " ya es el primero");
    return o;
  }
  // The later of the two goes right before the earlier: the code between
  // them stays after both, as it was after the earlier one.
  const Widget &antes = despues ? w : ws[i - 1], &luego = despues ? ws[i + 1] : w;
  const size_t a = Indice(f, antes.id), b = Indice(f, luego.id);
  // Both ends are included, so a locked widget is neither moved nor passed, and a locked statement
  // between the two stops the move as well.
  for (size_t k = a; k <= b; ++k)
    if (f.trozos[k].papel == Papel::Bloqueada && !f.trozos[k].texto.empty()) {
      porque =
          "no se reordena junto a una sentencia bloqueada: " + f.Bloqueado(f.trozos[k].id)->motivo;
      return o;
    }
  // The later statement takes the entries right after it along.
  std::vector<int> mover = {luego.id};
  // The search ends at the next piece that makes a widget; other code on the way is passed over
  // and stays where it is.
  for (size_t k = b + 1; k < f.trozos.size() && !Crea(f.trozos[k]); ++k)
    if (f.trozos[k].papel == Papel::Entrada && f.trozos[k].pieza == luego.Nombre() &&
        !f.trozos[k].texto.empty())
      mover.push_back(f.trozos[k].id);
  // Moving is two steps, emptying the old piece and filling a new one in front of `de`, which
  // undoing reverses. The piece is copied because Vacio changes the list it lives in.
  auto delante = [&](int id, int de) {
    const Trozo t = f.De(id);
    o.pasos.push_back({id, t.texto, ""});
    o.pasos.push_back({f.Vacio(de, false, t.papel, t.pieza), "", t.texto});
  };
  // Each one goes directly before the same piece, so they keep their order: the statement, then
  // its entries, then the earlier widget.
  for (int id : mover) delante(id, antes.id);
  // Its lines go before the earlier one's where they are after them.
  for (Papel p : {Papel::Prueba, Papel::Dibujo, Papel::Tecla}) {
    const Trozo *primero = f.Buscar(p, antes.Nombre()), *segundo = f.Buscar(p, luego.Nombre());
    if (primero == nullptr || segundo == nullptr) continue;
    // The ids are taken before delante adds pieces. Lines already in the new order are left alone,
    // and a widget that lacks the line is skipped.
    const int uno = primero->id, otro = segundo->id;
    if (Indice(f, uno) < Indice(f, otro)) delante(otro, uno);
  }
  return o;
}

}  // namespace disenador
