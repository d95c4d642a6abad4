// Cutting a window source into pieces, and joining them again.
#include "fuente.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "lexico.h"

#include "llamada.h"
#include "plantilla.h"
#include "texto.h"

namespace disenador {

namespace {

// The routines the designer knows by name; a widget may not take one.
const char *const kRutinas[] = {"Creacion", "Eventos", "Redibujado", "Teclado", "Repaint", "main"};
constexpr size_t kNada = std::string::npos;

// The file read as code: its code tokens (comments, spacing, line ends and
// directives left out), each with its brace depth, whether a preprocessor
// conditional holds it, and the bracket that pairs with it. Positions
// below are indices of code tokens.
struct Codigo {
  const std::string &s;
  std::vector<Token> en;              // the code tokens
  std::vector<int> hondo;             // braces open before it; a `}` not counting itself
  std::vector<unsigned char> bajoIf;  // inside #if, #ifdef or #ifndef, any branch (0 or 1)
  std::vector<size_t> pareja;         // the matching ( ) or { }, or kNada
  // A comment or literal left open to the source's end, outside conditionals:
  // it swallows the rest of the file.
  std::optional<Token> abierto;

  size_t Cuantos() const { return en.size(); }
  const Token &T(size_t k) const { return en[k]; }
  bool Es(size_t k, const char *p) const {
    if (k >= en.size()) return false;
    const Token &t = T(k);
    size_t i = 0;
    for (; t.desde + i < t.hasta; ++i)
      if (p[i] == '\0' || p[i] != s[t.desde + i]) return false;
    return p[i] == '\0';
  }
  // The character of a one-character token, or '\0'.
  char Uno(size_t k) const {
    return k < en.size() && T(k).hasta == T(k).desde + 1 ? s[T(k).desde] : '\0';
  }
  bool EsNombre(size_t k) const { return k < en.size() && T(k).tipo == Tipo::Identificador; }
  std::string Texto(size_t k) const { return s.substr(T(k).desde, T(k).hasta - T(k).desde); }
  // Whether only spacing and line ends lie between code tokens a and b:
  // no comment, directive or backslash-newline.
  bool Limpio(size_t a, size_t b) const {
    for (size_t k = a; k < b; ++k)
      for (size_t i = en[k].hasta; i < en[k + 1].desde; ++i)
        if (!Blanco(s[i])) return false;
    return true;
  }
};

void Emparejar(Codigo &c, std::vector<size_t> &abiertos, size_t k) {
  const char ch = c.s[c.T(k).desde];
  if (ch == '(' || ch == '{') {
    abiertos.push_back(k);
  } else if (!abiertos.empty() && c.s[c.T(abiertos.back()).desde] == (ch == ')' ? '(' : '{')) {
    c.pareja[k] = abiertos.back();
    c.pareja[abiertos.back()] = k;
    abiertos.pop_back();
  }
}

// Whether a code token is one of the calls the window's reader looks for
// in any routine: the window's size, its title, its colour.
bool EsLlamadaDeVentana(const std::string &s, const Token &t) {
  const size_t largo = t.hasta - t.desde;
  auto es = [&](const char *nombre, size_t n) {
    return largo == n && s.compare(t.desde, n, nombre) == 0;
  };
  return es("Abrir", 5) || es("SDL_WM_SetCaption", 17) || es("SDL_MapRGB", 10);
}

// What reading the file's tokens in order keeps track of. The body of a
// block at file scope is kept only when the reader may look into it: a
// routine the window's reader knows by name, or one holding a call of the
// window. Any other body is read aside, its tokens only queued, and
// dropped once its `}` closes it, leaving its braces, when dropping it
// changes nothing the reader sees: its braces pair with each other and its
// parentheses close within it, so the statements around it are cut as
// they were. A routine that returns a value goes whole, its header too,
// when a statement ended right before it: no routine of the window's is
// one, and no statement at file scope changes. A body that must stay after
// all is read again from its queue as any kept code is. The code kept
// stays small, whatever the size of the user's own code.
struct Anotador {
  Codigo &c;
  int condiciones = 0, hondo = 0;
  std::vector<size_t> abiertos;  // the brackets not closed yet
  // The body read aside, while it may still go: its `{`, where it goes
  // from, the conditionals open at its `{`, its tokens (directives too),
  // the brackets it opened and has not closed, the parentheses it leaves
  // open and whether it closes one it did not open.
  size_t bloque = kNada;
  size_t desde = kNada;
  int condicionesAlAbrir = 0;
  std::vector<Token> cola;
  std::vector<char> pila;
  int parentesis = 0;
  bool cerroDeMas = false;

