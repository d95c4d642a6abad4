// The random edits of ediciones.h: an input's bytes read as choices, the
// mutations of a window, the edits of the model, and the checks after each.
#include "ediciones.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "diseno.h"
#include "editor.h"  // the grid and the window sizes the designer keeps to
#include "fuente.h"
#include "ordenes.h"

namespace {

// The most edits an input makes, and the most mutations of its window.
constexpr int kEdiciones = 24;
constexpr size_t kMutaciones = 8;

// An input read front to back; once it is used up, every choice is the first.
class Bytes {
 public:
  Bytes(const uint8_t *datos, size_t largo) : datos_(datos), largo_(largo) {}
  bool Quedan() const { return i_ < largo_; }
  uint8_t Byte() { return i_ < largo_ ? datos_[i_++] : 0; }
  // One of n choices, n at least 1: as many bytes as n needs.
  size_t Hasta(size_t n) {
    std::uint32_t v = Byte();
    if (n > 0x100) v = v << 8 | Byte();
    if (n > 0x10000) v = v << 16 | static_cast<std::uint32_t>(Byte()) << 8 | Byte();
    return v % n;
  }
  int Entero() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v = v << 8 | Byte();
    return static_cast<int>(v);
  }

 private:
  const uint8_t *datos_;
  size_t largo_, i_ = 0;
};

// A number for a corner, a size or a panel's field: mostly on a window,
// at times at the ends of an int, where sums overflow.
int Numero(Bytes &b) {
  switch (b.Hasta(6)) {
    case 0:
      return static_cast<int>(b.Hasta(481));
    case 1:
      return static_cast<int>(b.Hasta(101));
    case 2:
      return static_cast<int>(b.Hasta(1101)) - 100;
    case 3:
      return INT_MAX - static_cast<int>(b.Hasta(3));
    case 4:
      return INT_MIN + static_cast<int>(b.Hasta(3));
    default:
      return b.Entero();
  }
}

// What the panel takes as typed: printable Latin-1, at most `maximo`
// characters, often those a C literal escapes; now and then EXIT, which
// gives an empty push button's handler its one line.
std::string Escrito(Bytes &b, size_t maximo) {
  if (b.Hasta(8) == 0) return kSalir;
  static const char kEscapados[] = "\"\\?{}()/*;,'#%";
  const size_t n = b.Hasta(maximo + 1);
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t c = b.Byte();
    s += (c >= 0x20 && c < 0x7f) || c >= 0xa0 ? static_cast<char>(c)
                                              : kEscapados[c % (sizeof kEscapados - 1)];
  }
  return s;
}

// A list's entries as the panel takes them: at most LIST_SIZE, none empty,
// none with the `|` that parts them.
std::vector<std::string> Entradas(Bytes &b) {
  std::vector<std::string> entradas(b.Hasta(LIST_SIZE + 1));
  for (std::string &e : entradas) {
    e = Escrito(b, TEXT_SIZE_MAX);
    std::replace(e.begin(), e.end(), '|', '!');
    if (e.empty()) e = "x";
  }
  return entradas;
}

// ---------------------------------------------------------------- mutations

// Bits of C++ that change how a reader sees what is around them, and the
// words the designer looks for.
const char *const kFichas[] = {"/*",
                               "*/",
                               "//",
                               "\"",
                               "'",
                               "\\\n",
                               "\n",
                               "\r\n",
                               "\r",
                               "{",
                               "}",
                               "(",
                               ")",
                               ",",
                               ";",
                               "=",
                               "->",
                               "*",
                               " ",
                               "\t",
                               "new ",
                               "void ",
                               "static ",
                               "(void)",
                               "#if 0\n",
                               "#endif\n",
                               "#ifdef X\n",
                               "#else\n",
                               "#define N 4\n",
                               "R\"(",
                               ")\"",
                               "nullptr",
                               "NULL",
                               "0",
                               "-1",
                               "020",
                               "2147483647",
                               "-2147483648",
                               "4294967296",
                               "(char*)",
                               "\"\\351\"",
                               "\"\xc3\xa9\"",
                               "Boton",
                               "CBoton",
                               "Chequeo",
                               "TextoE",
                               "TextoS",
                               "SpinBox",
                               "SpinBoxS",
                               "SpinBoxD",
                               "Creacion",
                               "Eventos",
                               "Redibujado",
                               "Teclado",
                               "Repaint",
                               "main",
                               "->Append(",
                               "->get(mouse_x, mouse_y)",
                               "->Dibujar(",
                               "Abrir(",
                               "SDL_MapRGB(",
                               "SDL_WM_SetCaption(",
                               "EscribirCampo(",
                               "if (",
                               "Fun",
                               "Bboton1",
                               "TextoS1",
                               "return;"};

