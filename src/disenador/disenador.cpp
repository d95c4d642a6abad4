// clock-disenador FILE: the window designer. A palette of the widget
// classes, a canvas of the window's size, the selected widget's properties
// on the right and its statement below. The keys are routed here: to test
// mode, to the panel's open field, or to the commands on the selection;
// Ctrl+S writes FILE, which keeps every byte the designer does not own.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "archivo.h"
#include "bucle.h"
#include "editor.h"
#include "xgrafi.h"

Editor ed;

namespace {

constexpr SDL_Color kGris = {190, 190, 190, 0};
size_t marcaGuardado = 0;  // the history's length at the latest save
bool avisado = false;      // the unsaved changes were said: the next Escape ends
bool salir = false;
int codigo = 0;               // the designer's exit code
std::optional<Widget> copia;  // Ctrl+C's widget

void Titulo() {
  SDL_WM_SetCaption(("clock-disenador " + ed.archivo + (ed.cambios ? " *" : "")).c_str(), nullptr);
}

// What is not saved: the latest commands since the save.
std::string SinGuardar() {
  const std::vector<Orden> &hechas = ed.historia.Hechas();
  std::string que;
  if (hechas.size() > marcaGuardado) {
    for (size_t i = std::max(marcaGuardado, hechas.size() - std::min<size_t>(hechas.size(), 3));
         i < hechas.size(); ++i)
      que += (que.empty() ? "" : ", ") + hechas[i].nombre;
    if (hechas.size() - marcaGuardado > 3) que = "..., " + que;
  } else {
    que = "deshecho lo guardado";
  }
  return ed.archivo + ": cambios sin guardar (" + que +
         "); Ctrl+S guarda, Escape otra vez sale sin guardar";
}

void Repaint() {
  if (screen == nullptr) return;
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, kGris.r, kGris.g, kGris.b));
  PintarPaleta();
  setcolor(0, 0, 0);
  box(kLienzoX - 1, kLienzoY - 1, kLienzoX + ed.ventana.ancho, kLienzoY + ed.ventana.alto);
  PintarLienzo();
  PintarPanel();
  setcolor(0, 0, 0);
  if (Widget *w = Seleccionado(); w && !ed.prueba) {
    std::string sentencia = ed.fuente.De(w->id).texto;
    std::replace(sentencia.begin(), sentencia.end(), '\n', ' ');
    std::replace(sentencia.begin(), sentencia.end(), '\r', ' ');
    const size_t desde = sentencia.find_first_not_of(' ');
    PrintTexto(kLienzoX, SentenciaY(), ParaDibujar(sentencia.substr(desde)).c_str(), font1);
  }
  PrintTexto(kLienzoX, AvisoY(), ParaDibujar(ed.aviso).c_str(), font1);
  SDL_Flip(screen);
}

void Guardar() {
  const std::string texto = ed.fuente.Unir();
  ed.soloLectura = SoloLectura(ed.archivo);
  if (ed.soloLectura) {
    Decir(ed.archivo + ": solo lectura; no se guarda");
    return;
  }
  std::string error;
  if (!EscribirArchivo(ed.archivo, texto, error)) {
    Decir(error);
    return;
  }
  ed.guardado = texto;
  marcaGuardado = ed.historia.Hechas().size();
  Refrescar();
  Decir(ed.archivo + ": guardado");
}

void Pedir(const char *que) { Decir(std::string("nada que ") + que); }

// A copy of the widget at (dx, dy) from it, inside the window, with a fresh
// name: its values and a list spin box's entries, one step of the history.
void Pegar(const Widget &w, int dx, int dy) {
  Valores nuevo = w.valores;
  Control c = Construir(nuevo);
  const Tamano t = TamanoDe(AreaDe(c));
  nuevo.numeros[0] =
      Acotar(static_cast<long long>(nuevo.numeros[0]) + dx, t.ancho, ed.ventana.ancho);
  nuevo.numeros[1] = Acotar(static_cast<long long>(nuevo.numeros[1]) + dy, t.alto, ed.ventana.alto);
  const std::string nombre = NombreNuevo(ed.fuente, nuevo.clase);
  ed.historia.Sellar();
  Aplicar(Colocar(ed.fuente, nombre, nuevo, w.entradas));
  ed.historia.Sellar();
  Seleccionar(static_cast<int>(ed.widgets.size()) - 1);
}

// Arrows move the selection by 1, with Shift by 10, and keep it inside the window.
void Flecha(int dx, int dy) {
  Widget *w = Seleccionado();
  if (w == nullptr) return;
  const Tamano t = TamanoDe(AreaDe(ed.controles[static_cast<size_t>(ed.seleccion)]));
  const int x =
      Acotar(static_cast<long long>(w->valores.numeros[0]) + dx, t.ancho, ed.ventana.ancho);
  const int y = Acotar(static_cast<long long>(w->valores.numeros[1]) + dy, t.alto, ed.ventana.alto);
  if (x != w->valores.numeros[0] || y != w->valores.numeros[1]) Aplicar(Mover(*w, x, y));
}