  // One token into the code: a directive opens or closes a conditional, a
  // code token is kept with its depth and its bracket's pair.
  void Anotar(const Token &t) {
    const std::string &s = c.s;
    if (t.tipo == Tipo::Directiva) {
      const std::string d = NombreDirectiva(s, t);
      if (d == "if" || d == "ifdef" || d == "ifndef") ++condiciones;
      if (d == "endif" && condiciones > 0) --condiciones;
    }
    if (t.abierto && t.hasta == s.size() && condiciones == 0 && !c.abierto) c.abierto = t;
    if (bloque != kNada) return Aparte(t);
    if (!EsCodigo(t)) return;
    const size_t k = c.en.size();
    c.en.push_back(t);
    c.bajoIf.push_back(condiciones > 0);
    c.pareja.push_back(kNada);
    const char uno = c.Uno(k);
    if (uno == '}' && hondo > 0) --hondo;
    c.hondo.push_back(hondo);
    if (uno == '(' || uno == ')' || uno == '{' || uno == '}') Emparejar(c, abiertos, k);
    if (uno == '{' && hondo++ == 0) Abrir(k);
  }

  // A block at file scope opens at k: a routine known by name keeps its
  // body, any other is read aside.
  void Abrir(size_t k) {
    const size_t abre = c.Es(k - 1, ")") ? c.pareja[k - 1] : kNada;
    const bool conNombre = abre != kNada && abre > 0 && c.EsNombre(abre - 1);
    if (conNombre)
      for (const char *r : kRutinas)
        if (c.Es(abre - 1, r)) return;
    bloque = k;
    desde = conNombre ? Cabeza(abre, k) : k + 1;
    condicionesAlAbrir = condiciones;
    cola.clear();
    pila.assign(1, '{');
    parentesis = 0;
    cerroDeMas = false;
  }

  // Where a routine returning a value whose `(` is at abre and `{` at k
  // begins, when it can go whole; else k + 1, past its `{`.
  size_t Cabeza(size_t abre, size_t k) const {
    size_t cabeza = abre - 1;
    while (cabeza > 0 && (c.EsNombre(cabeza - 1) || c.Es(cabeza - 1, "*") || c.Es(cabeza - 1, "&")))
      --cabeza;
    if (cabeza == abre - 1 || c.Es(abre - 2, "void") ||
        (cabeza > 0 && !c.Es(cabeza - 1, ";") && !c.Es(cabeza - 1, "}")))
      return k + 1;
    for (size_t i = abre + 1; i + 1 < k; ++i)
      if (c.Uno(i) == ';' || c.Uno(i) == '{' || c.Uno(i) == '}') return k + 1;
    return cabeza;
  }

  // A token of the body read aside: queued, its brackets and depth
  // followed; a call of the window's keeps the body, its `}` ends it.
  void Aparte(const Token &t) {
    if (t.tipo == Tipo::Directiva) cola.push_back(t);
    if (!EsCodigo(t)) return;
    cola.push_back(t);
    const std::string &s = c.s;
    const char uno = t.hasta == t.desde + 1 ? s[t.desde] : '\0';
    if (uno == '(' || uno == '{') {
      pila.push_back(uno);
    } else if ((uno == ')' || uno == '}') && !pila.empty() &&
               pila.back() == (uno == ')' ? '(' : '{')) {
      pila.pop_back();
    }
    if (uno == '{') ++hondo;
    if (uno == '}' && --hondo == 0)
      return pila.empty() && parentesis == 0 && !cerroDeMas ? Soltar(t) : Releer();
    if (t.tipo == Tipo::Identificador && EsLlamadaDeVentana(s, t)) return Releer();
    if (uno == '(') ++parentesis;
    if (uno == ')' && parentesis == 0) cerroDeMas = true;
    if (uno == ')' && parentesis > 0) --parentesis;
  }

  // The body read aside goes, and its `}` t closes its `{`, or its whole routine goes.
  void Soltar(const Token &t) {
    const size_t b = std::exchange(bloque, kNada);
    abiertos.pop_back();  // its `{`
    c.en.resize(desde);
    c.hondo.resize(desde);
    c.bajoIf.resize(desde);
    c.pareja.resize(desde);
    if (desde != b + 1) return;
    c.en.push_back(t);
    c.hondo.push_back(0);
    c.bajoIf.push_back(condiciones > 0);
    c.pareja.push_back(b);
    c.pareja[b] = b + 1;
  }

