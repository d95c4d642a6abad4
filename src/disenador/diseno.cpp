// The designer's model: widgets by class, their statements, and the window
// source read back and written.
#include "diseno.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

#include "xgrafi.h"

namespace {

// Per class, in the palette's order: its name, the prefix of the names the
// designer gives it and the prefix of its handler's name (the clock's EXIT
// button is Bboton1, its handler FunBoton1).
struct Clase {
  const char *nombre;
  const char *prefijo;
  const char *prefijoFun;
};
constexpr Clase kClases[NUM_CLASES] = {
    {"Boton", "Bboton", "Boton"},         {"CBoton", "Cboton", "Cboton"},
    {"Chequeo", "Chequeo", "Chequeo"},    {"TextoE", "TextoE", "TextoE"},
    {"TextoS", "TextoS", "TextoS"},       {"SpinBox", "SpinBox", "SpinBox"},
    {"SpinBoxS", "SpinBoxS", "SpinBoxS"}, {"SpinBoxD", "SpinBoxD", "SpinBoxD"},
};

// The routines the designer writes itself; any other routine without
// arguments is a handler whose body it keeps.
const char *const kRutinas[] = {"Creacion", "Eventos", "Redibujado", "Teclado", "Repaint", "main"};

template <class... F>
struct Visitas : F... {
  using F::operator()...;
};
template <class... F>
Visitas(F...) -> Visitas<F...>;

// A statement taken apart: `new CLASS(N, N, ..., (char*)"TEXT");`, the text
// (the last argument where there is one) with or without the cast.
struct Llamada {
  std::string clase;
  std::vector<int> numeros;
  std::optional<std::string> texto;

  bool operator==(const Llamada &o) const {
    return clase == o.clase && numeros == o.numeros && texto == o.texto;
  }
};

struct Lector {
  const std::string &s;
  size_t i = 0;