void Escape() {
  if (ed.elegida >= 0) {
    ed.elegida = -1;
    return;
  }
  if (ed.cambios && !avisado) {
    avisado = true;
    Decir(SinGuardar());
    return;
  }
  salir = true;
}

void Teclado(const SDL_keysym &k) {
  const bool ctrl = (k.mod & KMOD_CTRL) != 0, shift = (k.mod & KMOD_SHIFT) != 0;
  if (k.sym != SDLK_ESCAPE) avisado = false;
  if (ed.prueba) {
    if (k.sym == SDLK_F5) {
      ed.prueba = false;
      Decir("edición");
    } else {
      TeclaPrueba(k);
    }
  } else if (ctrl && k.sym == SDLK_s) {
    Guardar();
  } else if (ctrl && (k.sym == SDLK_y || (k.sym == SDLK_z && shift))) {
    CerrarPanel();
    Rehacer();
  } else if (ctrl && k.sym == SDLK_z) {
    CerrarPanel();
    Deshacer();
  } else if (TeclaPanel(k)) {
  } else if (k.sym == SDLK_ESCAPE) {
    Escape();
  } else if (k.sym == SDLK_TAB) {
    const int n = static_cast<int>(ed.widgets.size());
    if (n > 0) Seleccionar(ed.seleccion < 0 ? 0 : (ed.seleccion + (shift ? n - 1 : 1)) % n);
  } else if (k.sym == SDLK_LEFT || k.sym == SDLK_RIGHT || k.sym == SDLK_UP || k.sym == SDLK_DOWN) {
    const int paso = shift ? 10 : 1;
    Flecha(k.sym == SDLK_LEFT    ? -paso
           : k.sym == SDLK_RIGHT ? paso
                                 : 0,
           k.sym == SDLK_UP     ? -paso
           : k.sym == SDLK_DOWN ? paso
                                : 0);
  } else if (k.sym == SDLK_DELETE) {
    if (Widget *w = Seleccionado()) {
      Aplicar(Borrar(ed.fuente, *w));
      Seleccionar(-1);
    }
  } else if (ctrl && k.sym == SDLK_d) {
    if (Widget *w = Seleccionado())
      Pegar(*w, kRejilla, kRejilla);
    else
      Pedir("duplicar");
  } else if (ctrl && k.sym == SDLK_c) {
    if (Widget *w = Seleccionado()) {
      copia = *w;
      Decir("copiado " + w->Nombre());
    }
  } else if (ctrl && k.sym == SDLK_v) {
    if (copia)
      Pegar(*copia, kRejilla, kRejilla);
    else
      Pedir("pegar");
  } else if (k.sym == SDLK_g && !ctrl) {
    ed.rejilla = !ed.rejilla;
    Decir(ed.rejilla ? "rejilla de 8" : "sin rejilla");
  } else if (k.sym == SDLK_RETURN) {
    AbrirTexto();
  } else if (k.sym == SDLK_F5) {
    CerrarPanel();
    ed.prueba = true;
    EmpezarPrueba();
    Decir("prueba: la ventana como correrá; F5 vuelve");
  }
  Repaint();
}

// A left press on the palette, the canvas or the panel.
void Eventos() {
  avisado = false;
  const int x = mouse_x - kLienzoX, y = mouse_y - kLienzoY;
  if (ed.prueba) {
    if (x >= 0 && y >= 0 && x < ed.ventana.ancho && y < ed.ventana.alto) PulsarPrueba(x, y);
  } else if (PulsarPaleta(mouse_x, mouse_y) || PulsarPanel(mouse_x, mouse_y)) {
  } else if (x >= 0 && y >= 0 && x < ed.ventana.ancho && y < ed.ventana.alto) {
    CerrarPanel();
    PulsarLienzo(x, y);
  } else {
    // Anywhere else lets the selection go, as the canvas's background does.
    Seleccionar(-1);
  }
  Repaint();
}

void Movimiento(const SDL_MouseMotionEvent &m) {
  MoverLienzo(m);
  Repaint();
}

const Ventana Disenador = {Repaint, Eventos, nullptr, Teclado, Movimiento};

// The close box asks as Escape does when there are unsaved changes; a
// signal ends the designer as it ends every window of the toolkit.
void Bucle() {
  while (!salir && !Senalado()) {
    SDL_Delay(10);
    SDL_Event e;
    while (!salir && SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        Escape();
        Repaint();
        continue;
      }
      if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
        SoltarLienzo();
        SoltarPrueba();
      }
      Despachar(Disenador, e);
    }
  }
}

void Uso(std::FILE *a) {
  std::fprintf(a, "Uso: clock-disenador [--check] FICHERO | --help | --version\n");
}

// The design in FILE, or an empty one when there is no FILE yet.
bool Abrir(const std::string &archivo, std::string &error) {
  ed.archivo = archivo;
  std::string bytes;
  bool existe = false;
  if (!LeerArchivo(archivo, bytes, existe, error)) return false;
  if (!existe) bytes = FuenteVacia();
  if (!Cortar(bytes, archivo, ed.fuente, error)) return false;
  ed.guardado = bytes;
  ed.soloLectura = SoloLectura(archivo);
  Refrescar();
  return true;
}