  // The body read aside stays: its tokens are read again as kept code,
  // from the state its `{` left.
  void Releer() {
    std::vector<Token> leidos;
    leidos.swap(cola);
    bloque = kNada;
    hondo = 1;
    condiciones = condicionesAlAbrir;
    for (const Token &t : leidos) Anotar(t);
    cola.swap(leidos);  // its room, for the next body
  }
};

// A token that changes nothing the reader keeps: it goes into no list.
bool Inerte(const Token &t) {
  return !t.abierto && (t.tipo == Tipo::Espacio || t.tipo == Tipo::Salto ||
                        t.tipo == Tipo::Empalme || t.tipo == Tipo::Comentario);
}

Codigo Leer(const std::string &s) {
  Codigo c{s, {}, {}, {}, {}, {}};
  Anotador anotador{c, 0, 0, {}, kNada, kNada, 0, {}, {}, 0, false};
  Recorrer(s, [&](const Token *tanda, size_t n) {
    // Spacing, line ends, backslash-newlines and closed comments change
    // nothing Anotar keeps, and they are half of all tokens.
    for (const Token *t = tanda; t < tanda + n; ++t)
      if (!Inerte(*t)) anotador.Anotar(*t);
  });
  if (anotador.bloque != kNada) anotador.Releer();  // a body the file never closes
  return c;
}

// Code tokens from k on against a shape: "@" takes any name, which goes
// into `nombres`; every other entry is the token itself.
bool Forma(const Codigo &c, size_t k, std::initializer_list<const char *> forma,
           std::vector<std::string> *nombres = nullptr) {
  for (const char *p : forma) {
    if (std::strcmp(p, "@") == 0) {
      if (!c.EsNombre(k)) return false;
      if (nombres) nombres->push_back(c.Texto(k));
    } else if (!c.Es(k, p)) {
      return false;
    }
    ++k;
  }
  return true;
}

// A routine defined at file scope: `void NAME(...) {` in any brace style,
// `static` or `inline` before it; its header's first token, its braces.
struct Rutina {
  std::string nombre;
  size_t cabeza, abre, cierra;
  bool vacia;   // no parameters: `()` or `(void)`
  bool esVoid;  // returns void
  bool bajoIf;  // under a preprocessor conditional
};

// The routine whose body the `{` at k, at file scope, opens, when it opens one.
std::optional<Rutina> RutinaEn(const Codigo &c, size_t k) {
  if (k < 3 || !c.Es(k - 1, ")") || c.pareja[k - 1] == kNada) return {};
  const size_t abre = c.pareja[k - 1];
  if (abre < 2 || !c.EsNombre(abre - 1)) return {};
  size_t cabeza = abre - 1;
  while (cabeza > 0 && (c.EsNombre(cabeza - 1) || c.Es(cabeza - 1, "*") || c.Es(cabeza - 1, "&")))
    --cabeza;
  if (cabeza == abre - 1) return {};  // a name with no type: a call, not a definition
  const bool vacia = abre + 1 == k - 1 || (abre + 2 == k - 1 && c.Es(abre + 1, "void"));
  return Rutina{c.Texto(abre - 1),      cabeza,          k, c.pareja[k], vacia,
                c.Es(abre - 2, "void"), c.bajoIf[k] != 0};
}

// A statement of a block: from its first token to its `;`, or to the token
// before a `{` or `}` that ends it unfinished (the head of an `if`).
struct Tramo {
  size_t a, b;
};

// The statements between code tokens desde and hasta, at any depth; a `;`,
// `{` or `}` inside parentheses ends none.
std::vector<Tramo> Tramos(const Codigo &c, size_t desde, size_t hasta) {
  std::vector<Tramo> tramos;
  size_t a = desde;
  int parentesis = 0;
  for (size_t k = desde; k < hasta; ++k) {
    const char uno = c.Uno(k);
    if (uno == '(') ++parentesis;
    if (uno == ')' && parentesis > 0) --parentesis;
    if (parentesis > 0) continue;
    if (uno == ';') {
      tramos.push_back({a, k});
      a = k + 1;
    } else if (uno == '{' || uno == '}') {
      if (k > a) tramos.push_back({a, k - 1});
      a = k + 1;
    }
  }
  if (a < hasta) tramos.push_back({a, hasta - 1});
  return tramos;
}

// Whether byte i starts a line: a line end before it, not one that a
// backslash joins away.
bool EmpiezaLinea(const std::string &s, size_t i) {
  if (s[i - 1] != '\n' && s[i - 1] != '\r') return false;
  const size_t fin = s[i - 1] == '\n' && i >= 2 && s[i - 2] == '\r' ? i - 2 : i - 1;
  return fin == 0 || s[fin - 1] != '\\';
}

// Past a comment that starts at j and ends on its own line, or j.
size_t TrasComentario(const std::string &s, size_t j) {
  size_t fin = j;
  if (s.compare(j, 2, "//") == 0) {
    fin = s.find_first_of("\r\n", j);
    if (fin == std::string::npos) return s.size();
    if (s[fin - 1] == '\\') return j;  // it goes on to the next line
  } else if (s.compare(j, 2, "/*") == 0) {
    fin = s.find("*/", j + 2);
    if (fin == std::string::npos || s.find_first_of("\r\n", j) < fin) return j;
    fin += 2;
  }
  return fin;
}

// The bytes of code tokens a to b as a piece: whole lines when nothing
// else shares them (a trailing comment goes with the piece), else the
// tokens alone, so the line's other text and its end stay the user's.
std::pair<size_t, size_t> Bytes(const Codigo &c, size_t a, size_t b) {
  const std::string &s = c.s;
  auto espacio = [&](size_t k) {
    return s[k] == ' ' || s[k] == '\t' || s[k] == '\v' || s[k] == '\f';
  };
  size_t i = c.T(a).desde;
  while (i > 0 && espacio(i - 1)) --i;
  const bool antes = i == 0 || EmpiezaLinea(s, i);
  size_t j = c.T(b).hasta;
  while (j < s.size() && espacio(j)) ++j;
  j = TrasComentario(s, j);
  while (j < s.size() && espacio(j)) ++j;
  if (antes && (j == s.size() || s[j] == '\n' || s[j] == '\r'))
    return {i, j + (s.compare(j, 2, "\r\n") == 0 ? 2 : j < s.size() ? 1 : 0)};
  return {c.T(a).desde, c.T(b).hasta};
}

// A refusal's reason on one line, whatever bytes it quotes.
std::string UnaLinea(const std::string &texto) {
  std::string s;
  for (size_t i = 0; i < texto.size(); ++i) {
    if (texto[i] == '\r' || texto[i] == '\n') {
      s += "\\n";
      if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
    } else {
      s += texto[i];
    }
  }
  return s;
}

// A refusal's quote: from its first token, at most 80 characters, a line
// end shown as \n, never cut inside a UTF-8 character.
std::string Cita(const std::string &texto) {
  const std::string s = UnaLinea(Recortar(texto));
  size_t caracteres = 0, corte = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (caracteres == 77) corte = i;
    ++caracteres;
  }
  return caracteres <= 80 ? s : s.substr(0, corte) + "...";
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

const Bloqueo *Fuente::Bloqueado(int id) const {
  for (const Bloqueo &b : bloqueos)
    if (b.id == id) return &b;
  return nullptr;
}

std::string LineaBloqueo(const std::string &archivo, const Bloqueo &b) {
  return archivo + ":" + std::to_string(b.linea) + ": " + b.motivo;
}

namespace {

// A piece Cortar found: its bytes, its role, its widget or anchor; for a
// locked statement, why it is locked and where its class's name lies in it.
struct Hallazgo {
  size_t desde, hasta;
  Papel papel;
  std::string pieza;
  int linea = 0;
  std::string motivo;
  size_t clase = 0;
};

struct Corte {
  const Codigo &c;
  const std::string &archivo;
  std::map<std::string, Rutina> rutinas;           // the first of each name outside conditionals
  std::map<size_t, Hallazgo> piezas;               // by their first byte
  std::map<std::string, Clase> clases;             // each editable widget's class
  std::map<std::string, std::string> manejadores;  // handler -> widget
  std::set<std::string> vistos;                    // widget pieces taken, by role
  std::string error;

