// The palette of widget classes and the property panel of the selected
// widget: each argument of its call, typed and applied with Enter.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "editor.h"
#include "xgrafi.h"

namespace {

CBoton *paleta[NUM_CLASES];

// The open field: which argument, and what has been typed into it.
int campo = -1;
std::string escrito;

// What an argument is, by its place among the numbers.
const char *const kNumeros[] = {"x", "y", "ancho", "alto", "min", "max", "paso"};

std::string Etiqueta(const Widget &w, int arg) {
  if (arg == w.valores.argTexto) return "texto";
  const int n = arg - (w.valores.argTexto >= 0 && arg > w.valores.argTexto ? 1 : 0);
  return kNumeros[n];
}

int Numero(const Widget &w, int arg) {
  return w.valores.numeros[static_cast<size_t>(
      arg - (w.valores.argTexto >= 0 && arg > w.valores.argTexto ? 1 : 0))];
}

std::string Valor(const Widget &w, int arg) {
  return arg == w.valores.argTexto ? w.valores.texto : std::to_string(Numero(w, arg));
}

// Why a number does not fit argument `arg`, or "".
std::string Rechazo(const Widget &w, int arg, int n) {
  const std::string que = Etiqueta(w, arg);
  Valores v = w.valores;
  const size_t i = static_cast<size_t>(arg - (v.argTexto >= 0 && arg > v.argTexto ? 1 : 0));
  v.numeros[i] = n;
  Control c = Construir(v);
  const Area a = AreaDe(c);
  if ((que == "ancho" || que == "alto") && n < 1) return que + " debe ser 1 o más";
  if (que == "paso" && n < 1) return "el paso debe ser 1 o más";
  if ((que == "min" || que == "max") && v.numeros[4] > v.numeros[5])
    return "min debe ser como mucho max";
  if (a.x < 0 || a.y < 0 || a.x2 > VENTANA_ANCHO || a.y2 > VENTANA_ALTO)
    return "quedaría fuera de la ventana";
  return "";
}

void Aplicar(const Widget &w) {
  if (campo == w.valores.argTexto) {
    ::Aplicar(PonerTexto(w, escrito));
    CerrarPanel();
    return;
  }
  char *fin = nullptr;
  errno = 0;
  const long n = std::strtol(escrito.c_str(), &fin, 10);
  if (escrito.empty() || *fin != '\0' || errno == ERANGE || n < INT_MIN || n > INT_MAX) {
    Decir("no es un número: " + escrito);
    return;
  }
  const std::string rechazo = Rechazo(w, campo, static_cast<int>(n));
  if (!rechazo.empty()) {
    Decir(Etiqueta(w, campo) + " " + escrito + ": " + rechazo);
    return;
  }
  ::Aplicar(PonerNumero(w, static_cast<size_t>(campo), static_cast<int>(n)));
  CerrarPanel();
}

}  // namespace

void CrearPaleta() {
  for (int i = 0; i < NUM_CLASES; ++i)
    paleta[i] = new CBoton(kPaletaX, kLienzoY + i * kPaletaPaso, 100, 24, NombreClase(i));
}

void PintarPaleta() {
  for (int i = 0; i < NUM_CLASES; ++i) {
    paleta[i]->SetValue(i == ed.elegida);
    paleta[i]->Dibujar();
  }
}

// A press on the palette chooses its class, or lets it go again.
bool PulsarPaleta(int x, int y) {
  if (x >= kLienzoX) return false;
  for (int i = 0; i < NUM_CLASES; ++i)
    if (paleta[i]->get(x, y)) ed.elegida = ed.elegida == i ? -1 : i;
  return true;
}

void PintarPanel() {
  setcolor(0, 0, 0);
  Widget *w = Seleccionado();
  if (w == nullptr || ed.prueba) {
    PrintTexto(kPanelX, kLienzoY,
               ed.prueba ? "prueba (F5 vuelve)"
                         : ("ventana " + std::to_string(VENTANA_ANCHO) + " x " +
                            std::to_string(VENTANA_ALTO))
                               .c_str(),
               font1);
    return;
  }
  PrintTexto(kPanelX, kLienzoY, (w->Nombre() + " (" + w->llamada.clase + ")").c_str(), font1);
  for (int i = 0; i < static_cast<int>(w->llamada.args.size()); ++i) {
    const int y = kLienzoY + (i + 1) * kPanelPaso;
    const std::string valor = i == campo ? escrito + "_" : Valor(*w, i);
    if (i == campo) {
      setcolor(255, 255, 255);
      bar(kPanelX + 44, y - 1, kAncho - 4, y + kPanelPaso - 3);
      setcolor(0, 0, 0);
    }
    PrintTexto(kPanelX, y, Etiqueta(*w, i).c_str(), font1);
    PrintTexto(kPanelX + 46, y, valor.c_str(), font1);
  }
}

// A press on an argument's row opens its field.
bool PulsarPanel(int x, int y) {
  if (x < kPanelX - 4) return false;
  Widget *w = Seleccionado();
  if (w == nullptr || ed.prueba) return true;
  const int fila = (y - kLienzoY) / kPanelPaso - 1;
  if (fila >= 0 && fila < static_cast<int>(w->llamada.args.size())) {
    campo = fila;
    escrito = Valor(*w, fila);
  } else {
    CerrarPanel();
  }
  return true;
}

bool TeclaPanel(const SDL_keysym &k) {
  Widget *w = Seleccionado();
  if (campo < 0 || w == nullptr) {
    campo = -1;
    return false;
  }
  if (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) {
    Aplicar(*w);
  } else if (k.sym == SDLK_ESCAPE) {
    CerrarPanel();
  } else if (k.sym == SDLK_BACKSPACE) {
    if (!escrito.empty()) escrito.pop_back();
  } else if (k.mod & (KMOD_CTRL | KMOD_ALT)) {
    return false;
  } else if ((k.unicode >= 32 && k.unicode < 127) || (k.unicode >= 160 && k.unicode <= 255)) {
    // A text holds 19 Latin-1 characters, a number a few more digits.
    if (escrito.size() + 1 < (campo == w->valores.argTexto ? TEXT_SIZE : 12u))
      escrito += static_cast<char>(k.unicode);
  } else {
    return false;
  }
  return true;
}

void AbrirTexto() {
  Widget *w = Seleccionado();
  if (w == nullptr || !w->valores.conTexto) return;
  campo = w->valores.argTexto;
  escrito = w->valores.texto;
}

void CerrarPanel() {
  campo = -1;
  escrito.clear();
}

bool PanelAbierto() { return campo >= 0; }
