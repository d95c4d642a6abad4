// The edit's shared middle: the source in hand and its layers, the
// commands done on it, the widgets seen from it again after each, the
// selection, the status line and the layout's numbers. The window's own
// part (its room, its title, the panel's open field) it reaches through
// `vista`; no video call here.
#include "editor.h"

#include <algorithm>
#include <cstdio>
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
  return ed.seleccion < 0 ? nullptr : &ed.widgets[static_cast<size_t>(ed.seleccion)];
}

bool Bloqueado(const Widget &w) { return ed.fuente.Bloqueado(w.id) != nullptr; }

void Seleccionar(int i) {
  if (i != ed.seleccion) {
    if (vista.CerrarPanel != nullptr) vista.CerrarPanel();
    if (i >= 0 && ed.widgets[static_cast<size_t>(i)].utf8)
      DecirUtf8({ed.widgets[static_cast<size_t>(i)]});
  }
  ed.seleccion = i;
  // A locked widget says why it is, as soon as it is taken.
  if (const Widget *w = Seleccionado())
    if (const Bloqueo *b = ed.fuente.Bloqueado(w->id)) Decir("bloqueado: " + b->motivo);
}

void Refrescar() {
  ++ed.ediciones;
  ed.widgets = Widgets(ed.fuente);
  ed.ventana = VentanaDe(ed.fuente);
  if (vista.Sala != nullptr) vista.Sala();
  ed.controles.clear();
  for (const Widget &w : ed.widgets) ed.controles.push_back(Construir(w.valores, &w.entradas));
  if (ed.seleccion >= static_cast<int>(ed.widgets.size())) Seleccionar(-1);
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
  // The selection is a widget, wherever the command leaves it in the list.
  const int id = Seleccionado() ? Seleccionado()->id : -1;
  OlvidarSiguientes();
  ed.historia.Hacer(ed.fuente, std::move(o), fusionable);
  Refrescar();
  ed.seleccion = -1;
  for (size_t i = 0; i < ed.widgets.size(); ++i)
    if (ed.widgets[i].id == id) ed.seleccion = static_cast<int>(i);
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
