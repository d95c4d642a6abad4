// The canvas: the window as it will look, the selection with its handles,
// and the mouse on it (placing, dragging, resizing), plus test mode, where
// the widgets are live as in the running window.
#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "texto.h"
#include "ventana.h"
#include "xgrafi.h"

namespace disenador {

namespace {

SDL_Surface *lienzo = nullptr;
enum class Gesto { Nada, Arrastrar, Redimensionar, Banda } gesto = Gesto::Nada;
long long agarreX = 0, agarreY = 0;  // the pointer's place from the corner or sides it drags
int tomado = -1;                     // the widget a drag holds; the selection goes with it
bool sumar = false;                  // a band drawn with Shift adds to the selection
bool suelto = false;    // pressed on one of several selected: if no drag follows, it alone is taken
Area banda{};           // the rubber band: where it was pressed, where it is now
Asa agarrada = {0, 0};  // the handle a resize drags
// The selected widget's handles: the corners first, then the sides' middles.
constexpr Asa kAsas[] = {{1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
constexpr int kAsa = 7;  // a handle's side

// Test mode's own widgets, copies that the edit never sees.
std::vector<Control> vivos;
int pulsado = -1;  // the push button held down
int foco = -1;     // the text field that takes typing

bool Dentro(const Area &a, int x, int y) { return a.x <= x && x < a.x2 && a.y <= y && y < a.y2; }

// The smallest size that holds the widget's text.
Tamano Minimo(const Widget &w) {
  Tamano t = {16, 16};
  if (!w.valores.conTexto || font == nullptr) return t;
  int tw = 0, th = 0;
  if (TTF_SizeText(font, w.valores.texto.c_str(), &tw, &th) == 0) {
    t.ancho = std::max(t.ancho, tw + 8);
    t.alto = std::max(t.alto, th + 2);
  }
  return t;
}

// The area as the canvas draws it: a widget's numbers may lie anywhere in
// an int, its frame and handles a little outside the largest canvas.
Area Cerca(const Area &area) {
  const Area a = Entera(area);
  auto c = [](int v) { return std::clamp(v, -(1 << 16), 1 << 16); };
  return {c(a.x), c(a.y), c(a.x2), c(a.y2)};
}

// A spin box over no entries draws nothing; its outline shows where it is.
void Contorno(const Control &c) {
  const Area *a = nullptr;
  Area r{};
  if (const auto *s = std::get_if<SpinBoxS>(&c); s && s->items[s->value] == nullptr) {
    r = {s->x, s->y, s->x2, s->y2};
    a = &r;
  } else if (const auto *d = std::get_if<SpinBoxD>(&c); d && d->items[d->value][0] == '\0') {
    r = {d->x, d->y, d->x2, d->y2};
    a = &r;
  }
  if (a == nullptr) return;
  const Area b = Cerca(*a);
  setcolor(90, 90, 90);
  for (int x = b.x; x < b.x2; x += 4) {
    plot(x, b.y);
    plot(x, b.y2 - 1);
  }
  for (int y = b.y; y < b.y2; y += 4) {
    plot(b.x, y);
    plot(b.x2 - 1, y);
  }
}

// A locked widget's outline: orange dashes just outside it, unlike the
// selection's frame and an empty spin box's grey dots.
void Candado(const Control &c) {
  Control copia = c;
  const Area b = Cerca(AreaDe(copia));
  setcolor(255, 128, 0);
  for (int x = b.x - 1; x <= b.x2; ++x) {
    if ((x - b.x) % 6 >= 4) continue;
    plot(x, b.y - 1);
    plot(x, b.y2);
  }
  for (int y = b.y - 1; y <= b.y2; ++y) {
    if ((y - b.y) % 6 >= 4) continue;
    plot(b.x - 1, y);
    plot(b.x2, y);
  }
}

// Where a handle lies along one axis of [desde, hasta): over the side it
// moves, or over the middle.
void Tramo(int lado, int desde, int hasta, int &a, int &b) {
  a = lado < 0 ? desde - kAsa / 2 : lado > 0 ? hasta - 1 - kAsa / 2 : (desde + hasta - kAsa) / 2;
  b = a + kAsa;
}

// The square a handle takes on the canvas, both to draw and to take it.
Area Cuadro(const Area &area, Asa asa) {
  const Area a = Cerca(area);
  Area c{};
  Tramo(asa.lx, a.x, a.x2, c.x, c.x2);
  Tramo(asa.ly, a.y, a.y2, c.y, c.y2);
  return c;
}

// The selected widget's area, for a class with a size.
bool AreaConTamano(Area &a) {
  Widget *w = Seleccionado();
  if (w == nullptr || !TieneTamano(w->valores) || Bloqueado(*w)) return false;
  a = Entera(AreaDe(ed.controles[static_cast<size_t>(ed.seleccion[0])]));
  return true;
}

// The band's corners in order: left, top, right, bottom.
Area BandaDerecha() {
  return {std::min(banda.x, banda.x2), std::min(banda.y, banda.y2), std::max(banda.x, banda.x2),
          std::max(banda.y, banda.y2)};
}

// The selected widget's handle under the pointer, or null.
const Asa *EnAsa(int x, int y) {
  Area a{};
  if (!AreaConTamano(a)) return nullptr;
  for (const Asa &asa : kAsas)
    if (Dentro(Cuadro(a, asa), x, y)) return &asa;
  return nullptr;
}

}  // namespace

long long Ajustar(long long v) { return ed.rejilla ? (v + kRejilla / 2) / kRejilla * kRejilla : v; }

void PintarLienzo() {
  if (lienzo != nullptr && (lienzo->w != ed.ventana.ancho || lienzo->h != ed.ventana.alto)) {
    SDL_FreeSurface(lienzo);
    lienzo = nullptr;
  }
  if (lienzo == nullptr)
    lienzo = SDL_CreateRGBSurface(
        SDL_SWSURFACE, ed.ventana.ancho, ed.ventana.alto, screen->format->BitsPerPixel,
        screen->format->Rmask, screen->format->Gmask, screen->format->Bmask, screen->format->Amask);
  if (lienzo == nullptr) return;
  // The widgets draw on `screen`, which names the canvas meanwhile.
  SDL_Surface *pantalla = screen;
  screen = lienzo;
  SDL_FillRect(
      lienzo, nullptr,
      SDL_MapRGB(lienzo->format, static_cast<Uint8>(ed.ventana.color[0]),
                 static_cast<Uint8>(ed.ventana.color[1]), static_cast<Uint8>(ed.ventana.color[2])));
  if (ed.prueba) {
    for (size_t i = 0; i < vivos.size(); ++i) {
      if (auto *b = std::get_if<Boton>(&vivos[i]))
        b->Dibujar(static_cast<int>(i) == pulsado);
      else
        Dibujar(vivos[i]);
    }
  } else {
    for (size_t i = 0; i < ed.controles.size(); ++i) {
      Dibujar(ed.controles[i]);
      Contorno(ed.controles[i]);
      if (Bloqueado(ed.widgets[i])) Candado(ed.controles[i]);
    }
    if (ed.rejilla) {
      setcolor(0, 90, 20);
      for (int y = 0; y < ed.ventana.alto; y += kRejilla)
        for (int x = 0; x < ed.ventana.ancho; x += kRejilla) plot(x, y);
    }
  }
  screen = pantalla;
  // A window larger than the room SDL gave shows its top left part.
  SDL_Rect parte = {0, 0, static_cast<Uint16>(ed.salaAncho), static_cast<Uint16>(ed.salaAlto)};
  SDL_Rect donde = {kLienzoX, kLienzoY, 0, 0};
  SDL_BlitSurface(lienzo, &parte, screen, &donde);
  if (ed.prueba) return;
  if (gesto == Gesto::Banda) {
    const Area b = BandaDerecha();
    setcolor(0, 0, 255);
    box(kLienzoX + b.x, kLienzoY + b.y, kLienzoX + b.x2, kLienzoY + b.y2);
  }
  setcolor(255, 0, 255);
  for (int i : ed.seleccion) {
    const Area a = Cerca(AreaDe(ed.controles[static_cast<size_t>(i)]));
    box(kLienzoX + a.x - 2, kLienzoY + a.y - 2, kLienzoX + a.x2 + 2, kLienzoY + a.y2 + 2);
  }
  // The handles are one widget's.
  Area t{};
  if (!AreaConTamano(t)) return;
  for (const Asa &asa : kAsas) {
    const Area c = Cuadro(t, asa);
    bar(kLienzoX + c.x, kLienzoY + c.y, kLienzoX + c.x2 - 1, kLienzoY + c.y2);
  }
}

// A press places the chosen class, takes the selected widget's handle, or
// takes the topmost widget under the pointer to drag it, with the rest of
// the selection when it is in it; with Shift it takes the widget in or out
// of the selection. On the canvas's background it starts a rubber band.
void PulsarLienzo(int x, int y) {
  const bool shift = (SDL_GetModState() & KMOD_SHIFT) != 0;
  ed.historia.Sellar();
  if (const std::optional<Clase> clase = std::exchange(ed.elegida, std::nullopt)) {
    Valores v = NuevosValores(*clase, static_cast<int>(Ajustar(x)), static_cast<int>(Ajustar(y)));
    Control c = Construir(v);
    const Tamano t = TamanoDe(AreaDe(c));
    v.numeros[0] = Acotar(v.numeros[0], t.ancho, ed.ventana.ancho);
    v.numeros[1] = Acotar(v.numeros[1], t.alto, ed.ventana.alto);
    const std::string nombre = NombreNuevo(ed.fuente, *clase);
    Aplicar(Colocar(ed.fuente, nombre, v));
    Seleccionar(static_cast<int>(ed.widgets.size()) - 1);
    ed.historia.Sellar();
    AbrirTexto(true);
    return;
  }
  if (const Asa *asa = shift ? nullptr : EnAsa(x, y)) {
    Area a{};
    AreaConTamano(a);
    gesto = Gesto::Redimensionar;
    agarrada = *asa;
    agarreX = (asa->lx < 0 ? a.x : a.x2) - x;
    agarreY = (asa->ly < 0 ? a.y : a.y2) - y;
    return;
  }
  for (int i = static_cast<int>(ed.controles.size()) - 1; i >= 0; --i) {
    Control &c = ed.controles[static_cast<size_t>(i)];
    if (Dentro(AreaDe(c), x, y)) {
      if (shift) return Alternar(i);
      suelto = EnSeleccion(i) && Seleccionado() == nullptr;
      if (!suelto) Seleccionar(i);
      // A locked widget stays where it is, and holds no drag.
      if (Bloqueado(ed.widgets[static_cast<size_t>(i)])) return;
      gesto = Gesto::Arrastrar;
      tomado = i;
      agarreX = static_cast<long long>(x) - ed.widgets[static_cast<size_t>(i)].valores.numeros[0];
      agarreY = static_cast<long long>(y) - ed.widgets[static_cast<size_t>(i)].valores.numeros[1];
      return;
    }
  }
  if (!shift) Seleccionar(-1);
  sumar = shift;
  gesto = Gesto::Banda;
  banda = {x, y, x, y};
}

// While the left button is held from a press on a widget, the pointer drags
// the selection or resizes the widget: one step of the history for the
// whole gesture; from a press on the background, it spans the band.
void MoverLienzo(const SDL_MouseMotionEvent &m) {
  if (!(m.state & SDL_BUTTON(SDL_BUTTON_LEFT))) gesto = Gesto::Nada;
  if (gesto == Gesto::Nada || ed.prueba) return;
  const int px = m.x - kLienzoX, py = m.y - kLienzoY;
  if (gesto == Gesto::Banda) {
    banda.x2 = px;
    banda.y2 = py;
    return;
  }
  if (gesto == Gesto::Arrastrar) {
    if (!EnSeleccion(tomado)) return;
    const Valores &v = ed.widgets[static_cast<size_t>(tomado)].valores;
    suelto = false;
    MoverSeleccion(Ajustar(px - agarreX) - v.numeros[0], Ajustar(py - agarreY) - v.numeros[1],
                   true);
    return;
  }
  Widget *w = Seleccionado();
  Area antes{};
  if (w == nullptr || !AreaConTamano(antes)) return;
  const Area despues = Estirada(antes, agarrada, Ajustar(px + agarreX), Ajustar(py + agarreY),
                                Minimo(*w), {ed.ventana.ancho, ed.ventana.alto});
  if (despues.x == antes.x && despues.y == antes.y && despues.x2 == antes.x2 &&
      despues.y2 == antes.y2)
    return;
  Aplicar(Redimensionar(*w, despues), true);
}

void SoltarLienzo() {
  // A band that spans nothing is a press on the background, which let the
  // selection go already.
  if (gesto == Gesto::Banda && (banda.x != banda.x2 || banda.y != banda.y2))
    SeleccionarEn(BandaDerecha(), sumar);
  if (gesto == Gesto::Arrastrar && std::exchange(suelto, false)) Seleccionar(tomado);
  gesto = Gesto::Nada;
  ed.historia.Sellar();
}

void EstirarSeleccion(int sx, int sy, int lineas) {
  std::vector<Orden> ordenes;
  std::vector<Widget> ws;
  for (const Widget &w : Movibles()) {
    if (!TieneTamano(w.valores)) continue;
    const Area a = Areas({w})[0];
    const long long x2 =
        a.x2 + static_cast<long long>(sx == 0 ? 0 : Avance(a.x2, sx, lineas, ed.rejilla));
    const long long y2 =
        a.y2 + static_cast<long long>(sy == 0 ? 0 : Avance(a.y2, sy, lineas, ed.rejilla));
    const Area despues = Estirada(a, {sx == 0 ? 0 : 1, sy == 0 ? 0 : 1}, x2, y2, Minimo(w),
                                  {ed.ventana.ancho, ed.ventana.alto});
    ordenes.push_back(Redimensionar(w, despues));
    ws.push_back(w);
  }
  if (ws.empty()) return Pedir("cambiar de tamaño: ningún widget seleccionado tiene tamaño");
  Aplicar(ws.size() == 1 ? ordenes[0] : Juntas(Nombrar("cambiar el tamaño de", ws), ordenes));
  if (const std::string q = Quietos(); !q.empty()) Decir(q);
}

void EmpezarPrueba() {
  vivos = ed.controles;
  pulsado = foco = -1;
}

void PulsarPrueba(int x, int y) {
  for (size_t i = 0; i < vivos.size(); ++i) {
    Control &c = vivos[i];
    const int n = static_cast<int>(i);
    if (auto *b = std::get_if<Boton>(&c); b && b->get(x, y)) pulsado = n;
    if (auto *b = std::get_if<CBoton>(&c); b && b->get(x, y)) b->SetValue(!b->GetValue());
    if (auto *q = std::get_if<Chequeo>(&c); q && q->get(x, y)) q->set(!q->value());
    if (auto *t = std::get_if<TextoE>(&c); t && t->get(x, y)) foco = n;
    auto paso = [](auto *s, int flecha) {
      if (flecha == 1) s->Increm();
      if (flecha == 2) s->Decrem();
    };
    if (auto *s = std::get_if<SpinBox>(&c)) paso(s, s->get(x, y));
    if (auto *s = std::get_if<SpinBoxS>(&c)) paso(s, s->get(x, y));
    if (auto *s = std::get_if<SpinBoxD>(&c)) paso(s, s->get(x, y));
  }
}

void SoltarPrueba() { pulsado = -1; }

// The focused text field takes printable Latin-1 characters and Backspace.
void TeclaPrueba(const SDL_keysym &k) {
  if (foco < 0) return;
  auto *t = std::get_if<TextoE>(&vivos[static_cast<size_t>(foco)]);
  std::string texto = t->text;
  if (k.sym == SDLK_BACKSPACE) {
    if (!texto.empty()) texto.pop_back();
  } else if (Imprimible(k.unicode)) {
    if (texto.size() + 1 >= TEXT_SIZE) return;
    texto += static_cast<char>(k.unicode);
  } else {
    return;
  }
  t->Text(texto.c_str());
}

}  // namespace disenador