bool Letra(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The token around byte i: a run of letters and digits, of spaces, or one byte.
std::pair<size_t, size_t> Ficha(const std::string &s, size_t i) {
  if (i >= s.size()) return {s.size(), s.size()};
  auto igual = [&](char c) {
    return Letra(s[i]) ? Letra(c) : s[i] == ' ' || s[i] == '\t' ? c == ' ' || c == '\t' : false;
  };
  size_t a = i, e = i + 1;
  while (a > 0 && igual(s[a - 1])) --a;
  while (e < s.size() && igual(s[e])) ++e;
  return {a, e};
}

// The lines, each with its end.
std::vector<std::string> Renglones(const std::string &s) {
  std::vector<std::string> r;
  for (size_t i = 0; i < s.size();) {
    size_t n = s.find('\n', i);
    n = n == std::string::npos ? s.size() : n + 1;
    r.push_back(s.substr(i, n - i));
    i = n;
  }
  return r;
}

std::string Unidos(const std::vector<std::string> &r) {
  std::string s;
  for (const std::string &l : r) s += l;
  return s;
}

void MutarByte(Bytes &b, std::string &s) {
  const size_t i = b.Hasta(s.size() + 1);
  const size_t que = b.Hasta(3);
  if (que == 0 || i == s.size())
    s.insert(i, 1, static_cast<char>(b.Byte()));
  else if (que == 1)
    s.erase(i, 1);
  else
    s[i] = static_cast<char>(b.Byte());
}

void MutarFicha(Bytes &b, std::string &s) {
  const auto [a, e] = Ficha(s, b.Hasta(s.size() + 1));
  switch (b.Hasta(3)) {
    case 0:
      s.insert(a, kFichas[b.Hasta(std::size(kFichas))]);
      break;
    case 1:
      s.erase(a, e - a);
      break;
    default: {
      // Another token of the file put here: a widget's name, a class, a number.
      const auto [c, d] = Ficha(s, b.Hasta(s.size() + 1));
      s.insert(a, s.substr(c, d - c));
    }
  }
}

void MutarLinea(Bytes &b, std::string &s, const std::vector<std::string> &ventanas) {
  std::vector<std::string> r = Renglones(s);
  if (r.empty()) r.emplace_back();
  const size_t i = b.Hasta(r.size()), j = b.Hasta(r.size());
  switch (b.Hasta(5)) {
    case 0:
      r.insert(r.begin() + static_cast<long>(j), r[i]);
      break;
    case 1:
      r.erase(r.begin() + static_cast<long>(i));
      break;
    case 2:
      std::swap(r[i], r[j]);
      break;
    case 3: {
      // A line of another window.
      const std::vector<std::string> otra = Renglones(ventanas[b.Hasta(ventanas.size())]);
      if (!otra.empty()) r.insert(r.begin() + static_cast<long>(j), otra[b.Hasta(otra.size())]);
      break;
    }
    default: {
      std::string &l = r[i];
      while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
      static const char *const kFines[] = {"\n", "\r\n", "\r", "\r\r\n"};
      l += kFines[b.Hasta(std::size(kFines))];
    }
  }
  s = Unidos(r);
}

// Changes of spacing, comments and line ends only, at line starts and ends:
// the seeds hold no comment, literal or backslash over two lines, so the
// window stays the C++ it was and shows the same.
void MutarEspacios(Bytes &b, std::string &s) {
  static const char *const kLineas[] = {"\n", "\r\n", "  \t\n", "// otra { ( \" ;\n",
                                        "/* y } ) ' */\r\n"};
  // No lone CR: a line so ended before one that starts with LF would be
  // one CRLF line with it.
  static const char *const kFines[] = {"\n", "\r\n", " \t\n"};
  std::vector<std::string> r = Renglones(s);
  const size_t i = b.Hasta(r.size() + 1);
  const size_t que = b.Hasta(3);
  if (que == 0 || i == r.size()) {
    r.insert(r.begin() + static_cast<long>(i), kLineas[b.Hasta(std::size(kLineas))]);
  } else if (que == 1) {
    r[i].insert(0, b.Hasta(2) == 0 ? " " : "\t");
  } else {
    std::string &l = r[i];
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    l += kFines[b.Hasta(std::size(kFines))];
  }
  s = Unidos(r);
}

// Half the inputs keep their window as it is; a quarter change only its
// spacing, comments and line ends; the others mutate its bytes, tokens and
// lines, and may leave no C++ at all. Whether it is C++ still, in `cpp`.
std::string Mutar(Bytes &b, const std::vector<std::string> &ventanas, std::string s, bool &cpp) {
  const size_t modo = b.Hasta(4);
  cpp = modo < 3;
  const size_t n = modo < 2 ? 0 : 1 + b.Hasta(kMutaciones);
  for (size_t k = 0; k < n; ++k) {
    if (cpp) {
      MutarEspacios(b, s);
      continue;
    }
    switch (b.Hasta(3)) {
      case 0:
        MutarByte(b, s);
        break;
      case 1:
        MutarFicha(b, s);
        break;
      default:
        MutarLinea(b, s, ventanas);
    }
  }
  return s;
}

// ---------------------------------------------------------------- edits

struct Modelo {
  Fuente f;
  Historia h;
  std::vector<Trozo> leidos;      // the pieces as the reader cut them
  std::set<std::string> tocados;  // the owners of the pieces edits may change
  std::optional<Widget> copia;    // what Ctrl+C took
  std::string fallo;              // an edit that did not do what it says, or ""
};

// Whose a piece is: the window's size, colour and title lines are the
// window's, a widget's pieces the widget's; the anchors and the user's text
// are nobody's, and no edit may change them.
std::string Dueno(const Trozo &t) {
  switch (t.papel) {
    case Papel::Texto:
    case Papel::Ancla:
      return "";
    case Papel::Ventana:
    case Papel::Fondo:
    case Papel::Titulo:
      return "#ventana";
    default:
      return t.pieza;
  }
}

int Sumado(int a, long long d) {
  return static_cast<int>(std::clamp<long long>(a + d, INT_MIN, INT_MAX));
}

std::string Punto(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// The widget of that name as the canvas sees it once the edit is made.
std::optional<Widget> Visto(const Modelo &m, const std::string &nombre) {
  for (const Widget &w : Widgets(m.f))
    if (w.Nombre() == nombre) return w;
  return std::nullopt;
}

// What an edit shows when it is made: the first that did not, kept.
void Esperar(Modelo &m, bool visto, const std::string &que) {
  if (!visto && m.fallo.empty()) m.fallo = que;
}

// A command as the designer applies it: one that changes nothing is no
// step, one on a locked statement is refused, and a statement the reader
// would refuse is never written, which for a command of the model is a
// fault of its own.
bool Hacer(Modelo &m, Orden o, std::string &hecho, bool fusionable = false) {
  hecho += o.nombre;
  if (std::all_of(o.pasos.begin(), o.pasos.end(),
                  [](const Paso &p) { return p.antes == p.despues; })) {
    hecho += ", nada";
    return false;
  }
  for (const Paso &p : o.pasos) {
    if (m.f.Bloqueado(p.id) != nullptr) {
      hecho += ", bloqueada";
      return false;
    }
  }
  for (const Paso &p : o.pasos) {
    if (m.f.De(p.id).papel != Papel::Sentencia || p.despues.empty()) continue;
    const std::optional<Llamada> l = Partir(p.despues);
    Valores v;
    std::string error;
    if (!l || !LeerValores(*l, v, error)) {
      Esperar(m, false, "escribiría una sentencia que no se lee: " + p.despues + error);
      return false;
    }
  }
  m.h.Hacer(m.f, std::move(o), fusionable);
  return true;
}

// A new widget, or a pasted copy: the last on the canvas, as the designer
// selects it, with the values and entries it was given.
std::string Colocado(Modelo &m, const Valores &v, const std::vector<std::string> &entradas) {
  const std::string nombre = NombreNuevo(m.f, v.clase);
  m.tocados.insert(nombre);
  m.h.Sellar();
  std::string hecho;
  Hacer(m, Colocar(m.f, nombre, v, entradas), hecho);
  m.h.Sellar();
  const std::vector<Widget> ws = Widgets(m.f);
  const bool ultimo = !ws.empty() && ws.back().Nombre() == nombre;
  Esperar(m, ultimo, "el widget colocado no es el último");
  if (ultimo) {
    const Valores &n = ws.back().valores;
    Esperar(m, n.clase == v.clase && n.numeros == v.numeros && n.texto == v.texto,
            "el widget colocado no tiene sus valores");
    Esperar(m, ws.back().entradas == (v.clase >= 6 ? entradas : std::vector<std::string>{}),
            "el widget colocado no tiene sus entradas");
  }
  return hecho + " en " + Punto(v.numeros[0], v.numeros[1]);
}

// The numbers a widget shows once moved or resized: its corner, and for a
// resize the area's width and height.
bool Numeros(const std::optional<Widget> &w, const std::vector<int> &esperados) {
  if (!w || w->valores.numeros.size() < esperados.size()) return false;
  return std::equal(esperados.begin(), esperados.end(), w->valores.numeros.begin());
}

// A drag: a run of moves or resizes of one widget, one step of the history.
std::string Arrastre(Bytes &b, Modelo &m, const std::string &nombre, bool estirar) {
  m.h.Sellar();
  std::string hecho = (estirar ? "estirar " : "arrastrar ") + nombre + " a";
  for (size_t k = 1 + b.Hasta(6); k > 0; --k) {
    const std::optional<Widget> w = Visto(m, nombre);
    if (!w) break;
    if (estirar) {
      const Area a{Numero(b), Numero(b), Numero(b), Numero(b)};
      hecho += " " + Punto(a.x, a.y) + "-" + Punto(a.x2, a.y2);
      const Tamano t = TamanoDe(a);
      std::string orden;
      if (Hacer(m, Redimensionar(*w, a), orden, true))
        Esperar(m, Numeros(Visto(m, nombre), {a.x, a.y, t.ancho, t.alto}),
                "estirado, no tiene el área pedida");
    } else {
      const int x = Numero(b), y = Numero(b);
      hecho += " " + Punto(x, y);
      std::string orden;
      if (Hacer(m, Mover(*w, x, y), orden, true))
        Esperar(m, Numeros(Visto(m, nombre), {x, y}), "movido, no está donde se pidió");
    }
  }
  m.h.Sellar();
  return hecho;
}

std::string Veces(Bytes &b, Modelo &m, bool deshacer) {
  const size_t n = 1 + b.Hasta(3);
  for (size_t k = 0; k < n; ++k) deshacer ? m.h.Deshacer(m.f) : m.h.Rehacer(m.f);
  return (deshacer ? "deshacer " : "rehacer ") + std::to_string(n);
}

std::string Ventana(Bytes &b, Modelo &m) {
  const DatosVentana v = VentanaDe(m.f);
  if (v.ventana < 0) return "nada: sin Abrir";
  m.tocados.insert("#ventana");
  const int color[3] = {static_cast<int>(b.Hasta(256)), static_cast<int>(b.Hasta(256)),
                        static_cast<int>(b.Hasta(256))};
  const int ancho = kVentanaMin + static_cast<int>(b.Hasta(kVentanaMaxAncho - kVentanaMin + 1));
  const int alto = kVentanaMin + static_cast<int>(b.Hasta(kVentanaMaxAlto - kVentanaMin + 1));
  std::string hecho;
  const bool hecha = Hacer(m, PonerVentana(m.f, v, ancho, alto, color), hecho);
  const DatosVentana n = VentanaDe(m.f);
  Esperar(m,
          !hecha || (n.ancho == ancho && n.alto == alto && n.color[0] == color[0] &&
                     n.color[1] == color[1] && n.color[2] == color[2]),
          "la ventana no tiene el tamaño y el color puestos");
  return hecho + " a " + Punto(ancho, alto);
}

std::string Titulo(Bytes &b, Modelo &m) {
  const DatosVentana v = VentanaDe(m.f);
  if (v.ventana < 0) return "nada: sin Abrir";
  m.tocados.insert("#ventana");
  const std::string titulo = Escrito(b, kTituloMax);
  std::string hecho;
  if (Hacer(m, PonerTitulo(m.f, v, titulo), hecho))
    Esperar(m, VentanaDe(m.f).textoTitulo == titulo, "la ventana no tiene el título puesto");
  return hecho + ": " + titulo;
}

// The edits on one widget of the canvas.
std::string EditarWidget(Bytes &b, Modelo &m, const Widget &w, size_t que) {
  const std::string nombre = w.Nombre();
  switch (que) {
    case 1: {
      const int x = Numero(b), y = Numero(b);
      std::string hecho;
      if (Hacer(m, Mover(w, x, y), hecho))
        Esperar(m, Numeros(Visto(m, nombre), {x, y}), "movido, no está donde se pidió");
      return hecho + " a " + Punto(x, y);
    }
    case 2:
      return Arrastre(b, m, nombre, false);
    case 3:
      return TieneTamano(w.valores) ? Arrastre(b, m, nombre, true) : "nada: sin tamaño";
    case 4: {
      const size_t antes = Widgets(m.f).size();
      std::string hecho;
      if (Hacer(m, Borrar(m.f, w), hecho))
        Esperar(m, !Visto(m, nombre) && Widgets(m.f).size() == antes - 1,
                "borrado, sigue en el lienzo");
      return hecho;
    }
    case 5:
      m.copia = w;
      return "copiar " + nombre;
    case 6: {
      if (!w.valores.conTexto) return "nada: sin texto";
      const std::string texto = Escrito(b, TEXT_SIZE_MAX);
      std::string hecho;
      const bool hecha = Hacer(m, PonerTexto(m.f, w, texto), hecho);
      const std::optional<Widget> v = Visto(m, nombre);
      Esperar(m, !hecha || (v && v->valores.texto == texto), "escrito, no tiene el texto");
      return hecho + ": " + texto;
    }
    case 7: {
      if (w.valores.clase < 6) return "nada: sin lista";
      const std::vector<std::string> entradas = Entradas(b);
      std::string hecho;
      const bool hecha = Hacer(m, PonerEntradas(m.f, w, entradas), hecho);
      const std::optional<Widget> v = Visto(m, nombre);
      Esperar(m, !hecha || (v && v->entradas == entradas), "no tiene las entradas puestas");
      return hecho + ": " + std::to_string(entradas.size());
    }
    default: {
      // A panel's number: any argument but the text.
      size_t i = b.Hasta(w.llamada.args.size());
      if (static_cast<int>(i) == w.valores.argTexto) i = 0;
      const int n = Numero(b);
      std::string hecho;
      const bool hecha = Hacer(m, PonerNumero(w, i, n), hecho);
      const size_t k =
          w.valores.argTexto >= 0 && static_cast<int>(i) > w.valores.argTexto ? i - 1 : i;
      const std::optional<Widget> v = Visto(m, nombre);
      Esperar(m, !hecha || (v && k < v->valores.numeros.size() && v->valores.numeros[k] == n),
              "no tiene el número puesto");
      return hecho + ": argumento " + std::to_string(i) + " a " + std::to_string(n);
    }
  }
}

// One edit, as the designer's keys, canvas and panel make them; what it did.
std::string Editar(Bytes &b, Modelo &m) {
  const std::vector<Widget> ws = Widgets(m.f);
  const size_t que = b.Hasta(15);
  if (que == 0 || (ws.empty() && que < 10)) {
    const int clase = static_cast<int>(b.Hasta(NUM_CLASES));
    const int x = Numero(b), y = Numero(b);
    return "colocar: " + Colocado(m, NuevosValores(clase, x, y), {});
  }
  switch (que) {
    case 10:
      return Veces(b, m, true);
    case 11:
      return Veces(b, m, false);
    case 12: {
      if (!m.copia) return "nada que pegar";
      Valores v = m.copia->valores;
      v.numeros[0] = Sumado(v.numeros[0], kRejilla);
      v.numeros[1] = Sumado(v.numeros[1], kRejilla);
      return "pegar: " + Colocado(m, v, m.copia->entradas);
    }
    case 13:
      return Ventana(b, m);
    case 14:
      return Titulo(b, m);
    default: {
      const Widget &w = ws[b.Hasta(ws.size())];
      // A copy changes nothing: what it may change is the widget pasted.
      if (que != 5) m.tocados.insert(w.Nombre());
      return EditarWidget(b, m, w, que);
    }
  }
}

// ---------------------------------------------------------------- checks

// What the canvas and the panel show of a source: each widget's name,
// class, numbers, text and entries, and the window's size, colour and title.
std::string Vista(const Fuente &f) {
  std::ostringstream o;
  for (const Widget &w : Widgets(f)) {
    o << w.Nombre() << ' ' << w.valores.clase;
    for (int n : w.valores.numeros) o << ' ' << n;
    if (w.valores.conTexto) o << " \"" << w.valores.texto << '"';
    for (const std::string &e : w.entradas) o << " |" << e;
    o << '\n';
  }
  const DatosVentana v = VentanaDe(f);
  o << "ventana " << v.ancho << 'x' << v.alto << ' ' << v.color[0] << ',' << v.color[1] << ','
    << v.color[2] << " \"" << v.textoTitulo << "\"\n";
  return o.str();
}

// The lines each widget and the window own in a source, by owner and
// role, in file order: a widget's lines are the same read again as the
// designer wrote them, so the next edit finds them where it left them.
std::map<std::string, std::string> Lineas(const Fuente &f) {
  std::set<std::string> vivos;
  for (const Widget &w : Widgets(f)) vivos.insert(w.Nombre());
  vivos.insert("#ventana");
  std::map<std::string, std::string> lineas;
  for (const Trozo &t : f.trozos) {
    const std::string dueno = Dueno(t);
    if (vivos.count(dueno) != 0 && !t.texto.empty())
      lineas[dueno + " " + std::to_string(static_cast<int>(t.papel))] += t.texto;
  }
  return lineas;
}

std::string Listado(const std::map<std::string, std::string> &lineas) {
  std::string s;
  for (const auto &[clave, texto] : lineas) s += clave + ": " + texto;
  return s;
}

// What must hold after every edit; what did not, or "".
// A window that is no C++ may read back otherwise: a statement the user
// left open takes in the line written after it.
std::string Comprobar(const Modelo &m, bool cpp) {
  if (!m.fallo.empty()) return m.fallo;
  const std::string escrito = m.f.Unir();
  Fuente otra;
  std::string error;
  if (!Cortar(escrito, "ventana.cpp", otra, error)) return "lo escrito no se abre: " + error;
  for (const Trozo &t : m.leidos) {
    const std::string dueno = Dueno(t);
    if ((dueno.empty() || m.tocados.count(dueno) == 0) && m.f.De(t.id).texto != t.texto)
      return "cambió un trozo " + (dueno.empty() ? "del usuario" : "de " + dueno) +
             " que ninguna edición tocaba:\n" + t.texto + "--- ahora:\n" + m.f.De(t.id).texto;
  }
  if (!cpp) return "";
  const std::string vista = Vista(m.f), leida = Vista(otra);
  if (vista != leida)
    return "lo escrito, abierto, muestra otra cosa:\n" + vista + "--- abierto:\n" + leida;
  if (Lineas(m.f) != Lineas(otra))
    return "lo escrito, abierto, tiene otras líneas de sus widgets:\n" + Listado(Lineas(m.f)) +
           "--- abierto:\n" + Listado(Lineas(otra));
  return "";
}

std::string Leida(const char *ruta) {
  std::ifstream in(ruta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A window written by hand, as a user's editor leaves it: CRLF, tabs,
// comments, a statement over two lines, code of its own in the routines.
std::string AMano() {
  const std::string lf = R"src(// A window written by hand.
#include "bucle.h"
#include "objetos.h"
#include "xgrafi.h"

static int pulsaciones = 0; /* { counted } */

Boton *Bboton1 = nullptr;
SpinBox *SpinBox2 = NULL;
TextoE *TextoE3 = 0;
SpinBoxS *SpinBoxS4 = nullptr;

void Preparar() { pulsaciones = 0; }

void Creacion() {
	// the exit first
	Bboton1 = new Boton( 20, 20 ,100,24, (char*)"EXIT" );  // salir
	SpinBox2 = new SpinBox(200, 70, 50, 24,
	                       0, 10, 1);
	TextoE3 = new TextoE(10,150,(char*)"a \"b\" \\ {");
	SpinBoxS4 = new SpinBoxS(300,150,70,24);
	SpinBoxS4->Append((char*)"caf\351");
	Preparar();
}

void FunBoton1() { Fquit = 1; }
void FunSpinBox2() {
	SpinBox2->Increm();
	pulsaciones++;
}
void FunTextoE3() {}
void FunSpinBoxS4() {}

void Eventos() {
	if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();
	if (SpinBox2->get(mouse_x, mouse_y) != 0) FunSpinBox2();
	if (TextoE3->get(mouse_x, mouse_y)) FunTextoE3();
	if (SpinBoxS4->get(mouse_x, mouse_y) != 0) FunSpinBoxS4();
}

void Redibujado() {
	Bboton1->Dibujar(pulsaciones % 2 == 1);
	SpinBox2->Dibujar();
	TextoE3->Dibujar();
	SpinBoxS4->Dibujar();
}

void Repaint() {
	SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 128));
	Redibujado();
	SDL_Flip(screen);
}

int main() {
	if (const int fallo = Abrir(400, 200, {0, 0, 128, 0}, nullptr, "setam.ttf")) return fallo;
	SDL_WM_SetCaption("A mano", nullptr);
	Creacion();
	Repaint();
	Bucle({Repaint, Eventos, nullptr, nullptr, nullptr});
	clean_up();
	return 0;
}
)src";
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return crlf;
}

}  // namespace