  void Blancos() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  bool Tomar(const char *palabra) {
    Blancos();
    const size_t n = std::strlen(palabra);
    if (s.compare(i, n, palabra) != 0) return false;
    i += n;
    return true;
  }
  bool Identificador(std::string &out) {
    Blancos();
    const size_t desde = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    out = s.substr(desde, i - desde);
    return !out.empty() && !std::isdigit(static_cast<unsigned char>(out[0]));
  }
  bool Numero(int &out) {
    Blancos();
    const char *desde = s.c_str() + i;
    if (!(std::isdigit(static_cast<unsigned char>(*desde)) || *desde == '-')) return false;
    char *fin = nullptr;
    errno = 0;
    const long v = std::strtol(desde, &fin, 10);
    if (fin == desde || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    i += static_cast<size_t>(fin - desde);
    out = static_cast<int>(v);
    return true;
  }
  bool Texto(std::string &out) {
    Tomar("(char*)");
    if (!Tomar("\"")) return false;
    const size_t fin = s.find('"', i);
    if (fin == std::string::npos) return false;
    out = s.substr(i, fin - i);
    i = fin + 1;
    return true;
  }
  bool Fin() {
    Blancos();
    return i == s.size();
  }
};

std::optional<Llamada> Analizar(const std::string &sentencia) {
  Lector l{sentencia};
  Llamada c;
  if (!l.Tomar("new") || !l.Identificador(c.clase) || !l.Tomar("(")) return std::nullopt;
  if (!l.Tomar(")")) {
    do {
      if (c.texto) return std::nullopt;  // the text is the last argument
      std::string texto;
      int n = 0;
      if (l.Texto(texto))
        c.texto = texto;
      else if (l.Numero(n))
        c.numeros.push_back(n);
      else
        return std::nullopt;
    } while (l.Tomar(","));
    if (!l.Tomar(")")) return std::nullopt;
  }
  if (!l.Tomar(";") || !l.Fin()) return std::nullopt;
  return c;
}

// The widget a statement builds, when it is a form the class has.
std::optional<Control> Construir(const Llamada &c) {
  const std::vector<int> &n = c.numeros;
  const char *t = c.texto ? c.texto->c_str() : nullptr;
  const size_t k = n.size();
  if (c.clase == "Boton" && k == 4 && t) return Boton(n[0], n[1], n[2], n[3], t);
  if (c.clase == "CBoton" && k == 4 && t) return CBoton(n[0], n[1], n[2], n[3], t);
  if (c.clase == "Chequeo" && k == 2 && t) return Chequeo(n[0], n[1], t);
  if (c.clase == "TextoE" && k == 2 && t) return TextoE(n[0], n[1], t);
  if (c.clase == "TextoS" && k == 2 && t) return TextoS(n[0], n[1], t);
  if (c.clase == "SpinBox" && k == 7 && !t)
    return SpinBox(n[0], n[1], n[2], n[3], n[4], n[5], n[6]);
  if (c.clase == "SpinBoxS" && k == 4 && !t) return SpinBoxS(n[0], n[1], n[2], n[3]);
  if (c.clase == "SpinBoxD" && k == 4 && !t) return SpinBoxD(n[0], n[1], n[2], n[3]);
  return std::nullopt;
}

std::string Recortar(const std::string &s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

std::vector<std::string> Lineas(const std::string &fuente) {
  std::vector<std::string> lineas;
  std::istringstream in(fuente);
  for (std::string linea; std::getline(in, linea);) lineas.push_back(linea);
  return lineas;
}

bool EsRutina(const std::string &nombre) {
  for (const char *r : kRutinas)
    if (nombre == r) return true;
  return false;
}

// `void NAME() {` opening a routine without arguments, or "".
std::string Cabecera(const std::string &linea) {
  Lector l{linea};
  std::string nombre;
  if (!l.Tomar("void") || !l.Identificador(nombre) || !l.Tomar("(") || !l.Tomar(")") ||
      !l.Tomar("{"))
    return "";
  return nombre;
}

// Every routine without arguments but the designer's own, as its lines stand:
// one line that closes its brace, or up to a line that is a lone `}`.
void LeerManejadores(const std::vector<std::string> &lineas, Diseno &d) {
  for (size_t i = 0; i < lineas.size(); ++i) {
    const std::string nombre = Cabecera(lineas[i]);
    if (nombre.empty() || EsRutina(nombre)) continue;
    std::string bloque = lineas[i];
    if (Recortar(lineas[i]).back() != '}') {
      while (++i < lineas.size()) {
        bloque += "\n" + lineas[i];
        if (lineas[i] == "}") break;
      }
    }
    d.manejadores[nombre] = bloque;
  }
}

std::string Lugar(const std::string &archivo, size_t linea) {
  return archivo + ":" + std::to_string(linea + 1) + ": ";
}

bool LeerPieza(const std::string &linea, const std::string &lugar, Diseno &d, std::string &error) {
  Lector l{linea};
  std::string nombre;
  if (!l.Identificador(nombre) || !l.Tomar("=")) {
    error = lugar + "no se entiende la línea: " + Recortar(linea);
    return false;
  }
  const std::string sentencia = Recortar(linea.substr(l.i));
  const std::optional<Llamada> llamada = Analizar(sentencia);
  if (llamada && llamada->texto && llamada->texto->size() >= TEXT_SIZE) {
    error = lugar + "texto de más de " + std::to_string(TEXT_SIZE - 1) +
            " caracteres: " + Recortar(linea);
    return false;
  }
  std::optional<Control> control = llamada ? Construir(*llamada) : std::nullopt;
  // Only what the widget writes of itself reads back the same.
  if (!control || !(Analizar(SentenciaDe(*control)) == llamada)) {
    error = lugar + "no se entiende la línea: " + Recortar(linea);
    return false;
  }
  // The source defines each name once: pointers, handlers and the routines.
  const Pieza pieza{nombre, *control};
  if (EsRutina(nombre)) {
    error = lugar + "nombre de una rutina de la ventana: " + nombre;
    return false;
  }
  for (const Pieza &p : d.piezas) {
    if (p.nombre == nombre || Manejador(p) == Manejador(pieza)) {
      error = lugar + "nombre repetido: " + (p.nombre == nombre ? nombre : Manejador(pieza));
      return false;
    }
  }
  d.piezas.push_back(pieza);
  return true;
}

}  // namespace

const char *NombreClase(int clase) { return kClases[clase].nombre; }
const char *NombreClase(const Control &c) { return NombreClase(static_cast<int>(c.index())); }

Control NuevoControl(int clase, int x, int y) {
  switch (clase) {
    case 0:
      return Boton(x, y, 100, 24, "Boton");
    case 1:
      return CBoton(x, y, 100, 24, "CBoton");
    case 2:
      return Chequeo(x, y, "Chequeo");
    case 3:
      return TextoE(x, y, "TextoE");
    case 4:
      return TextoS(x, y, "TextoS");
    case 5:
      return SpinBox(x, y, 50, 24, 0, 100, 1);
    case 6:
      return SpinBoxS(x, y, 70, 24);
    default:
      return SpinBoxD(x, y, 70, 24);
  }
}

// Widgets are numbered across classes, as they are built: Bboton1, SpinBox2...
std::string NombreNuevo(const Diseno &d, int clase) {
  long mayor = 0;
  for (const Pieza &p : d.piezas) {
    size_t i = p.nombre.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(p.nombre[i - 1]))) --i;
    if (i < p.nombre.size() && p.nombre.size() - i < 9)
      mayor = std::max(mayor, std::atol(p.nombre.c_str() + i));
  }
  return kClases[clase].prefijo + std::to_string(mayor + 1);
}