  std::string Lugar(size_t k) const { return archivo + ":" + std::to_string(c.T(k).linea) + ": "; }
  std::string Entre(size_t a, size_t b) const {
    return c.s.substr(c.T(a).desde, c.T(b).hasta - c.T(a).desde);
  }
  bool Fallo(const std::string &e) {
    error = UnaLinea(e);
    return false;
  }
  const Rutina *De(const char *nombre) const {
    const auto r = rutinas.find(nombre);
    return r == rutinas.end() ? nullptr : &r->second;
  }
  bool Dentro(size_t k, const char *rutina) const {
    const Rutina *r = De(rutina);
    return r != nullptr && k > r->abre && k < r->cierra;
  }
  // Whether no piece found so far takes any of the bytes.
  bool Libre(size_t desde, size_t hasta) const {
    const auto despues = piezas.lower_bound(desde);
    if (despues != piezas.end() && despues->first < hasta) return false;
    return despues == piezas.begin() || std::prev(despues)->second.hasta <= desde;
  }
  // Tokens a to b as a piece of that role, when their bytes are free.
  bool Poner(size_t a, size_t b, Papel papel, const std::string &pieza) {
    const auto [desde, hasta] = Bytes(c, a, b);
    if (!Libre(desde, hasta)) return false;
    piezas[desde] = Hallazgo{desde, hasta, papel, pieza, 0, "", 0};
    return true;
  }
  // The first piece of a role for a widget: taken only when its bytes are free.
  bool Tomar(char cual, size_t a, size_t b, Papel papel, const std::string &pieza) {
    if (vistos.count(cual + pieza) != 0 || !Poner(a, b, papel, pieza)) return false;
    vistos.insert(cual + pieza);
    return true;
  }
  std::string TextoDe(size_t a, size_t b) const {
    const auto [desde, hasta] = Bytes(c, a, b);
    return c.s.substr(desde, hasta - desde);
  }

