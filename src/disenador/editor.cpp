// The edit's shared middle: the source in hand and its layers, the
// commands done on it, the widgets seen from it again after each, the
// selection, the status line and the layout's numbers. The window's own
// part (its room, its title, the panel's open field) it reaches through
// `vista`; no video call here.
#include "editor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <utility>

namespace disenador {

Editor ed;
Vista vista;

namespace {

// The source with its history as it was before FILE was read again or the
// recovery file taken: Ctrl+Z past the first command goes back to it.
struct Capa {
  Fuente fuente;
  Historia historia;
  size_t marca;
  std::string origen;
};
std::vector<Capa> anteriores, siguientes;

Capa Sacar() { return {std::move(ed.fuente), std::move(ed.historia), ed.marca, ed.origen}; }

void Poner(Capa c) {
  ed.fuente = std::move(c.fuente);
  ed.historia = std::move(c.historia);
  ed.marca = c.marca;
  ed.origen = std::move(c.origen);
  if (vista.CerrarPanel != nullptr) vista.CerrarPanel();
  Seleccionar(-1);
  Refrescar();
}

// The top layer of `de` in hand, the one in hand on top of `a`: a step back
// through the layers or forward.
bool Pasar(std::vector<Capa> &de, std::vector<Capa> &a) {
  if (de.empty()) return false;
  a.push_back(Sacar());
  Poner(std::move(de.back()));
  de.pop_back();
  return true;
}

}  // namespace

void Cambiar(Fuente nueva, const std::string &origen) {
  ed.historia.OlvidarDeshechas();
  anteriores.push_back(Sacar());
  siguientes.clear();
  Poner({std::move(nueva), Historia(), 0, origen});
}

void Pedir(const char *que) { Decir(std::string("nada que ") + que); }

// The widgets whose texts are written in UTF-8, and what the status line
// says of them.
std::vector<Widget> EnUtf8(const std::vector<Widget> &ws) {
  std::vector<Widget> en;
  for (const Widget &w : ws)
    if (w.utf8) en.push_back(w);
  return en;
}

void DecirUtf8(const std::vector<Widget> &en) {
  std::string nombres;
  for (const Widget &w : en) nombres += (nombres.empty() ? "" : ", ") + w.Nombre();
  Decir("texto en UTF-8, la ventana lo dibujará así (" + nombres +
        "); Ctrl+E lo escribe en Latin-1");
}

int PanelX() { return kLienzoX + ed.salaAncho + 10; }
int SentenciaY() { return kLienzoY + ed.salaAlto + 7; }
int AvisoY() { return SentenciaY() + 20; }
int AnchoDisenador() { return PanelX() + 155; }
int AltoDisenador() { return AvisoY() + 28; }

void Decir(const std::string &texto) {
  ed.aviso = texto;
  std::printf("%s\n", texto.c_str());
  std::fflush(stdout);
}

Widget *Seleccionado() {
  return ed.seleccion.size() == 1 ? &ed.widgets[static_cast<size_t>(ed.seleccion[0])] : nullptr;
}

bool Bloqueado(const Widget &w) { return ed.fuente.Bloqueado(w.id) != nullptr; }

void Elegir(std::vector<int> indices) {
  std::sort(indices.begin(), indices.end());
  indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  if (indices == ed.seleccion) return;
  // The panel's field belongs to the selection it was opened on.
  if (vista.CerrarPanel != nullptr) vista.CerrarPanel();
  ed.seleccion = std::move(indices);
  // One widget taken says what the designer cannot do with it.
  if (const Widget *w = Seleccionado()) {
    if (w->utf8) DecirUtf8({*w});
    if (const Bloqueo *b = ed.fuente.Bloqueado(w->id)) Decir("bloqueado: " + b->motivo);
  }
}

namespace {

bool Dentro(const Area &fuera, const Area &a) {
  return fuera.x <= a.x && a.x2 <= fuera.x2 && fuera.y <= a.y && a.y2 <= fuera.y2;
}

}  // namespace

void Seleccionar(int i) {
  const bool igual = ed.seleccion == std::vector<int>{i};
  Elegir(i < 0 ? std::vector<int>{} : std::vector<int>{i});
  // Taking a locked widget again says why it is locked again.
  if (igual)
    if (const Widget *w = Seleccionado())
      if (const Bloqueo *b = ed.fuente.Bloqueado(w->id)) Decir("bloqueado: " + b->motivo);
}

void Alternar(int i) {
  std::vector<int> s = ed.seleccion;
  const auto en = std::find(s.begin(), s.end(), i);
  if (en != s.end())
    s.erase(en);
  else
    s.push_back(i);
  Elegir(std::move(s));
}

void SeleccionarEn(const Area &banda, bool sumar) {
  std::vector<int> s = sumar ? ed.seleccion : std::vector<int>{};
  for (size_t i = 0; i < ed.controles.size(); ++i)
    if (Dentro(banda, Entera(AreaDe(ed.controles[i])))) s.push_back(static_cast<int>(i));
  Elegir(std::move(s));
}

void SeleccionarTodos() {
  std::vector<int> s(ed.widgets.size());
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int>(i);
  Elegir(std::move(s));
}

bool EnSeleccion(int i) {
  return std::find(ed.seleccion.begin(), ed.seleccion.end(), i) != ed.seleccion.end();
}

bool SoltarSeleccion() {
  if (ed.seleccion.empty()) return false;
  Elegir({});
  return true;
}

std::vector<Widget> Elegidos() {
  std::vector<Widget> ws;
  for (int i : ed.seleccion) ws.push_back(ed.widgets[static_cast<size_t>(i)]);
  return ws;
}

std::vector<Widget> Movibles() {
  std::vector<Widget> ws;
  for (int i : ed.seleccion)
    if (!Bloqueado(ed.widgets[static_cast<size_t>(i)]))
      ws.push_back(ed.widgets[static_cast<size_t>(i)]);
  return ws;
}

std::string Quietos() {
  std::string nombres;
  const Bloqueo *primero = nullptr;
  for (int i : ed.seleccion) {
    const Widget &w = ed.widgets[static_cast<size_t>(i)];
    const Bloqueo *b = ed.fuente.Bloqueado(w.id);
    if (b == nullptr) continue;
    if (primero == nullptr) primero = b;
    nombres += (nombres.empty() ? "" : ", ") + w.Nombre();
  }
  if (primero == nullptr) return "";
  // Nothing to do at all: why, as a command on one locked widget says it.
  if (Movibles().empty()) return "no se aplica: sentencia bloqueada, " + primero->motivo;
  return "bloqueados, quedan como están: " + nombres;
}

std::vector<Area> Areas(const std::vector<Widget> &ws) {
  std::vector<Area> areas;
  for (const Widget &w : ws)
    for (size_t i = 0; i < ed.widgets.size(); ++i)
      if (ed.widgets[i].id == w.id) areas.push_back(Entera(AreaDe(ed.controles[i])));
  return areas;
}

Area AreaMovible() {
  const std::vector<Area> areas = Areas(Movibles());
  if (areas.empty()) return {0, 0, 0, 0};
  Area caja = areas[0];
  for (const Area &a : areas)
    caja = {std::min(caja.x, a.x), std::min(caja.y, a.y), std::max(caja.x2, a.x2),
            std::max(caja.y2, a.y2)};
  return caja;
}

int Avance(int v, int sentido, int lineas, bool rejilla) {
  if (!rejilla) return sentido * lineas;
  // The next line that way, then the lines after it.
  const long long linea = sentido > 0
                              ? (Piso(v, kRejilla) + 1) * kRejilla
                              : -Piso(-static_cast<long long>(v), kRejilla) * kRejilla - kRejilla;
  return static_cast<int>(linea - v + static_cast<long long>(sentido) * (lineas - 1) * kRejilla);
}

void MoverSeleccion(long long dx, long long dy, bool fusionable) {
  const std::vector<Widget> ws = Movibles();
  if (ws.empty()) {
    if (!ed.seleccion.empty()) Decir(Quietos());
    return;
  }
  // Each widget stays inside the window: the move is the shortest one of
  // them allows, so the selection keeps its shape. One widget outside the
  // window comes back inside at once.
  auto menor = [](std::optional<long long> a, long long b) {
    return a && std::llabs(*a) <= std::llabs(b) ? *a : b;
  };
  std::optional<long long> mx, my;
  for (int i : ed.seleccion) {
    const Widget &w = ed.widgets[static_cast<size_t>(i)];
    if (Bloqueado(w)) continue;
    const Tamano t = TamanoDe(AreaDe(ed.controles[static_cast<size_t>(i)]));
    const long long x = w.valores.numeros[0], y = w.valores.numeros[1];
    mx = menor(mx, Acotar(x + dx, t.ancho, ed.ventana.ancho) - x);
    my = menor(my, Acotar(y + dy, t.alto, ed.ventana.alto) - y);
  }
  if (*mx == 0 && *my == 0) return;
  Orden o{Nombrar("mover", ws), {}};
  for (const Widget &w : ws) {
    const Orden m = Mover(w, static_cast<int>(w.valores.numeros[0] + *mx),
                          static_cast<int>(w.valores.numeros[1] + *my));
    o.pasos.insert(o.pasos.end(), m.pasos.begin(), m.pasos.end());
  }
  Aplicar(std::move(o), fusionable);
  if (const std::string q = Quietos(); !q.empty()) Decir(q);
}

void Refrescar() {
  ++ed.ediciones;
  ed.widgets = Widgets(ed.fuente);
  ed.ventana = VentanaDe(ed.fuente);
  if (vista.Sala != nullptr) vista.Sala();
  ed.controles.clear();
  for (const Widget &w : ed.widgets) ed.controles.push_back(Construir(w.valores, &w.entradas));
  if (!ed.seleccion.empty() && ed.seleccion.back() >= static_cast<int>(ed.widgets.size()))
    Seleccionar(-1);
  const bool antes = ed.cambios;
  ed.cambios = ed.fuente.Unir() != ed.guardado;
  if (antes != ed.cambios && vista.Titulo != nullptr) vista.Titulo();
}

void Aplicar(Orden o, bool fusionable) {
  // An edit that changes nothing is no step of the history.
  if (std::all_of(o.pasos.begin(), o.pasos.end(),
                  [](const Paso &p) { return p.antes == p.despues; }))
    return;
  // A locked statement is the user's to edit: no command writes it.
  for (const Paso &p : o.pasos) {
    if (const Bloqueo *b = ed.fuente.Bloqueado(p.id)) {
      Decir("no se aplica: sentencia bloqueada, " + b->motivo);
      return;
    }
  }
  // A statement the reader would refuse is never written: the file would
  // no longer open.
  for (const Paso &p : o.pasos) {
    if (ed.fuente.De(p.id).papel != Papel::Sentencia || p.despues.empty()) continue;
    const std::optional<Llamada> l = Partir(p.despues);
    Valores v;
    std::string error;
    if (!l || !LeerValores(*l, v, error)) {
      Decir("no se aplica: la sentencia no se leería: " + (l ? error : p.despues));
      return;
    }
  }
  // The selection is of widgets, wherever the command leaves them in the list.
  std::vector<int> ids;
  for (const Widget &w : Elegidos()) ids.push_back(w.id);
  OlvidarSiguientes();
  ed.historia.Hacer(ed.fuente, std::move(o), fusionable);
  Refrescar();
  ed.seleccion.clear();
  for (size_t i = 0; i < ed.widgets.size(); ++i)
    if (std::find(ids.begin(), ids.end(), ed.widgets[i].id) != ids.end())
      ed.seleccion.push_back(static_cast<int>(i));
}

void Deshacer() {
  if (!ed.historia.Deshacer(ed.fuente) && !CapaAnterior()) return Pedir("deshacer");
  Seleccionar(-1);
  Refrescar();
}

void Rehacer() {
  if (!ed.historia.Rehacer(ed.fuente) && !CapaSiguiente()) return Pedir("rehacer");
  Seleccionar(-1);
  Refrescar();
}

bool CapaAnterior() { return Pasar(anteriores, siguientes); }

bool CapaSiguiente() { return Pasar(siguientes, anteriores); }

void OlvidarSiguientes() { siguientes.clear(); }

// The design in FILE, or an empty one when there is no FILE yet.
bool AbrirDiseno(const std::string &archivo, std::string &error) {
  ed.archivo = archivo;
  std::string bytes;
  bool existe = false;
  if (!LeerArchivo(archivo, bytes, existe, error, &ed.leida)) return false;
  if (!existe) bytes = FuenteVacia();
  // A file under the size limit may still not fit in the memory left: its
  // pieces and the copy kept of what was read are both held.
  try {
    if (!Cortar(bytes, archivo, ed.fuente, error)) return false;
    ed.guardado = bytes;
  } catch (const std::bad_alloc &) {
    error = archivo + ": no cabe en la memoria para editarlo";
    return false;
  }
  ed.soloLectura = SoloLectura(archivo);
  Refrescar();
  return true;
}

}  // namespace disenador
