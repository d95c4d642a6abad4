// The widgets seen from a source's pieces, the toolkit objects built from
// their values, and the lines of a new widget.
#include "diseno.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>
#include <type_traits>
#include <utility>

#include "envoltura.h"
#include "lexico.h"
#include "texto.h"
#include "xgrafi.h"

namespace disenador {

namespace {

// Takes its call operators from the lambdas it is built from, so std::visit picks one by the type
// the variant holds. A lambda that names that type beats a generic auto one, which is how AreaDe
// and Dibujar treat a few classes apart.
template <class... F>
struct Visitas : F... {
  using F::operator()...;
};
template <class... F>
Visitas(F...) -> Visitas<F...>;

// Whether the name occurs in the text as a whole identifier.
bool Aparece(const std::string &texto, const std::string &nombre) {
  // The search resumes one character after a refused match. Looking for b1 in "b12 b1", the match
  // at 0 is refused for the 2 after it and the one at 4 ends the text, so the name occurs.
  for (size_t i = texto.find(nombre); i != std::string::npos; i = texto.find(nombre, i + 1)) {
    const bool antes = i > 0 && Letra(texto[i - 1]);
    const size_t fin = i + nombre.size();
    if (!antes && !(fin < texto.size() && Letra(texto[fin]))) return true;
  }
  return false;
}

// The indentation of a piece's first line, or two spaces.
std::string Sangria(const Trozo *t) {
  if (t == nullptr) return "  ";
  const size_t n = t->texto.find_first_not_of(" \t");
  // A piece of blanks alone has no first character to measure up to and gives an empty
  // indentation, not its blanks.
  return t->texto.substr(0, n == std::string::npos ? 0 : n);
}

// The text as the compiler reads it: every comment, directive and
// backslash-newline a space.
std::string SinComentarios(const std::string &s) {
  std::string r;
  for (const Token &t : Tokens(s))
    r += EsCodigo(t) || t.tipo == Tipo::Espacio || t.tipo == Tipo::Salto
             ? s.substr(t.desde, t.hasta - t.desde)
             : " ";
  return r;
}

// A locked statement as the canvas draws it: its `CLASS(...)` call read as
// an editable one's is; none when its values cannot be read, as a
// computed argument's cannot.
std::optional<Widget> Bloqueado(const Fuente &f, const Trozo &t) {
  const Bloqueo *b = f.Bloqueado(t.id);
  if (b == nullptr) return std::nullopt;
  const std::string desde = SinComentarios(t.texto.substr(b->clase));
  size_t n = 0;
  while (n < desde.size() && Letra(desde[n])) ++n;
  std::optional<Llamada> l = PartirEn(desde, desde.substr(0, n));
  if (!l) return std::nullopt;
  l->nombre = t.pieza;
  l->clase = desde.substr(0, n);
  Widget w{t.id, *l, {}, {}};
  std::string error;
  if (!LeerValores(w.llamada, w.valores, error)) return std::nullopt;
  return w;
}

}  // namespace

std::vector<Widget> Widgets(const Fuente &f) {
  std::vector<Widget> ws;
  for (const Trozo &t : f.trozos) {
    if (t.papel == Papel::Bloqueada) {
      if (std::optional<Widget> w = Bloqueado(f, t)) ws.push_back(std::move(*w));
      continue;
    }
    if (t.papel != Papel::Sentencia || t.texto.empty()) continue;
    Widget w{t.id, *Partir(t.texto), {}, {}};
    std::string error;
    LeerValores(w.llamada, w.valores, error);  // read at open: it reads
    w.utf8 = w.valores.utf8;
    ws.push_back(std::move(w));
  }
  // An entries piece the designer rewrote holds one line an entry.
  for (const Trozo &t : f.trozos) {
    if (t.papel != Papel::Entrada) continue;
    for (const std::string &linea : LineasDe(t.texto)) {
      std::string nombre, texto, latin1, sinLatin1;
      if (LeerEntrada(linea, nombre, texto))
        for (Widget &w : ws)
          if (w.Nombre() == nombre) {
            w.entradas.push_back(texto);
            const bool latin1Ya = EntradaLatin1(linea, latin1, sinLatin1) && latin1 == linea;
            w.utf8 = w.utf8 || !latin1Ya;
          }
    }
  }
  return ws;
}

bool EntradaLatin1(const std::string &linea, std::string &nueva, std::string &sinLatin1) {
  std::optional<Llamada> l = PartirEn(linea, "Append");
  if (!l || l->args.size() != 1) return false;
  if (!TextoLatin1(l->args[0].valor, l->args[0].valor, sinLatin1)) return false;
  nueva = Juntar(*l);
  return true;
}

DatosVentana VentanaDe(const Fuente &f) {
  DatosVentana v;
  if (const Trozo *t = f.Buscar(Papel::Ventana, "ventana")) {
    // No checks are needed here because Cortar makes a window piece only of a line EsVentana
    // accepts: two numbers, then a list of three or four. A fourth colour number is ignored.
    const Llamada l = *PartirEn(t->texto, "Abrir");
    v.ventana = t->id;
    EsNumero(l.args[0].valor, v.ancho);
    EsNumero(l.args[1].valor, v.alto);
    const std::vector<int> color = *Lista(l.args[2].valor);
    for (int i = 0; i < 3; ++i) v.color[i] = color[static_cast<size_t>(i)];
  }
  if (const Trozo *t = f.Buscar(Papel::Titulo, "ventana")) {
    v.titulo = t->id;
    LeerTitulo(t->texto, v.textoTitulo);
  }
  if (const Trozo *t = f.Buscar(Papel::Fondo, "ventana")) {
    // The first argument is the pixel format, so the colour is at 1 to 3. This step comes after
    // the Abrir one because it must overwrite that colour.
    const Llamada l = *PartirEn(t->texto, "SDL_MapRGB");
    v.fondo = t->id;
    // The colour the window shows once it runs is Repaint's.
    for (size_t i = 0; i < 3; ++i) EsNumero(l.args[i + 1].valor, v.color[i]);
  }
  return v;
}

std::string ConNumero(const Widget &w, size_t i, int n) {
  // Works on a copy: the widget stays as it was until the source changes and Widgets reads it
  // again.
  Llamada l = w.llamada;
  l.args[i].valor = std::to_string(n);
  return Juntar(l);
}

std::string ConTextoNuevo(const Widget &w, const std::string &texto) {
  Llamada l = w.llamada;
  // The widget must have a text: a negative argTexto would turn into a huge index in the cast.
  Argumento &a = l.args[static_cast<size_t>(w.valores.argTexto)];
  a.valor = ConTexto(a.valor, texto);
  return Juntar(l);
}

Valores NuevosValores(Clase clase, int x, int y) {
  const DatosClase &d = Datos(clase);
  Valores v;
  v.clase = clase;
  v.numeros = {x, y};
  const std::string forma = d.formas[0];
  for (size_t i = 2; i < forma.size(); ++i) {
    if (forma[i] == 'T')
      v.argTexto = static_cast<int>(i);
    else
      v.numeros.push_back(d.nuevos[v.numeros.size() - 2]);
  }
  v.conTexto = v.argTexto >= 0;
  if (v.conTexto) v.texto = d.nombre;
  return v;
}

std::string NombreNuevo(const Fuente &f, Clase clase) {
  long mayor = 0;
  for (const Widget &w : Widgets(f)) {
    const std::string &n = w.Nombre();
    size_t i = n.size();
    while (i > 0 && std::isdigit(static_cast<unsigned char>(n[i - 1]))) --i;
    if (i < n.size() && n.size() - i < 9) mayor = std::max(mayor, std::atol(n.c_str() + i));
  }
  const std::string texto = f.Unir();
  for (long n = mayor + 1;; ++n) {
    const std::string nombre = PrefijoClase(clase) + std::to_string(n);
    if (!Aparece(texto, nombre) && !Aparece(texto, ManejadorDe(nombre, clase))) return nombre;
  }
}

std::string ManejadorNuevo(const Fuente &f, const std::string &nombre, Clase clase) {
  std::string cuerpo;
  for (const char *c = Datos(clase).manejador; *c != '\0'; ++c)
    cuerpo += *c == '@' ? nombre : *c == '\n' ? f.fin : std::string(1, *c);
  return "void " + ManejadorDe(nombre, clase) + "() " + cuerpo + f.fin;
}

Lineas LineasNuevas(const Fuente &f, const std::string &nombre, const Valores &v) {
  const DatosClase &d = Datos(v.clase);
  const std::string clase = d.nombre;
  const std::string fun = ManejadorDe(nombre, v.clase);
  std::string args;
  for (int i = 0; i < static_cast<int>(v.numeros.size()) + (v.conTexto ? 1 : 0); ++i) {
    if (i > 0) args += ',';
    args += i == v.argTexto ? "(char*)\"" + EscribirTexto(v.texto) + "\""
                            : std::to_string(v.numeros[NumeroDe(v, i)]);
  }
  Lineas l;
  l.puntero = clase + " *" + nombre + " = nullptr;" + f.fin;
  l.sentencia =
      Sangria(f.Ultimo(Papel::Sentencia)) + nombre + " = new " + clase + "(" + args + ");" + f.fin;
  l.manejador = d.pulsador && v.texto == kSalir ? "void " + fun + "() " + kCuerpoSalir + f.fin
                                                : ManejadorNuevo(f, nombre, v.clase);
  l.prueba = Sangria(f.Ultimo(Papel::Prueba)) + "if (" + nombre + "->get(mouse_x, mouse_y)" +
             (d.giro ? " != 0" : "") + ") " + fun + "();" + f.fin;
  l.tecla = d.campo ? Sangria(f.Ultimo(Papel::Tecla)) + "if (EscribirCampo(" + nombre +
                          ", keysym)) return;" + f.fin
                    : "";
  // A push button is drawn raised, as the clock draws its EXIT.
  l.dibujo = Sangria(f.Ultimo(Papel::Dibujo)) + nombre + "->Dibujar(" +
             (d.pulsador ? "false" : "") + ");" + f.fin;
  return l;
}

std::string LineaEntrada(const Fuente &f, const std::string &nombre, const std::string &texto) {
  return Sangria(f.Ultimo(Papel::Sentencia)) + nombre + "->Append((char*)\"" +
         EscribirTexto(texto) + "\");" + f.fin;
}

namespace {

// A widget of class W from the values, by the constructor their numbers
// and text fit: the class's forms (clases.h) allow no other.
template <class W>
Control Hecho(const Valores &v) {
  const std::vector<int> &n = v.numeros;
  const char *t = v.texto.c_str();
  if constexpr (std::is_constructible_v<W, int, int, int, int, int, int, int>)
    if (n.size() == 7) return W(n[0], n[1], n[2], n[3], n[4], n[5], n[6]);
  if constexpr (std::is_constructible_v<W, int, int, int, int, const char *>)
    if (n.size() == 4) return W(n[0], n[1], n[2], n[3], t);
  if constexpr (std::is_constructible_v<W, int, int, int, int>)
    if (n.size() == 4) return W(n[0], n[1], n[2], n[3]);
  if constexpr (std::is_constructible_v<W, int, int, const char *>)
    return W(n[0], n[1], t);
  else
    return W(n[0], n[1]);
}

// Per class, at its place, the builder of its alternative of Control.
template <size_t... I>
constexpr std::array<Control (*)(const Valores &), sizeof...(I)> Constructores(
    std::index_sequence<I...>) {
  return {&Hecho<std::variant_alternative_t<I, Control>>...};
}
constexpr auto kConstructores = Constructores(std::make_index_sequence<NUM_CLASES>());

}  // namespace

Control Construir(const Valores &v, const std::vector<std::string> *entradas) {
  Control c = kConstructores[static_cast<size_t>(v.clase)](v);
  if (entradas == nullptr) return c;
  for (const std::string &e : *entradas) {
    if (auto *s = std::get_if<SpinBoxS>(&c)) s->Append(e.c_str());
    if (auto *d = std::get_if<SpinBoxD>(&c)) d->Append(e.c_str());
  }
  return c;
}

// A class's width and height are its third and fourth numbers, where its
// call has them (clases.h): a check box or a label has none.
bool TieneTamano(const Valores &v) { return v.numeros.size() >= 4; }

namespace {

int Entero(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// One axis of a resize: the side `lado` of [desde, hasta) taken to `borde`,
// within [0, limite) and at least `minimo` long. A widget too near the far
// edge for its minimum keeps the minimum, as it may lie partly outside.
// Summed wide: a file's numbers may lie anywhere in an int.
void Lado(int lado, long long borde, long long minimo, long long limite, int &desde, int &hasta) {
  // The minimum is applied last and so wins over the window's edge. With hasta 100 and minimo 16,
  // a borde of 95 gives 84 and one of -5 gives 0; with hasta 10 the side goes to -6, outside the
  // window.
  if (lado < 0) desde = Entero(std::min(std::max(borde, 0LL), hasta - minimo));
  if (lado > 0) hasta = Entero(std::max(std::min(borde, limite), desde + minimo));
}

}  // namespace

Tamano TamanoDe(const Area &a) { return {objetos::resta(a.x2, a.x), objetos::resta(a.y2, a.y)}; }

Area Entera(const Area &a) {
  const Tamano t = TamanoDe(a);
  return {a.x, a.y, Entero(static_cast<long long>(a.x) + t.ancho),
          Entero(static_cast<long long>(a.y) + t.alto)};
}

Area Estirada(const Area &a, Asa asa, long long bordeX, long long bordeY, Tamano minimo,
              Tamano ventana) {
  Area r = a;
  // The axes are independent, and a 0 in the handle leaves both sides of its axis untouched.
  Lado(asa.lx, bordeX, minimo.ancho, ventana.ancho, r.x, r.x2);
  Lado(asa.ly, bordeY, minimo.alto, ventana.alto, r.y, r.y2);
  return r;
}

long long Piso(long long v, long long d) { return v >= 0 ? v / d : -((-v + d - 1) / d); }

int Acotar(long long v, long long tam, int limite) {
  return static_cast<int>(std::clamp<long long>(v, 0, std::max<long long>(0, limite - tam)));
}

Area AreaDe(Control &c) {
  auto medir = [](const char *texto) {
    int w = 0, h = 0;
    if (font == nullptr || TTF_SizeText(font, texto, &w, &h) != 0) return 0;
    return w;
  };
  // The edges wrap as the toolkit's own do, for a widget anywhere in an int.
  using objetos::suma;
  return std::visit(
      Visitas{[&](TextoS &w) {
                return Area{w.x, w.y, suma(w.x, std::max(24, medir(w.text))), suma(w.y, 24)};
              },
              [&](Chequeo &w) {
                return Area{w.x, w.y, suma(w.x2, 4 + medir(w.text)), w.y2};
              },
              [](auto &w) {
                return Area{w.x, w.y, w.x2, w.y2};
              }},
      c);
}

void Dibujar(Control &c) {
  std::visit(Visitas{[](Boton &b) { b.Dibujar(false); }, [](auto &w) { w.Dibujar(); }}, c);
}

std::string Rechazo(const Valores &v, size_t i, int n, Tamano ventana) {
  const std::string que = kNumeros[i];
  Valores nuevos = v;
  nuevos.numeros[i] = n;
  Control c = Construir(nuevos);
  const Area a = AreaDe(c);
  if ((que == "ancho" || que == "alto") && n < 1) return que + " debe ser 1 o más";
  if (que == "paso" && n < 1) return "el paso debe ser 1 o más";
  if ((que == "min" || que == "max") && nuevos.numeros[4] > nuevos.numeros[5])
    return "min debe ser como mucho max";
  if (a.x < 0 || a.y < 0 || a.x2 > ventana.ancho || a.y2 > ventana.alto)
    return "quedaría fuera de la ventana";
  return "";
}

bool EntradasEscritas(const std::string &escrito, std::vector<std::string> &entradas,
                      std::string &error) {
  entradas.clear();
  for (size_t i = 0; i <= escrito.size();) {
    size_t fin = escrito.find('|', i);
    if (fin == std::string::npos) fin = escrito.size();
    if (fin > i) entradas.push_back(escrito.substr(i, fin - i));
    i = fin + 1;
  }
  for (const std::string &e : entradas) {
    if (e.size() >= TEXT_SIZE) {
      error = "lista: una entrada de más de " + std::to_string(TEXT_SIZE - 1) + " caracteres";
      return false;
    }
  }
  if (entradas.size() > LIST_SIZE) {
    error = "lista: más de " + std::to_string(LIST_SIZE) + " entradas";
    return false;
  }
  return true;
}

int Tabulado(int seleccion, int n, bool atras) {
  if (n <= 0) return -1;
  if (seleccion < 0) return 0;
  return (seleccion + (atras ? n - 1 : 1)) % n;
}

}  // namespace disenador