  bool Rutinas();
  bool Creacion();
  bool Sentencia(const Tramo &t, size_t nuevo);
  std::string Motivo(const Tramo &t, size_t nuevo, bool llano) const;
  void Bloquear(const Tramo &t, size_t nuevo, const std::string &motivo);
  void Entrada(const Tramo &t);
  bool Anclas();
  void Punteros();
  void Manejadores();
  void Prueba(const Tramo &t);
  void Dibujo(const Tramo &t);
  void Tecla(const Tramo &t);
  void Ventana(const Tramo &t);
  bool Resto();
  void Armar(Fuente &f) const;
};

// Where each routine of the file begins and ends; the window's three must
// be there, outside any preprocessor conditional, and no comment or text
// may run to the file's end.
bool Corte::Rutinas() {
  if (const std::optional<Token> &t = c.abierto)
    return Fallo(archivo + ":" + std::to_string(t->linea) + ": " +
                 (t->tipo == Tipo::Comentario ? "comentario sin cerrar (/*)" : "texto sin cerrar") +
                 " hasta el final del archivo");
  std::optional<size_t> creacionBajoIf;
  for (size_t k = 0; k < c.Cuantos(); ++k) {
    if (c.Uno(k) != '{' || c.hondo[k] != 0) continue;
    const std::optional<Rutina> r = RutinaEn(c, k);
    if (!r) continue;
    if (r->cierra == kNada)
      return Fallo(r->nombre == "Creacion"
                       ? archivo + ": la rutina de creación no termina (})"
                       : Lugar(r->cabeza) + "la rutina " + r->nombre + " no termina (})");
    if (!r->esVoid) continue;
    if (r->bajoIf && r->nombre == "Creacion" && r->vacia && !creacionBajoIf)
      creacionBajoIf = r->cabeza;
    if (!r->bajoIf) rutinas.emplace(r->nombre, *r);
  }
  const Rutina *creacion = De("Creacion");
  if ((creacion == nullptr || !creacion->vacia) && creacionBajoIf)
    return Fallo(Lugar(*creacionBajoIf) +
                 "la rutina de creación está bajo una condición del preprocesador (#if)");
  if (creacion == nullptr || !creacion->vacia)
    return Fallo(archivo + ": no tiene rutina de creación (void Creacion() {)");
  for (const char *r : {"Eventos", "Redibujado"})
    if (De(r) == nullptr || !De(r)->vacia)
      return Fallo(archivo + ": no tiene rutina " + r + " (void " + r + "() {)");
  return true;
}

// The widgets' statements of the creation routine: every statement that
// makes one of the toolkit's widgets with `new`.
bool Corte::Creacion() {
  const Rutina &r = *De("Creacion");
  const std::vector<Tramo> tramos = Tramos(c, r.abre + 1, r.cierra);
  for (const Tramo &t : tramos) {
    for (size_t k = t.a; k <= t.b; ++k) {
      if (!c.Es(k, "new") || !c.EsNombre(k + 1)) continue;
      if (!Sentencia(t, k)) return false;
      break;
    }
  }
  for (const Tramo &t : tramos) Entrada(t);
  return true;
}

// Why the designer cannot edit the statement, or "" when it can.
std::string Corte::Motivo(const Tramo &t, size_t nuevo, bool llano) const {
  if (c.bajoIf[nuevo]) return "bajo una condición del preprocesador (#if)";
  if (c.hondo[t.a] != 1) return "dentro de un bloque de la rutina de creación";
  if (!llano)
    return Forma(c, t.a, {"@", "="}) ? "new dentro de una macro o de otra llamada"
                                     : "no es NOMBRE = new CLASE(...);";
  if (!c.Limpio(t.a, t.b)) return "comentario, directiva o línea continuada dentro de la sentencia";
  const std::optional<Llamada> l = Partir(TextoDe(t.a, t.b));
  for (const Argumento &a : l ? l->args : std::vector<Argumento>{}) {
    std::vector<std::string> partes;
    for (const Token &k : Tokens(a.valor))
      if (EsCodigo(k)) partes.push_back(a.valor.substr(k.desde, k.hasta - k.desde));
    const bool numero =
        (partes.size() == 1 && std::isdigit(static_cast<unsigned char>(partes[0][0]))) ||
        (partes.size() == 2 && partes[0] == "-");
    const bool texto =
        (partes.size() == 1 || (partes.size() == 5 && partes[0] == "(")) && partes.back()[0] == '"';
    if (!numero && !texto) return "argumento calculado: " + Cita(a.valor);
  }
  return "";
}

void Corte::Bloquear(const Tramo &t, size_t nuevo, const std::string &motivo) {
  const auto [desde, hasta] = Bytes(c, t.a, t.b);
  // Only `NAME = ...` names a widget: `Bboton1->hijo = new ...` is none of Bboton1's.
  std::vector<std::string> nombre;
  const bool nombrado = Forma(c, t.a, {"@", "="}, &nombre);
  piezas[desde] = Hallazgo{desde,
                           hasta,
                           Papel::Bloqueada,
                           nombrado ? nombre[0] : "",
                           c.T(t.a).linea,
                           motivo + ": " + Cita(Entre(t.a, t.b)),
                           c.T(nuevo + 1).desde - desde};
}

// One statement making a widget: editable when it is `NAME = new CLASS(...);`
// of numbers and texts right in the creation routine, locked otherwise.
bool Corte::Sentencia(const Tramo &t, size_t nuevo) {
  const bool llano = nuevo == t.a + 2 && Forma(c, t.a, {"@", "=", "new", "@", "("});
  if (!ClaseDe(c.Texto(nuevo + 1)) && !llano) return true;  // no widget of the toolkit
  if (llano && (c.pareja[nuevo + 2] == kNada || c.pareja[nuevo + 2] + 1 != t.b || !c.Es(t.b, ";")))
    return Fallo(Lugar(t.a) + "no se entiende la línea: " + Cita(TextoDe(t.a, t.b)));
  if (const std::string motivo = Motivo(t, nuevo, llano); !motivo.empty()) {
    Bloquear(t, nuevo, motivo);
    return true;
  }
  const std::string texto = TextoDe(t.a, t.b);
  const std::optional<Llamada> l = Partir(texto);
  if (!l) return Fallo(Lugar(t.a) + "no se entiende la línea: " + Cita(TextoDe(t.a, t.b)));
  Valores v;
  std::string motivo;
  if (!LeerValores(*l, v, motivo))
    return Fallo(Lugar(t.a) + motivo + ": " + Cita(TextoDe(t.a, t.b)));
  for (const char *r : kRutinas)
    if (l->nombre == r) return Fallo(Lugar(t.a) + "nombre de una rutina de la ventana: " + r);
  const std::string fun = ManejadorDe(l->nombre, v.clase);
  if (clases.count(l->nombre) != 0 || manejadores.count(fun) != 0)
    return Fallo(Lugar(t.a) + "nombre repetido: " + (clases.count(l->nombre) ? l->nombre : fun));
  clases[l->nombre] = v.clase;
  manejadores[fun] = l->nombre;
  Poner(t.a, t.b, Papel::Sentencia, l->nombre);
  return true;
}

// `NAME->Append("TEXT");` of a list spin box, right in the creation routine.
void Corte::Entrada(const Tramo &t) {
  std::vector<std::string> n;
  if (c.hondo[t.a] != 1 || c.bajoIf[t.a] || !Forma(c, t.a, {"@", "->", "Append", "("}, &n) ||
      !clases.count(n[0]) || !Datos(clases[n[0]]).lista)
    return;
  std::string nombre, texto;
  if (LeerEntrada(TextoDe(t.a, t.b), nombre, texto)) Poner(t.a, t.b, Papel::Entrada, n[0]);
}

// The lines new pieces go beside: the headers of Creacion, Eventos and
// Teclado, the closing braces of Creacion, Eventos and Redibujado.
// Every command places new lines beside them: without one, nothing opens.
bool Corte::Anclas() {
  const Rutina &creacion = *De("Creacion"), &eventos = *De("Eventos");
  const size_t fin = De("Redibujado")->cierra;
  if (const Rutina *teclado = De("Teclado"))
    Poner(teclado->cabeza, teclado->abre, Papel::Ancla, kTeclado);
  return (Poner(creacion.cabeza, creacion.abre, Papel::Ancla, kCreacion) &&
          Poner(creacion.cierra, creacion.cierra, Papel::Ancla, kFinCreacion) &&
          Poner(eventos.cabeza, eventos.abre, Papel::Ancla, kEventos) &&
          Poner(eventos.cierra, eventos.cierra, Papel::Ancla, kFinEventos) &&
          Poner(fin, fin, Papel::Ancla, kFinRedibujado)) ||
         Fallo(archivo + ": no se pudo leer sin perder bytes");
}

// `CLASS *NAME = nullptr;` (or NULL, or 0) at file scope, for a widget of that class.
void Corte::Punteros() {
  for (size_t k = 0; k + 5 < c.Cuantos(); ++k) {
    std::vector<std::string> n;
    if (c.hondo[k] != 0 || c.bajoIf[k] || (k > 0 && !c.Es(k - 1, ";") && !c.Es(k - 1, "}")) ||
        !Forma(c, k, {"@", "*", "@", "="}, &n) || !c.Es(k + 5, ";") ||
        !(c.Es(k + 4, "nullptr") || c.Es(k + 4, "NULL") || c.Es(k + 4, "0")))
      continue;
    const auto w = clases.find(n[1]);
    if (w != clases.end() && ClaseDe(n[0]) == w->second) Tomar('P', k, k + 5, Papel::Puntero, n[1]);
  }
}

// Each widget's handler, `void FunNAME() { ... }`, from its header to its brace.
void Corte::Manejadores() {
  for (const auto &[nombre, r] : rutinas) {
    const auto m = manejadores.find(nombre);
    if (m != manejadores.end() && r.vacia)
      Tomar('M', r.cabeza, r.cierra, Papel::Manejador, m->second);
  }
}

// `if (NAME->get(...)) ...` in Eventos, the whole statement, its block too;
// one with an `else` stays the user's.
void Corte::Prueba(const Tramo &t) {
  std::vector<std::string> n;
  if (c.hondo[t.a] != 1 || c.bajoIf[t.a] ||
      !Forma(c, t.a, {"if", "(", "@", "->", "get", "("}, &n) || !Dentro(t.a, "Eventos") ||
      !clases.count(n[0]))
    return;
  const size_t cond = c.pareja[t.a + 1];
  if (cond == kNada) return;
  size_t fin = t.b;
  if (c.Es(cond + 1, "{")) fin = c.pareja[cond + 1];
  if (fin == kNada || !(c.Es(fin, ";") || c.Es(fin, "}")) || c.Es(fin + 1, "else")) return;
  Tomar('E', t.a, fin, Papel::Prueba, n[0]);
}

// `NAME->Dibujar(...);` in Redibujado.
void Corte::Dibujo(const Tramo &t) {
  std::vector<std::string> n;
  if (c.hondo[t.a] != 1 || c.bajoIf[t.a] || !Forma(c, t.a, {"@", "->", "Dibujar", "("}, &n) ||
      !Dentro(t.a, "Redibujado") || !clases.count(n[0]) || c.pareja[t.a + 3] + 1 != t.b ||
      !c.Es(t.b, ";"))
    return;
  Tomar('D', t.a, t.b, Papel::Dibujo, n[0]);
}

// `if (EscribirCampo(NAME, keysym)) return;` in Teclado, for a text field.
void Corte::Tecla(const Tramo &t) {
  std::vector<std::string> n;
  if (c.hondo[t.a] != 1 || c.bajoIf[t.a] ||
      !Forma(c, t.a, {"if", "(", "EscribirCampo", "(", "@", ",", "keysym", ")", ")", "return", ";"},
             &n) ||
      !Dentro(t.a, "Teclado") || !clases.count(n[0]) || !Datos(clases[n[0]]).campo)
    return;
  Tomar('K', t.a, t.b, Papel::Tecla, n[0]);
}

// The window's own calls: `Abrir(W, H, {R, G, B}, ...)` and its title
// outside the three routines, the colour Repaint fills with.
void Corte::Ventana(const Tramo &t) {
  for (size_t k = t.a; k < t.b; ++k) {
    if (c.Uno(k + 1) != '(' || c.hondo[k] == 0 || c.bajoIf[k] || !c.EsNombre(k) ||
        (k > 0 && (c.Es(k - 1, ".") || c.Es(k - 1, "->") || c.Es(k - 1, "::"))))
      continue;
    std::string titulo;
    if (c.Es(k, "Abrir") && !Dentro(k, "Creacion") && !Dentro(k, "Eventos") &&
        !Dentro(k, "Redibujado") && EsVentana(TextoDe(t.a, t.b)))
      Tomar('V', t.a, t.b, Papel::Ventana, "ventana");
    if (c.Es(k, "SDL_WM_SetCaption") && !Dentro(k, "Creacion") &&
        LeerTitulo(TextoDe(t.a, t.b), titulo))
      Tomar('T', t.a, t.b, Papel::Titulo, "ventana");
    if (c.Es(k, "SDL_MapRGB") && Dentro(k, "Repaint") && EsFondo(TextoDe(t.a, t.b)))
      Tomar('F', t.a, t.b, Papel::Fondo, "ventana");
  }
}

// Every other piece the designer owns, in file order.
bool Corte::Resto() {
  if (!Anclas()) return false;
  Manejadores();
  Punteros();
  for (const Tramo &t : Tramos(c, 0, c.Cuantos())) {
    Prueba(t);
    Dibujo(t);
    Tecla(t);
    Ventana(t);
  }
  return true;
}

// The pieces in file order; the user's bytes between them are Texto.
void Corte::Armar(Fuente &f) const {
  size_t hecho = 0;
  auto texto = [&](size_t hasta) {
    if (hasta > hecho)
      f.trozos.push_back(Trozo{f.siguiente++, Papel::Texto, "", c.s.substr(hecho, hasta - hecho)});
  };
  for (const auto &[desde, h] : piezas) {
    texto(desde);
    if (h.papel == Papel::Bloqueada)
      f.bloqueos.push_back(Bloqueo{f.siguiente, h.linea, h.motivo, h.clase});
    f.trozos.push_back(Trozo{f.siguiente++, h.papel, h.pieza, c.s.substr(desde, h.hasta - desde)});
    hecho = h.hasta;
  }
  texto(c.s.size());
}

// Whether the pieces joined are the source, seen piece by piece: a large
// source is not held twice for it.
bool Junta(const Fuente &f, const std::string &s) {
  size_t i = 0;
  for (const Trozo &t : f.trozos) {
    if (t.texto.size() > s.size() - i || s.compare(i, t.texto.size(), t.texto) != 0) return false;
    i += t.texto.size();
  }
  return i == s.size();
}

}  // namespace

bool Cortar(const std::string &s, const std::string &archivo, Fuente &f, std::string &error) {
  f = Fuente{};
  const Codigo codigo = Leer(s);
  if (const size_t fin = s.find_first_of("\r\n"); fin != std::string::npos)
    f.fin = s.compare(fin, 2, "\r\n") == 0 ? "\r\n" : s.substr(fin, 1);
  Corte corte{codigo, archivo, {}, {}, {}, {}, {}, {}};
  if (!corte.Rutinas() || !corte.Creacion() || !corte.Resto()) {
    error = corte.error;
    return false;
  }
  corte.Armar(f);
  if (!Junta(f, s)) {
    error = archivo + ": no se pudo leer sin perder bytes";
    return false;
  }
  return true;
}

std::string FuenteVacia() {
  return std::string(reinterpret_cast<const char *>(kPlantilla), sizeof kPlantilla);
}

}  // namespace disenador
