// The widgets at a glance: the panel's list of every widget, in the order
// they are drawn, its name, class and corner, a locked one marked, the
// selected ones lit; a press on a row selects it (with Shift, adds or takes
// it out), and the rows follow the selection Tab moves.
#include <algorithm>
#include <string>

#include "ventana.h"
#include "xgrafi.h"

namespace disenador {

namespace {

bool visible = false;
int primera = 0;           // the widget on the first row
constexpr int kFila = 16;  // a row's height, tighter than the properties'
constexpr SDL_Color kNaranja = {200, 90, 0, 0};

int FilasVisibles() { return std::max(1, (ed.salaAlto - kFila) / kFila); }

// The selected widget's row, or -1.
int Elegida() {
  const Widget *w = Seleccionado();
  return w == nullptr ? -1 : static_cast<int>(w - ed.widgets.data());
}

// The first row keeps the selected widget in sight, and no row is left
// empty while there are widgets above.
void Desplazar() {
  const int n = static_cast<int>(ed.widgets.size()), filas = FilasVisibles();
  if (const int elegida = Elegida(); elegida >= 0) {
    if (elegida < primera) primera = elegida;
    if (elegida >= primera + filas) primera = elegida - filas + 1;
  }
  primera = std::clamp(primera, 0, std::max(0, n - filas));
}

std::string Fila(const Widget &w) {
  return (Bloqueado(w) ? "* " : "") + w.Nombre() + " " + w.llamada.clase + " " +
         std::to_string(w.valores.numeros[0]) + "," + std::to_string(w.valores.numeros[1]);
}

}  // namespace

bool ListaVisible() { return visible; }

void AlternarLista() {
  visible = !visible;
  Decir(visible ? "lista de los widgets (F3 vuelve a las propiedades)" : "propiedades");
}

void PintarLista() {
  Desplazar();
  const int n = static_cast<int>(ed.widgets.size());
  setcolor(0, 0, 0);
  PrintTexto(
      PanelX(), kLienzoY,
      ("widgets: " + std::to_string(n) + (n > FilasVisibles() ? " (Tab recorre)" : "")).c_str(),
      font1);
  for (int i = primera; i < std::min(n, primera + FilasVisibles()); ++i) {
    const int y = kLienzoY + (i - primera + 1) * kFila;
    const Widget &w = ed.widgets[static_cast<size_t>(i)];
    if (EnSeleccion(i)) {
      setcolor(255, 255, 255);
      bar(PanelX() - 2, y - 1, AnchoDisenador() - 4, y + kFila - 2);
    }
    PrintTexto(PanelX(), y, ParaDibujar(Fila(w)).c_str(), font1,
               Bloqueado(w) ? kNaranja : SDL_Color{0, 0, 0, 0});
  }
}

bool PulsarLista(int y) {
  const int fila = (y - kLienzoY) / kFila - 1;
  const int i = primera + fila;
  if (fila < 0 || fila >= FilasVisibles() || i >= static_cast<int>(ed.widgets.size())) return true;
  // Shift adds a row's widget to the selection or takes it out, as on the canvas.
  if (SDL_GetModState() & KMOD_SHIFT)
    Alternar(i);
  else
    Seleccionar(i);
  return true;
}

}  // namespace disenador
