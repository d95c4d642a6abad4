// The palette of widget classes and the property panel of the selected
// widget: each argument of its call, typed and applied with Enter.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "texto.h"
#include "ventana.h"
#include "xgrafi.h"

namespace disenador {

namespace {

CBoton *paleta[NUM_CLASES];
constexpr SDL_Color kRojo = {190, 0, 0, 0};

// The open field: which argument, and what has been typed into it. With no
// widget selected the panel is the window's: its size and its colour.
int campo = -1;
bool deVentana = false;
std::string escrito;
// A new widget's text is its class's name, there to be typed over: the
// first key replaces it.
bool reemplazar = false;
// The order is fixed by the code below: rows 0 and 1 are the size, rows 2 to 4 map to color[0] to
// color[2], and row 5 is the title.
const char *const kVentana[] = {"ancho", "alto", "rojo", "verde", "azul", "título"};
constexpr int kFilasVentana = 6, kFilaTitulo = 5;

std::string ValorVentana(int fila) {
  const DatosVentana &v = ed.ventana;
  if (fila == kFilaTitulo) return v.textoTitulo;
  return std::to_string(fila == 0 ? v.ancho : fila == 1 ? v.alto : v.color[fila - 2]);
}

void AplicarVentana() {
  if (campo == kFilaTitulo) {
    if (ed.ventana.ventana < 0) {
      Decir("la fuente no tiene la llamada Abrir(ANCHO, ALTO, {R, G, B, 0}, ...)");
      return;
    }
    if (escrito != ed.ventana.textoTitulo) Aplicar(PonerTitulo(ed.fuente, ed.ventana, escrito));
    CerrarPanel();
    return;
  }
  char *fin = nullptr;
  errno = 0;
  const long n = std::strtol(escrito.c_str(), &fin, 10);
  if (escrito.empty() || *fin != '\0' || errno == ERANGE) {
    Decir("no es un número: " + escrito);
    return;
  }
  const long maximo = campo == 0 ? kVentanaMaxAncho : campo == 1 ? kVentanaMaxAlto : 255;
  const long minimo = campo <= 1 ? kVentanaMin : 0;
  if (n < minimo || n > maximo) {
    Decir(std::string(kVentana[campo]) + " " + escrito + ": entre " + std::to_string(minimo) +
          " y " + std::to_string(maximo));
    return;
  }
  if (ed.ventana.ventana < 0) {
    Decir("la fuente no tiene la llamada Abrir(ANCHO, ALTO, {R, G, B, 0}, ...)");
    return;
  }
  DatosVentana v = ed.ventana;
  int *valor = campo == 0 ? &v.ancho : campo == 1 ? &v.alto : &v.color[campo - 2];
  *valor = static_cast<int>(n);
  Aplicar(CambiarVentana(ed.fuente, ed.ventana, v.ancho, v.alto, v.color));
  CerrarPanel();
}

bool ConEntradas(const Widget &w) { return Datos(w.valores.clase).lista; }
// A row an argument, then a list spin box's entries, then the name.
int Filas(const Widget &w) {
  return static_cast<int>(w.llamada.args.size()) + (ConEntradas(w) ? 1 : 0) + 1;
}
bool EsEntradas(const Widget &w, int fila) {
  return ConEntradas(w) && fila == static_cast<int>(w.llamada.args.size());
}
bool EsNombre(const Widget &w, int fila) { return fila == Filas(w) - 1; }
// A name's field holds a little more than any name a window needs.
constexpr size_t kNombreMax = 64;

// The entries as typed: separated by |.
std::string Unidas(const Widget &w) {
  std::string s;
  for (const std::string &e : w.entradas) s += (s.empty() ? "" : "|") + e;
  return s;
}

const char *const kFilaNombre = "nombre";
const char *const kFilaLista = "lista";
const char *const kFilaTexto = "texto";

std::string Etiqueta(const Widget &w, int arg) {
  if (EsNombre(w, arg)) return kFilaNombre;
  if (EsEntradas(w, arg)) return kFilaLista;
  if (arg == w.valores.argTexto) return kFilaTexto;
  return kNumeros[NumeroDe(w.valores, arg)];
}

int Numero(const Widget &w, int arg) { return w.valores.numeros[NumeroDe(w.valores, arg)]; }

std::string Valor(const Widget &w, int arg) {
  if (EsNombre(w, arg)) return w.Nombre();
  if (EsEntradas(w, arg)) return Unidas(w);
  return arg == w.valores.argTexto ? w.valores.texto : std::to_string(Numero(w, arg));
}

// The argument of that label in the widget's call, or -1.
int ArgDe(const Widget &w, const std::string &etiqueta) {
  for (int i = 0; i < Filas(w); ++i)
    if (Etiqueta(w, i) == etiqueta) return i;
  return -1;
}

// The panel's rows for the selection, by their labels: the first widget's
// arguments that every selected widget has. For one widget, its arguments.
std::vector<std::string> FilasDe(const std::vector<Widget> &ws) {
  std::vector<std::string> filas;
  for (int i = 0; i < Filas(ws[0]); ++i) {
    const std::string e = Etiqueta(ws[0], i);
    // A name is one widget's own.
    if (e == kFilaNombre && ws.size() > 1) continue;
    if (std::all_of(ws.begin(), ws.end(), [&](const Widget &w) { return ArgDe(w, e) >= 0; }))
      filas.push_back(e);
  }
  return filas;
}

// The value the selected widgets share in the row, or none where they differ.
std::optional<std::string> Compartido(const std::vector<Widget> &ws, const std::string &etiqueta) {
  const std::string v = Valor(ws[0], ArgDe(ws[0], etiqueta));
  for (const Widget &w : ws)
    if (Valor(w, ArgDe(w, etiqueta)) != v) return std::nullopt;
  return v;
}

// The command that sets the widget's argument to what was typed; none,
// with the reason said, when the value is refused. Of several widgets, a
// reason names the widget.
std::optional<Orden> Edicion(const Widget &w, int arg, bool varios) {
  if (EsNombre(w, arg)) {
    // A refused name leaves the field open with what was typed, to be mended.
    if (const std::string rechazo = RechazoNombre(ed.fuente, w, escrito); !rechazo.empty()) {
      Decir(rechazo);
      return std::nullopt;
    }
    return escrito == w.Nombre() ? Orden{} : Renombrar(ed.fuente, w, escrito);
  }
  if (EsEntradas(w, arg)) {
    std::vector<std::string> entradas;
    std::string error;
    if (!EntradasEscritas(escrito, entradas, error)) {
      Decir(error);
      return std::nullopt;
    }
    return entradas == w.entradas ? Orden{} : PonerEntradas(ed.fuente, w, entradas);
  }
  if (arg == w.valores.argTexto) return PonerTexto(ed.fuente, w, escrito);
  char *fin = nullptr;
  errno = 0;
  const long n = std::strtol(escrito.c_str(), &fin, 10);
  if (escrito.empty() || *fin != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) {
    Decir("no es un número: " + escrito);
    return std::nullopt;
  }
  const std::string rechazo = Rechazo(w.valores, NumeroDe(w.valores, arg), static_cast<int>(n),
                                      {ed.ventana.ancho, ed.ventana.alto});
  if (!rechazo.empty()) {
    Decir((varios ? w.Nombre() + ": " : "") + Etiqueta(w, arg) + " " + escrito + ": " + rechazo);
    return std::nullopt;
  }
  return PonerNumero(w, static_cast<size_t>(arg), static_cast<int>(n));
}

// What was typed set in every selected widget, one step of the history;
// of several, the locked ones are left out and named.
void AplicarCampo(const std::vector<Widget> &ws) {
  const std::string etiqueta = FilasDe(ws)[static_cast<size_t>(campo)];
  std::vector<Orden> ordenes;
  std::vector<Widget> cambiados;
  for (const Widget &w : ws) {
    if (ws.size() > 1 && Bloqueado(w)) continue;
    std::optional<Orden> o = Edicion(w, ArgDe(w, etiqueta), ws.size() > 1);
    if (!o) return;
    ordenes.push_back(std::move(*o));
    cambiados.push_back(w);
  }
  const std::string quietos = ws.size() > 1 ? Quietos() : "";
  if (ordenes.size() == 1)
    Aplicar(std::move(ordenes[0]));
  else if (!ordenes.empty())
    Aplicar(Juntas(Nombrar("cambiar", cambiados), ordenes));
  CerrarPanel();
  if (!quietos.empty()) Decir(quietos);
}

}  // namespace

void CrearPaleta() {
  for (int i = 0; i < NUM_CLASES; ++i)
    paleta[i] = new CBoton(kPaletaX, kLienzoY + i * kPaletaPaso, 100, 24, kClases[i].nombre);
}

void PintarPaleta() {
  for (int i = 0; i < NUM_CLASES; ++i) {
    paleta[i]->SetValue(ed.elegida == kClases[i].clase);
    paleta[i]->Dibujar();
  }
}

// A press on the palette chooses its class, or lets it go again.
bool PulsarPaleta(int x, int y) {
  if (x >= kLienzoX) return false;
  for (int i = 0; i < NUM_CLASES; ++i)
    if (paleta[i]->get(x, y))
      ed.elegida = ed.elegida == kClases[i].clase ? std::nullopt : std::optional(kClases[i].clase);
  return true;
}

void PintarPanel() {
  setcolor(0, 0, 0);
  if (ed.prueba) {
    PrintTexto(PanelX(), kLienzoY, "prueba (F5 vuelve)", font1);
    return;
  }
  if (ListaVisible()) return PintarLista();
  if (ed.seleccion.empty()) {
    PrintTexto(PanelX(), kLienzoY, "ventana", font1);
    for (int i = 0; i < kFilasVentana; ++i) {
      const int y = kLienzoY + (i + 1) * kPanelPaso;
      if (i == campo) {
        setcolor(255, 255, 255);
        bar(PanelX() + 44, y - 1, AnchoDisenador() - 4, y + kPanelPaso - 3);
        setcolor(0, 0, 0);
      }
      PrintTexto(PanelX(), y, ParaDibujar(kVentana[i]).c_str(), font1);
      PrintTexto(PanelX() + 46, y, (i == campo ? escrito + "_" : ValorVentana(i)).c_str(), font1);
    }
    return;
  }
  const std::vector<Widget> ws = Elegidos();
  const Widget *w = Seleccionado();
  PrintTexto(
      PanelX(), kLienzoY,
      (w ? w->Nombre() + " (" + w->llamada.clase + ")" : std::to_string(ws.size()) + " widgets")
          .c_str(),
      font1);
  const std::vector<std::string> filas = FilasDe(ws);
  for (int i = 0; i < static_cast<int>(filas.size()); ++i) {
    const int y = kLienzoY + (i + 1) * kPanelPaso;
    const std::optional<std::string> compartido = Compartido(ws, filas[static_cast<size_t>(i)]);
    // Where the widgets differ the row says so, and a value typed there sets them all.
    const std::string valor = i == campo ? escrito + "_" : compartido ? *compartido : "(varios)";
    if (i == campo) {
      setcolor(255, 255, 255);
      bar(PanelX() + 44, y - 1, AnchoDisenador() - 4, y + kPanelPaso - 3);
      if (reemplazar) {
        // Marked as a selection is: what the first key replaces.
        int ancho = 0, alto = 0;
        TTF_SizeText(font1, escrito.c_str(), &ancho, &alto);
        setcolor(160, 200, 255);
        bar(PanelX() + 45, y, PanelX() + 46 + ancho, y + kPanelPaso - 4);
      }
      setcolor(0, 0, 0);
    }
    PrintTexto(PanelX(), y, filas[static_cast<size_t>(i)].c_str(), font1);
    PrintTexto(PanelX() + 46, y, valor.c_str(), font1);
  }
  if (w && w->utf8) {
    // The text is drawn above as the built window will draw it.
    PrintTexto(PanelX(), kLienzoY + (Filas(*w) + 1) * kPanelPaso, "UTF-8: Ctrl+E a Latin-1", font1,
               kRojo);
  }
}

// A press on an argument's row opens its field.
bool PulsarPanel(int x, int y) {
  if (x < PanelX() - 4) return false;
  reemplazar = false;
  if (ed.prueba) return true;
  if (ListaVisible()) return PulsarLista(y);
  const int fila = (y - kLienzoY) / kPanelPaso - 1;
  if (ed.seleccion.empty()) {
    if (fila >= 0 && fila < kFilasVentana) {
      campo = fila;
      deVentana = true;
      escrito = ValorVentana(fila);
    } else {
      CerrarPanel();
    }
    return true;
  }
  const std::vector<Widget> ws = Elegidos();
  const std::vector<std::string> filas = FilasDe(ws);
  if (fila >= 0 && fila < static_cast<int>(filas.size())) {
    campo = fila;
    deVentana = false;
    escrito = Compartido(ws, filas[static_cast<size_t>(fila)]).value_or("");
  } else {
    CerrarPanel();
  }
  return true;
}

bool TeclaPanel(const SDL_keysym &k) {
  if (campo < 0 || ed.seleccion.empty() != deVentana) {
    CerrarPanel();
    return false;
  }
  const bool nuevo = std::exchange(reemplazar, false);
  if (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) {
    if (deVentana)
      AplicarVentana();
    else
      AplicarCampo(Elegidos());
  } else if (k.sym == SDLK_ESCAPE) {
    CerrarPanel();
  } else if (k.sym == SDLK_BACKSPACE) {
    if (nuevo) escrito.clear();
    if (!escrito.empty()) escrito.pop_back();
  } else if (k.mod & (KMOD_CTRL | KMOD_ALT)) {
    reemplazar = nuevo;
    return false;
  } else if (Imprimible(k.unicode)) {
    if (nuevo) escrito.clear();
    // A text holds 19 Latin-1 characters, a number a few more digits.
    const std::string etiqueta = deVentana ? "" : FilasDe(Elegidos())[static_cast<size_t>(campo)];
    const size_t largo = deVentana                 ? (campo == kFilaTitulo ? kTituloMax + 1 : 12u)
                         : etiqueta == kFilaNombre ? kNombreMax
                         : etiqueta == kFilaLista  ? LIST_SIZE * TEXT_SIZE
                         : etiqueta == kFilaTexto  ? TEXT_SIZE
                                                   : 12u;
    if (escrito.size() + 1 < largo) escrito += static_cast<char>(k.unicode);
  } else {
    reemplazar = nuevo;
    return false;
  }
  return true;
}

void AbrirTexto(bool nuevo) {
  if (ed.seleccion.empty()) return;
  const std::vector<Widget> ws = Elegidos();
  const std::vector<std::string> filas = FilasDe(ws);
  const auto fila = std::find(filas.begin(), filas.end(), kFilaTexto);
  if (fila == filas.end()) return;
  campo = static_cast<int>(fila - filas.begin());
  deVentana = false;
  escrito = Compartido(ws, kFilaTexto).value_or("");
  reemplazar = nuevo;
}

void AbrirNombre() {
  Widget *w = Seleccionado();
  if (w == nullptr) return Pedir("renombrar");
  campo = Filas(*w) - 1;
  deVentana = false;
  escrito = w->Nombre();
  reemplazar = false;
}

void CerrarPanel() {
  campo = -1;
  deVentana = false;
  escrito.clear();
  reemplazar = false;
}

}  // namespace disenador