const std::vector<std::string> &Ventanas(const char *ventana) {
  static const std::vector<std::string> ventanas = {
      Leida(ventana), FuenteVacia(), AMano(),
      "void Creacion() {\n  TextoS1 = new TextoS(1,2,(char*)\"x\");\n}\n"
      "void Eventos() {\n}\n"
      "void Redibujado() {\n}\n"};
  return ventanas;
}

Ensayo Ensayar(const std::vector<std::string> &ventanas, const uint8_t *datos, size_t largo) {
  Bytes b(datos, largo);
  Ensayo e;
  e.original = Mutar(b, ventanas, ventanas[b.Hasta(ventanas.size())], e.cpp);
  Modelo m;
  std::string error;
  if (!Cortar(e.original, "ventana.cpp", m.f, error)) return e;
  e.abierta = true;
  m.leidos = m.f.trozos;
  for (; e.ediciones < kEdiciones && b.Quedan(); ++e.ediciones) {
    const std::string hecho = Editar(b, m);
    e.fallo = Comprobar(m, e.cpp);
    if (!e.fallo.empty()) {
      e.fallo = "edición " + std::to_string(e.ediciones + 1) + ", " + hecho + ": " + e.fallo;
      e.editada = m.f.Unir();
      return e;
    }
  }
  e.editada = m.f.Unir();
  // Redone, as many commands as were undone: those undone before stay so.
  size_t hechas = 0;
  while (m.h.Deshacer(m.f)) ++hechas;
  if (m.f.Unir() != e.original) {
    e.fallo = "todo deshecho, la ventana no es la leída:\n" + m.f.Unir();
    return e;
  }
  for (; hechas > 0; --hechas) m.h.Rehacer(m.f);
  if (m.f.Unir() != e.editada)
    e.fallo = "todo rehecho, la ventana no es la editada:\n" + m.f.Unir();
  return e;
}