std::string Manejador(const Pieza &p) {
  const Clase &c = kClases[p.control.index()];
  const size_t n = std::strlen(c.prefijo);
  if (p.nombre.compare(0, n, c.prefijo) == 0)
    return std::string("Fun") + c.prefijoFun + p.nombre.substr(n);
  return "Fun" + p.nombre;
}

std::string SentenciaDe(Control &c) {
  return std::visit([](auto &w) { return std::string(w.Valor()); }, c);
}

char *Texto(Control &c) {
  return std::visit(Visitas{[](Boton &b) -> char * { return b.ValorS(); },
                            [](CBoton &b) -> char * { return b.ValorS(); },
                            [](Chequeo &w) -> char * { return w.ValorS(); },
                            [](TextoE &w) -> char * { return w.ValorS(); },
                            [](TextoS &w) -> char * { return w.ValorS(); },
                            [](auto &) -> char * { return nullptr; }},
                    c);
}

void PonerTexto(Control &c, const char *texto) {
  std::visit(Visitas{[&](Boton &b) { b.SetLabel(texto); }, [&](CBoton &b) { b.SetLabel(texto); },
                     [&](Chequeo &w) { w.Text(texto); }, [&](TextoE &w) { w.Text(texto); },
                     [&](TextoS &w) { w.Text(texto); }, [](auto &) {}},
             c);
}

void Mover(Control &c, int x, int y) {
  std::visit([&](auto &w) { w.Move(x, y); }, c);
}

int PosX(const Control &c) {
  return std::visit([](const auto &w) { return w.ValorX(); }, c);
}

int PosY(const Control &c) {
  return std::visit([](const auto &w) { return w.ValorY(); }, c);
}

Area AreaDe(Control &c) {
  auto medir = [](const char *texto) {
    int w = 0, h = 0;
    if (font == nullptr || TTF_SizeText(font, texto, &w, &h) != 0) return 0;
    return w;
  };
  return std::visit(Visitas{[&](TextoS &w) {
                              return Area{w.x, w.y, w.x + std::max(24, medir(w.text)), w.y + 24};
                            },
                            [&](Chequeo &w) {
                              return Area{w.x, w.y, w.x2 + 4 + medir(w.text), w.y2};
                            },
                            [](auto &w) {
                              return Area{w.x, w.y, w.x2, w.y2};
                            }},
                    c);
}

void Dibujar(Control &c) {
  std::visit(Visitas{[](Boton &b) { b.Dibujar(false); }, [](auto &w) { w.Dibujar(); }}, c);
}

