// Cutting a window source into pieces, and joining them again.
#include "fuente.h"

#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <set>

#include "llamada.h"

namespace {

// The routines the designer knows by name; a widget may not take one.
const char *const kRutinas[] = {"Creacion", "Eventos", "Redibujado", "Teclado", "Repaint", "main"};

// The carriage return counts as a blank, so lines ending in \r\n trim and match like those ending
// in \n.
bool Blanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool Letra(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A line is kept as a range of the source's bytes, so that the pieces can be copied out unchanged.
// The two depths differ on a line that opens or closes a routine, which is how Cortar finds its
// ends.
struct Linea {
  size_t desde, largo;  // in the bytes, its line end included
  int hondo = 0;        // brace depth at its start
  int hondoFin = 0;     // and after it
};

std::string Recortar(const std::string &s) {
  size_t a = 0, b = s.size();
  while (a < b && Blanco(s[a])) ++a;
  while (b > a && Blanco(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// The lines, each with its end, and the brace depth around each: braces in
// comments and literals do not count.
std::vector<Linea> Lineas(const std::string &s) {
  std::vector<Linea> lineas;
  int hondo = 0;
  // This and the depth live outside the loop over lines, since a comment or a block may run over
  // many of them.
  bool bloque = false;  // inside /* */
  size_t i = 0;
  while (i < s.size()) {
    // The length and the closing depth are placeholders here, set once the line has been scanned.
    Linea l{i, 0, hondo, 0};
    size_t fin = s.find('\n', i);
    fin = fin == std::string::npos ? s.size() : fin + 1;
    for (size_t j = i; j < fin; ++j) {
      const char c = s[j];
      if (bloque) {
        if (c == '*' && j + 1 < fin && s[j + 1] == '/') {
          bloque = false;
          ++j;
        }
      } else if (c == '/' && j + 1 < fin && s[j + 1] == '/') {
        // Ends only the scan for braces; the line's length comes from fin and still covers the
        // comment.
        break;
      } else if (c == '/' && j + 1 < fin && s[j + 1] == '*') {
        bloque = true;
        ++j;
      } else if (c == '"' || c == '\'') {
        // Skips to the closing quote, stepping over the character after a backslash so that an
        // escaped quote does not close the literal. An unclosed literal ends with its line and
        // cannot swallow the next ones.
        for (++j; j < fin && s[j] != c && s[j] != '\n'; ++j)
          if (s[j] == '\\') ++j;
      } else if (c == '{') {
        ++hondo;
      } else if (c == '}') {
        --hondo;
      }
    }
    l.largo = fin - i;
    l.hondoFin = hondo;
    lineas.push_back(l);
    i = fin;
  }
  return lineas;
}

// `void NAME() {` opening a routine without arguments, or "".
std::string Cabecera(const std::string &linea) {
  size_t i = 0;
  auto blancos = [&] {
    while (i < linea.size() && Blanco(linea[i])) ++i;
  };
  // Skips blanks and then takes the exact text p; on a mismatch i stays at the first non-blank.
  // Spacing is thus free between the parts of a header.
  auto tomar = [&](const char *p) {
    blancos();
    const size_t n = std::strlen(p);
    if (linea.compare(i, n, p) != 0) return false;
    i += n;
    return true;
  };
  // A blank must follow, or a name that merely begins with void would pass.
  if (!tomar("void") || i >= linea.size() || !Blanco(linea[i])) return "";
  blancos();
  const size_t desde = i;
  while (i < linea.size() && Letra(linea[i])) ++i;
  std::string nombre = linea.substr(desde, i - desde);
  // The parentheses must be empty and the brace on the same line. So "void Eventos() {" gives
  // Eventos, while a Teclado with a parameter gives "" and is recognised by Cortar in its own way.
  if (nombre.empty() || !tomar("(") || !tomar(")") || !tomar("{")) return "";
  return nombre;
}

// A statement's first line: NAME = new ...
bool EmpiezaSentencia(const std::string &linea) {
  size_t i = 0;
  while (i < linea.size() && Blanco(linea[i])) ++i;
  const size_t desde = i;
  while (i < linea.size() && Letra(linea[i])) ++i;
  // Refuses a line with no identifier at its start, or one that begins with a digit.
  if (i == desde || std::isdigit(static_cast<unsigned char>(linea[desde]))) return false;
  while (i < linea.size() && Blanco(linea[i])) ++i;
  // The = must follow the name directly and not be half of a ==. In "Boton *b = new Boton(" the
  // name read is Boton and a * comes next, so a declaration is not taken for a statement.
  if (i >= linea.size() || linea[i] != '=' || (i + 1 < linea.size() && linea[i + 1] == '='))
    return false;
  ++i;
  while (i < linea.size() && Blanco(linea[i])) ++i;
  // The blank after new may be the line's own end, so a statement broken right there still counts.
  return linea.compare(i, 3, "new") == 0 && i + 3 < linea.size() && Blanco(linea[i + 3]);
}

// Whether the text holds a `;` outside parentheses, literals and comments.
bool Terminada(const std::string &s) {
  int hondo = 0;
  for (size_t j = 0; j < s.size(); ++j) {
    const char c = s[j];
    if (c == '/' && j + 1 < s.size() && s[j + 1] == '/') {
      // Leaves j on the newline, from where the loop goes on with the next line. Without one the
      // comment runs to the end of the text and no ; can follow.
      j = s.find('\n', j);
      if (j == std::string::npos) return false;
    } else if (c == '"' || c == '\'') {
      for (++j; j < s.size() && s[j] != c && s[j] != '\n'; ++j)
        if (s[j] == '\\') ++j;
    } else if (c == '(') {
      ++hondo;
    } else if (c == ')') {
      --hondo;
    } else if (c == ';' && hondo == 0) {
      // The depth test passes over a ; inside parentheses, and the literal loop one inside quotes,
      // so a widget's text may hold one.
      return true;
    }
  }
  return false;
}

// At most 80 characters of a line, without its end, cut at a character's start.
std::string Cita(const std::string &linea) {
  std::string s = Recortar(linea);
  if (s.size() <= 80) return s;
  // 77 bytes and the three dots make 80. The loop below steps back over UTF-8 continuation bytes,
  // so the cut falls before a whole character and the message stays valid UTF-8.
  size_t n = 77;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return s.substr(0, n) + "...";
}

// `CLASS *NAME = nullptr;` for a widget of that class.
bool EsPuntero(const std::string &linea, const std::map<std::string, int> &clases,
               std::string &nombre) {
  const std::string t = Recortar(linea);
  const size_t estrella = t.find('*');
  const size_t igual = t.find('=');
  // The * must come before the =, since the name is what lies between them.
  if (estrella == std::string::npos || igual == std::string::npos || igual < estrella) return false;
  const std::string clase = Recortar(t.substr(0, estrella));
  nombre = Recortar(t.substr(estrella + 1, igual - estrella - 1));
  const std::string valor = Recortar(t.substr(igual + 1));
  const auto w = clases.find(nombre);
  // The declared class must be the one the widget's statement creates; otherwise the line stays
  // the user's text.
  if (w == clases.end() || ClaseDe(clase) != w->second) return false;
  // Compared up to the line's end, so a declaration with a comment after its ; is not taken
  // either.
  return valor == "nullptr;" || valor == "NULL;" || valor == "0;";
}

// `NAME->get(` opening an event test, or `NAME->Dibujar(` a redraw line.
bool Empieza(const std::string &linea, const std::string &antes, std::string &nombre,
             const char *despues, const std::map<std::string, int> &clases) {
  const std::string t = Recortar(linea);
  if (t.compare(0, antes.size(), antes) != 0) return false;
  const size_t flecha = t.find("->", antes.size());
  if (flecha == std::string::npos) return false;
  nombre = Recortar(t.substr(antes.size(), flecha - antes.size()));
  // The name must be a known widget exactly as written: "if (!b1->get(" yields !b1, which is none,
  // and is left alone. What follows the opening parenthesis is not examined, so both the plain
  // test and the one with != 0 match.
  return clases.count(nombre) != 0 && t.compare(flecha + 2, std::strlen(despues), despues) == 0;
}

// `if (EscribirCampo(NAME, keysym)) return;` for a text field.
bool EsTecla(const std::string &linea, const std::map<std::string, int> &clases,
             std::string &nombre) {
  const std::string t = Recortar(linea);
  const std::string antes = "if (EscribirCampo(";
  if (t.compare(0, antes.size(), antes) != 0) return false;
  const size_t coma = t.find(',');
  if (coma == std::string::npos) return false;
  nombre = Recortar(t.substr(antes.size(), coma - antes.size()));
  const auto w = clases.find(nombre);
  // Only class 3 qualifies, and the rest of the line must be letter for letter what LineasNuevas
  // writes after the name.
  return w != clases.end() && w->second == 3 && Recortar(t.substr(coma)) == ", keysym)) return;";
}

}  // namespace

bool EsVentana(const std::string &linea) {
  // VentanaDe reads the accepted line again without checks and relies on what is tested here: two
  // numbers first, then a list of three or four.
  const std::optional<Llamada> l = PartirEn(linea, "Abrir");
  int n = 0;
  if (!l || l->args.size() < 3 || !EsNumero(l->args[0].valor, n) || !EsNumero(l->args[1].valor, n))
    return false;
  const auto color = Lista(l->args[2].valor);
  return color && (color->size() == 3 || color->size() == 4);
}

bool EsFondo(const std::string &linea) {
  const std::optional<Llamada> l = PartirEn(linea, "SDL_MapRGB");
  int n = 0;
  // The first argument may be any expression; the three after it must be plain numbers, as
  // VentanaDe reads them by index.
  if (!l || l->args.size() != 4) return false;
  for (size_t i = 1; i < 4; ++i)
    if (!EsNumero(l->args[i].valor, n)) return false;
  return true;
}

bool LeerEntrada(const std::string &linea, std::string &nombre, std::string &texto) {
  const size_t flecha = linea.find("->Append(");
  if (flecha == std::string::npos) return false;
  nombre = Recortar(linea.substr(0, flecha));
  // Refuses a line with something before the name, such as a condition, since its blanks and
  // parentheses are no identifier characters.
  for (char c : nombre)
    if (!Letra(c)) return false;
  const std::optional<Llamada> l = PartirEn(linea, "Append");
  // Exactly one argument with nothing behind the call: a line with a trailing comment is no entry,
  // because rewriting it would lose the comment.
  if (!l || l->args.size() != 1 || Recortar(l->cola) != ");") return false;
  // The entry read as a widget's text argument is.
  Llamada como{"x = new TextoS(", {{"", "0", ""}, {"", "0", ""}, l->args[0]}, ");", "x", "TextoS"};
  Valores v;
  std::string error;
  if (!LeerValores(como, v, error)) return false;
  texto = v.texto;
  return true;
}

bool LeerTitulo(const std::string &linea, std::string &titulo) {
  const std::optional<Llamada> l = PartirEn(linea, "SDL_WM_SetCaption");
  if (!l || l->args.size() != 2) return false;
  // Only the first of the two arguments is the title, and it must be a literal. The length test
  // keeps a lone quote from passing as both the opening and the closing one.
  const std::string &v = l->args[0].valor;
  if (v.size() < 2 || v.front() != '"' || v.back() != '"') return false;
  std::string error;
  // A title is no widget text: it may be longer than 19 characters.
  return LeerTexto(v.substr(1, v.size() - 2), titulo, error, kTituloMax);
}

std::string Fuente::Unir() const {
  // The lengths are added up first so that the joined text is allocated once.
  size_t n = 0;
  for (const Trozo &t : trozos) n += t.texto.size();
  std::string s;
  s.reserve(n);
  for (const Trozo &t : trozos) s += t.texto;
  return s;
}

Trozo &Fuente::De(int id) {
  for (Trozo &t : trozos)
    if (t.id == id) return t;
  // An unknown id therefore yields the first piece, not an error, and the list must hold at least
  // one.
  return trozos.front();  // ids are only ever handed out by this source
}

const Trozo &Fuente::De(int id) const { return const_cast<Fuente *>(this)->De(id); }

const Trozo *Fuente::Buscar(Papel papel, const std::string &pieza) const {
  // Emptied pieces are passed over as if they were gone. The pointer leads into trozos, so an
  // insertion such as Vacio's makes it invalid.
  for (const Trozo &t : trozos)
    if (t.papel == papel && t.pieza == pieza && !t.texto.empty()) return &t;
  return nullptr;
}

const Trozo *Fuente::Ultimo(Papel papel) const {
  for (auto t = trozos.rbegin(); t != trozos.rend(); ++t)
    if (t->papel == papel && !t->texto.empty()) return &*t;
  return nullptr;
}

int Fuente::Vacio(int junto, bool despues, Papel papel, const std::string &pieza) {
  size_t i = 0;
  while (i < trozos.size() && trozos[i].id != junto) ++i;
  // An id that is not found leaves i at the end, and the new piece goes last whatever despues
  // says.
  if (despues && i < trozos.size()) ++i;
  // The piece starts empty, so Unir gives the same bytes until it is filled. The insertion may
  // move the others: hold their ids across this call, not references to them.
  trozos.insert(trozos.begin() + static_cast<long>(i), Trozo{siguiente, papel, pieza, ""});
  return siguiente++;
}

std::vector<int> Fuente::Sentencias() const {
  std::vector<int> ids;
  for (const Trozo &t : trozos)
    if (t.papel == Papel::Sentencia && !t.texto.empty()) ids.push_back(t.id);
  return ids;
}

bool Cortar(const std::string &s, const std::string &archivo, Fuente &f, std::string &error) {
  // The result is reset before anything is checked, so a failed cut leaves f changed; the caller
  // should pass one it can discard.
  f = Fuente{};
  const size_t primera = s.find('\n');
  // The first line alone decides the line end that new lines get. A text without a newline, or
  // with one as its first byte, gets \n.
  f.fin = primera != std::string::npos && primera > 0 && s[primera - 1] == '\r' ? "\r\n" : "\n";
  const std::vector<Linea> lineas = Lineas(s);
  auto texto = [&](size_t i) { return s.substr(lineas[i].desde, lineas[i].largo); };
  auto lugar = [&](size_t i) { return archivo + ":" + std::to_string(i + 1) + ": "; };

  // Where each routine of the file begins and ends, at the top level.
  std::map<std::string, std::pair<size_t, size_t>> rutinas;
  for (size_t i = 0; i < lineas.size(); ++i) {
    if (lineas[i].hondo != 0) continue;
    const std::string nombre = Cabecera(texto(i));
    if (nombre.empty()) continue;
    size_t j = i;
    while (j < lineas.size() && lineas[j].hondoFin > 0) ++j;
    // When a name is defined more than once, the first definition is the one used.
    if (rutinas.count(nombre) == 0) rutinas[nombre] = {i, j};
    // The search ran past the last line, so the routine's brace is never closed.
    if (j == lineas.size()) {
      error = nombre == "Creacion" ? archivo + ": la rutina de creación no termina (})"
                                   : lugar(i) + "la rutina " + nombre + " no termina (})";
      return false;
    }
    i = j;
  }
  const auto creacion = rutinas.find("Creacion");
  if (creacion == rutinas.end()) {
    error = archivo + ": no tiene rutina de creación (void Creacion() {)";
    return false;
  }
  // Repaint is not demanded here; without it the source just has no background piece.
  for (const char *r : {"Eventos", "Redibujado"}) {
    if (rutinas.count(r) == 0) {
      error = archivo + ": no tiene rutina " + r + " (void " + r + "() {)";
      return false;
    }
  }

  // The widgets' statements: each a widget of the toolkit, named once.
  std::map<size_t, size_t> sentencias;             // first line -> past its last
  std::map<std::string, int> clases;               // widget -> class
  std::map<std::string, std::string> manejadores;  // handler -> widget
  const auto [ini, fin] = creacion->second;
  for (size_t i = ini + 1; i < fin; ++i) {
    // Only statements directly in the routine's body count; one inside an inner block has a
    // greater depth and stays the user's text.
    if (lineas[i].hondo != 1 || !EmpiezaSentencia(texto(i))) continue;
    std::string sentencia = texto(i);
    // j ends one past the statement's last line. One starting at index 10 and closed on 12 leaves
    // j at 13, and i goes back to 12 for the loop's increment.
    size_t j = i + 1;
    while (!Terminada(sentencia) && j < fin) sentencia += texto(j++);
    const std::optional<Llamada> l = Partir(sentencia);
    // A line that looks like a widget's statement but cannot be read stops the opening, and so
    // does one with bad values below; keeping it as text would hide a widget from the canvas.
    if (!l) {
      error = lugar(i) + "no se entiende la línea: " + Cita(texto(i));
      return false;
    }
    Valores v;
    std::string motivo;
    if (!LeerValores(*l, v, motivo)) {
      error = lugar(i) + motivo + ": " + Cita(texto(i));
      return false;
    }
    for (const char *r : kRutinas) {
      if (l->nombre == r) {
        error = lugar(i) + "nombre de una rutina de la ventana: " + l->nombre;
        return false;
      }
    }
    const std::string fun = ManejadorDe(l->nombre, v.clase);
    // Handlers are checked as well as names, since two widgets sharing one could not each have a
    // handler piece of their own.
    if (clases.count(l->nombre) != 0 || manejadores.count(fun) != 0) {
      error = lugar(i) + "nombre repetido: " + (clases.count(l->nombre) ? l->nombre : fun);
      return false;
    }
    clases[l->nombre] = v.clase;
    manejadores[fun] = l->nombre;
    sentencias[i] = j;
    i = j - 1;
  }

  // The pieces, in file order; the user's lines between them run together.
  auto poner = [&](Papel papel, const std::string &pieza, const std::string &t) {
    // Neighbouring lines of user text grow one piece, so ids go to runs of text and not to single
    // lines.
    if (papel == Papel::Texto && !f.trozos.empty() && f.trozos.back().papel == Papel::Texto) {
      f.trozos.back().texto += t;
      return;
    }
    f.trozos.push_back(Trozo{f.siguiente++, papel, pieza, t});
  };
  std::set<std::string> vistos;  // widget pieces already taken, by role
  // True the first time a role and name are seen, which it also records. It must therefore stay
  // the last test in each condition below: called earlier, it would mark a line that another test
  // then refuses.
  auto primero = [&](char papel, const std::string &nombre) {
    return vistos.insert(papel + nombre).second;
  };
  const auto eventos = rutinas["Eventos"];
  const auto redibujado = rutinas["Redibujado"];
  // Without Repaint the range is 0 to 0, which no line can lie strictly inside, so the background
  // test below fails by itself.
  const auto repaint =
      rutinas.count("Repaint") ? rutinas["Repaint"] : std::make_pair(size_t{0}, size_t{0});
  for (size_t i = 0; i < lineas.size(); ++i) {
    const std::string t = texto(i);
    std::string nombre, entrada;
    // The branches are tried in order and each line goes to the first that fits. A branch that
    // takes several lines must leave i on the last of them, or bytes would be lost or doubled.
    if (i == ini) {
      poner(Papel::Ancla, kCreacion, t);
    } else if (i == fin) {
      poner(Papel::Ancla, kFinCreacion, t);
    } else if (sentencias.count(i)) {
      std::string sentencia;
      for (size_t j = i; j < sentencias[i]; ++j) sentencia += texto(j);
      // Partir is used unchecked because it already read these same lines when the statements were
      // collected.
      poner(Papel::Sentencia, Partir(sentencia)->nombre, sentencia);
      i = sentencias[i] - 1;
    } else if (i > ini && i < fin && lineas[i].hondo == 1 &&
               t.find("->Append(") != std::string::npos && LeerEntrada(t, nombre, entrada) &&
               clases.count(nombre) && clases[nombre] >= 6) {
      // Only classes 6 and up, the list spin boxes, have entries. The classes were collected
      // beforehand, so the map is complete at this point.
      poner(Papel::Entrada, nombre, t);
    } else if (i == eventos.first && eventos.first != eventos.second) {
      poner(Papel::Ancla, kEventos, t);
    } else if (i == eventos.second) {
      // A one-line event routine is its own end: new tests cannot go in it.
      if (eventos.first == eventos.second) {
        error = lugar(i) + "la rutina Eventos ocupa una sola línea";
        return false;
      }
      poner(Papel::Ancla, kFinEventos, t);
    } else if (i == redibujado.second) {
      if (redibujado.first == redibujado.second) {
        error = lugar(i) + "la rutina Redibujado ocupa una sola línea";
        return false;
      }
      poner(Papel::Ancla, kFinRedibujado, t);
    } else if (lineas[i].hondo == 0 && manejadores.count(Cabecera(t)) &&
               primero('M', manejadores[Cabecera(t)])) {
      // The handler goes into one piece from its header to its closing brace, both included, so
      // the user's code in it travels whole.
      const auto &[desde, hasta] = rutinas[Cabecera(t)];
      std::string cuerpo;
      for (size_t j = desde; j <= hasta; ++j) cuerpo += texto(j);
      poner(Papel::Manejador, manejadores[Cabecera(t)], cuerpo);
      i = hasta;
    } else if (lineas[i].hondo == 0 && EsPuntero(t, clases, nombre) && primero('P', nombre)) {
      poner(Papel::Puntero, nombre, t);
    } else if (i > eventos.first && i < eventos.second && lineas[i].hondo == 1 &&
               Empieza(t, "if (", nombre, "get(", clases) && primero('E', nombre)) {
      // Just the first test of a widget becomes its piece; a second one stays user text, as
      // happens with redraw lines.
      poner(Papel::Prueba, nombre, t);
    } else if (i > redibujado.first && i < redibujado.second && lineas[i].hondo == 1 &&
               Empieza(t, "", nombre, "Dibujar(", clases) && primero('D', nombre)) {
      poner(Papel::Dibujo, nombre, t);
    } else if (lineas[i].hondo >= 1 && !(i > eventos.first && i < eventos.second) &&
               !(i > redibujado.first && i < redibujado.second) && !(i > ini && i < fin) &&
               t.find("Abrir(") != std::string::npos && EsVentana(t) && primero('V', "")) {
      // Looked for inside some routine, but not in Creacion, Eventos or Redibujado.
      poner(Papel::Ventana, "ventana", t);
    } else if (lineas[i].hondo >= 1 && !(i > ini && i < fin) &&
               t.find("SDL_WM_SetCaption(") != std::string::npos && LeerTitulo(t, entrada) &&
               primero('T', "")) {
      poner(Papel::Titulo, "ventana", t);
    } else if (lineas[i].hondo == 0 && Recortar(t).compare(0, 13, "void Teclado(") == 0 &&
               lineas[i].hondoFin == 1 && primero('K', "")) {
      // The header must leave its body open, with depth 1 at the line's end, so that key lines can
      // be placed after it.
      poner(Papel::Ancla, kTeclado, t);
    } else if (lineas[i].hondo == 1 && t.find("EscribirCampo(") != std::string::npos &&
               EsTecla(t, clases, nombre) && primero('K', nombre)) {
      poner(Papel::Tecla, nombre, t);
    } else if (i > repaint.first && i < repaint.second &&
               t.find("SDL_MapRGB(") != std::string::npos && EsFondo(t) && primero('F', "")) {
      // Takes the first colour in Repaint made of three plain numbers; one computed from variables
      // is left as the user wrote it.
      poner(Papel::Fondo, "ventana", t);
    } else {
      // Whatever was not recognised is kept byte for byte, which is what lets hand-written code
      // live in the same source.
      poner(Papel::Texto, "", t);
    }
  }
  // Joining the pieces must give back the input exactly; a branch that skipped or repeated a line
  // is caught here, before the source can be edited and written over the file.
  if (f.Unir() != s) {
    error = archivo + ": no se pudo leer sin perder bytes";
    return false;
  }
  return true;
}

// The text has to pass Cortar itself: Creacion, Eventos and Redibujado each span more than one
// line, and the Abrir, caption, background and Teclado lines have the forms it looks for. The size
// and colour match the defaults in the header.
std::string FuenteVacia() {
  // In its main, Creacion must run before the first Repaint, because the redraw lines go through
  // pointers that are null until the widgets exist. SDL_EnableUNICODE is needed for
  // keysym.unicode, which EscribirCampo reads; a full field swallows a further character, while a
  // key it does not handle returns false and goes on through Teclado.
  return "// A window of the clock's widget toolkit, written by clock-disenador.\n"
         "// Build it with: c++ <this file> $(pkg-config --cflags --libs objetos)\n"
         "#include <cstdio>\n"
         "#include <cstring>\n"
         "\n"
         "#include \"bucle.h\"\n"
         "#include \"objetos.h\"\n"
         "#include \"xgrafi.h\"\n"
         "\n"
         "void Creacion() {\n"
         "}\n"
         "\n"
         "void Eventos() {\n"
         "}\n"
         "\n"
         "void Redibujado() {\n"
         "}\n"
         "\n"
         "void Repaint() {\n"
         "  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 21, 170, 48));\n"
         "  Redibujado();\n"
         "  SDL_Flip(screen);\n"
         "}\n"
         "\n"
         "int punteroX = 0, punteroY = 0;  // where the pointer is, for the text fields\n"
         "\n"
         "void Movimiento(const SDL_MouseMotionEvent &motion) {\n"
         "  punteroX = motion.x;\n"
         "  punteroY = motion.y;\n"
         "}\n"
         "\n"
         "// A text field under the pointer takes printable Latin-1 characters and Backspace.\n"
         "bool EscribirCampo(TextoE *campo, const SDL_keysym &keysym) {\n"
         "  if (!(SDL_GetAppState() & SDL_APPMOUSEFOCUS) || !campo->get(punteroX, punteroY)) "
         "return false;\n"
         "  char texto[TEXT_SIZE];\n"
         "  std::snprintf(texto, sizeof texto, \"%s\", campo->ValorS());\n"
         "  const size_t largo = std::strlen(texto);\n"
         "  const Uint16 c = keysym.unicode;\n"
         "  if (keysym.sym == SDLK_BACKSPACE) {\n"
         "    if (largo > 0) texto[largo - 1] = '\\0';\n"
         "  } else if ((c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff)) {\n"
         "    if (largo == TEXT_SIZE - 1) return true;\n"
         "    texto[largo] = static_cast<char>(c);\n"
         "    texto[largo + 1] = '\\0';\n"
         "  } else {\n"
         "    return false;\n"
         "  }\n"
         "  campo->Text(texto);\n"
         "  Repaint();\n"
         "  return true;\n"
         "}\n"
         "\n"
         "void Teclado(const SDL_keysym &keysym) {\n"
         "  if (keysym.sym == SDLK_ESCAPE) Fquit = 1;\n"
         "}\n"
         "\n"
         "int main() {\n"
         "  if (const int fallo = Abrir(480, 240, {21, 170, 48, 0}, nullptr, \"setam.ttf\")) "
         "return fallo;\n"
         "  SDL_WM_SetCaption(\"Ventana\", nullptr);\n"
         "  SDL_EnableUNICODE(1);\n"
         "  Creacion();\n"
         "  Repaint();\n"
         "  Bucle({Repaint, Eventos, nullptr, Teclado, Movimiento});\n"
         "  clean_up();\n"
         "  return 0;\n"
         "}\n";
}