// The canvas's room follows the window's size, at least the toolkit's
// usual 480 by 240: the designer's own window is set again, through the
// layer that enlarges it on a dense screen. When SDL refuses the new mode
// the room stays as it was, and the canvas shows the window's top left
// part; that room is not asked for again until the window's size changes.
void Sala() {
  static int negada[2] = {0, 0};  // the room SDL refused last
  const int ancho = std::clamp(ed.ventana.ancho, VENTANA_ANCHO, kVentanaMaxAncho);
  const int alto = std::clamp(ed.ventana.alto, VENTANA_ALTO, kVentanaMaxAlto);
  if (ancho == ed.salaAncho && alto == ed.salaAlto) {
    negada[0] = negada[1] = 0;
    return;
  }
  if (ancho == negada[0] && alto == negada[1]) return;
  const int antes[2] = {ed.salaAncho, ed.salaAlto};
  ed.salaAncho = ancho;
  ed.salaAlto = alto;
  if (screen == nullptr) return;
  SCREEN_WIDTH = AnchoDisenador();
  SCREEN_HEIGHT = AltoDisenador();
  if (::PonerVentana() != nullptr) return;
  const std::string error = SDL_GetError();
  ed.salaAncho = antes[0];
  ed.salaAlto = antes[1];
  SCREEN_WIDTH = AnchoDisenador();
  SCREEN_HEIGHT = AltoDisenador();
  if (::PonerVentana() == nullptr) {
    // No window to draw on at all: the designer ends, as the clock does.
    std::printf("Error al restablecer la ventana: %s\n", SDL_GetError());
    salir = true;
    codigo = 1;
    return;
  }
  negada[0] = ancho;
  negada[1] = alto;
  Decir("la ventana del diseñador no cambia de tamaño: " + error);
}

}  // namespace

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
  if (i != ed.seleccion) CerrarPanel();
  ed.seleccion = i;
  // A locked widget says why it is, as soon as it is taken.
  if (const Widget *w = Seleccionado())
    if (const Bloqueo *b = ed.fuente.Bloqueado(w->id)) Decir("bloqueado: " + b->motivo);
}

void Refrescar() {
  ed.widgets = Widgets(ed.fuente);
  ed.ventana = VentanaDe(ed.fuente);
  Sala();
  ed.controles.clear();
  for (const Widget &w : ed.widgets) ed.controles.push_back(Construir(w.valores, &w.entradas));
  if (ed.seleccion >= static_cast<int>(ed.widgets.size())) Seleccionar(-1);
  const bool antes = ed.cambios;
  ed.cambios = ed.fuente.Unir() != ed.guardado;
  if (antes != ed.cambios && screen != nullptr) Titulo();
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
  ed.historia.Hacer(ed.fuente, std::move(o), fusionable);
  Refrescar();
  ed.seleccion = -1;
  for (size_t i = 0; i < ed.widgets.size(); ++i)
    if (ed.widgets[i].id == id) ed.seleccion = static_cast<int>(i);
}

void Deshacer() {
  if (!ed.historia.Deshacer(ed.fuente)) return Pedir("deshacer");
  Seleccionar(-1);
  Refrescar();
}

void Rehacer() {
  if (!ed.historia.Rehacer(ed.fuente)) return Pedir("rehacer");
  Seleccionar(-1);
  Refrescar();
}

int main(int argc, char **argv) {
  Amparar();
  std::vector<std::string> archivos;
  bool comprobar = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") {
      Uso(stdout);
      std::printf(
          "Dibuja una ventana del juego de widgets del reloj y escribe su fuente en FICHERO.\n"
          "  --check FICHERO  lee FICHERO como lo abriría, sin ventana: 0, o 2 y la línea\n"
          "  --version        la versión\n"
          "Las teclas y los mensajes están en clock-disenador(1).\n");
      return 0;
    }
    if (a == "--version") {
      std::printf("clock-disenador %s\n", CLOCK_VERSION);
      return 0;
    }
    if (a == "--check") {
      comprobar = true;
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "clock-disenador: opción desconocida: %s\n", a.c_str());
      Uso(stderr);
      return 2;
    } else {
      archivos.push_back(a);
    }
  }
  if (archivos.size() != 1) {
    Uso(stderr);
    return 2;
  }
  std::string error;
  if (!Abrir(archivos[0], error)) {
    std::printf("%s\n", error.c_str());
    return 2;
  }
  if (comprobar) {
    // What the designer shows but cannot edit, one line each: the file still opens.
    for (const Bloqueo &b : ed.fuente.bloqueos)
      std::fprintf(stderr, "%s\n", LineaBloqueo(archivos[0], b).c_str());
    return 0;
  }
  // The font is the library's own when none lies in the working directory.
  if (const int fallo = ::Abrir(AnchoDisenador(), AltoDisenador(), kGris, nullptr, "setam.ttf"))
    return fallo;
  SDL_EnableUNICODE(1);
  Titulo();
  CrearPaleta();
  if (ed.soloLectura) Decir(ed.archivo + ": solo lectura");
  Repaint();
  Bucle();
  clean_up();
  return codigo;
}