bool Leer(const std::string &fuente, const std::string &archivo, Diseno &d, std::string &error) {
  d = Diseno{};
  const std::vector<std::string> lineas = Lineas(fuente);
  size_t i = 0;
  while (i < lineas.size() && Cabecera(lineas[i]) != "Creacion") ++i;
  if (i == lineas.size()) {
    error = archivo + ": no tiene rutina de creación (void Creacion() {)";
    return false;
  }
  while (++i < lineas.size() && Recortar(lineas[i]) != "}") {
    if (Recortar(lineas[i]).empty()) continue;
    if (!LeerPieza(lineas[i], Lugar(archivo, i), d, error)) return false;
  }
  if (i == lineas.size()) {
    error = archivo + ": la rutina de creación no termina (})";
    return false;
  }
  LeerManejadores(lineas, d);
  return true;
}

namespace {

// How the window starts and runs, on the toolkit's loop: Escape ends it as
// the close box does.
std::string Principal() {
  const std::string fondo = std::to_string(FONDO_VENTANA.r) + ", " +
                            std::to_string(FONDO_VENTANA.g) + ", " +
                            std::to_string(FONDO_VENTANA.b);
  return "void Teclado(const SDL_keysym &keysym) {\n"
         "  if (keysym.sym == SDLK_ESCAPE) Fquit = 1;\n"
         "}\n\n"
         "void Repaint() {\n"
         "  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, " +
         fondo +
         "));\n"
         "  Redibujado();\n"
         "  SDL_Flip(screen);\n"
         "}\n\n"
         "int main() {\n"
         "  if (const int fallo = Abrir(" +
         std::to_string(VENTANA_ANCHO) + ", " + std::to_string(VENTANA_ALTO) + ", {" + fondo +
         ", 0}, nullptr, \"setam.ttf\")) return fallo;\n"
         "  Creacion();\n"
         "  Repaint();\n"
         "  Bucle({Repaint, Eventos, nullptr, Teclado, nullptr});\n"
         "  clean_up();\n"
         "  return 0;\n"
         "}\n";
}

std::string Puntero(const Pieza &p) {
  return std::string(NombreClase(p.control)) + " *" + p.nombre + " = nullptr;\n";
}

bool EsSpin(const Control &c) {
  return std::holds_alternative<SpinBox>(c) || std::holds_alternative<SpinBoxS>(c) ||
         std::holds_alternative<SpinBoxD>(c);
}

// The event routine's line: a spin box answers which arrow, the others a bool.
std::string Prueba(const Pieza &p) {
  return "  if (" + p.nombre + "->get(mouse_x, mouse_y)" + (EsSpin(p.control) ? " != 0" : "") +
         ") " + Manejador(p) + "();\n";
}

// A push button is drawn raised, as the clock draws its EXIT.
std::string Redibujo(const Pieza &p) {
  return "  " + p.nombre + "->Dibujar(" +
         (std::holds_alternative<Boton>(p.control) ? "false" : "") + ");\n";
}

}  // namespace

std::string Escribir(const Diseno &d) {
  std::vector<Pieza> piezas = d.piezas;  // Valor is no const operation
  std::string s =
      "// A window of the clock's widget toolkit, written by clock-disenador. Its\n"
      "// creation routine has one line per widget, as the widget's Valor writes it.\n"
      "// Build it with: c++ <this file> $(pkg-config --cflags --libs objetos)\n"
      "#include \"bucle.h\"\n"
      "#include \"objetos.h\"\n"
      "#include \"xgrafi.h\"\n\n";
  for (const Pieza &p : piezas) s += Puntero(p);
  s += "\nvoid Creacion() {\n";
  for (Pieza &p : piezas) s += "  " + p.nombre + " = " + SentenciaDe(p.control) + "\n";
  s += "}\n\n";
  for (const Pieza &p : piezas) {
    const std::string fun = Manejador(p);
    const auto kept = d.manejadores.find(fun);
    s += (kept != d.manejadores.end() ? kept->second : "void " + fun + "() {}") + "\n";
  }
  if (!piezas.empty()) s += "\n";
  s += "void Eventos() {\n";
  for (const Pieza &p : piezas) s += Prueba(p);
  s += "}\n\nvoid Redibujado() {\n";
  for (const Pieza &p : piezas) s += Redibujo(p);
  s += "}\n\n";
  return s + Principal();
}
