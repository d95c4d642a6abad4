// clock-disenador FILE: the window designer. A palette of the widget
// classes, a canvas of the window's size, the selected widget's properties
// on the right and its statement below. The keys are routed here: to test
// mode, to the panel's open field, or to the commands on the selection;
// Ctrl+S writes FILE, which keeps every byte the designer does not own.
#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include "archivo.h"
#include "bucle.h"
#include "teclas.h"
#include "ventana.h"
#include "xgrafi.h"

namespace disenador {

namespace {

constexpr SDL_Color kGris = {190, 190, 190, 0};
bool avisado = false;  // the unsaved changes were said: the next Escape ends
bool salir = false;
int codigo = 0;              // the designer's exit code
std::vector<Widget> copias;  // Ctrl+C's widgets

// What is not saved: the latest commands since the save.
std::string SinGuardar() {
  const std::vector<Orden> &hechas = ed.historia.Hechas();
  std::string que;
  if (hechas.size() > ed.marca) {
    for (size_t i = std::max(ed.marca, hechas.size() - std::min<size_t>(hechas.size(), 3));
         i < hechas.size(); ++i)
      que += (que.empty() ? "" : ", ") + hechas[i].nombre;
    if (hechas.size() - ed.marca > 3) que = "..., " + que;
  } else if (!ed.origen.empty()) {
    que = ed.origen;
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

// Ctrl+E: the selected widgets' UTF-8 texts, or every one with nothing
// selected, written in Latin-1; one step of the history.
void PasarALatin1() {
  const std::vector<Widget> en = EnUtf8(ed.seleccion.empty() ? ed.widgets : Elegidos());
  if (en.empty()) return Pedir("pasar a Latin-1: ningún texto en UTF-8");
  std::string sinLatin1;
  Orden o = ALatin1(ed.fuente, en, sinLatin1);
  if (o.pasos.empty()) return Decir(sinLatin1 + "; el texto queda en UTF-8");
  const size_t antes = ed.historia.Hechas().size();
  Aplicar(std::move(o));
  if (ed.historia.Hechas().size() > antes) Decir("escrito en Latin-1");
}

// Copies of the widgets at a grid's step from them, inside the window,
// with fresh names: one step of the history; the copies are the selection.
void Pegar(const std::vector<Widget> &ws) {
  const size_t antes = ed.widgets.size();
  ed.historia.Sellar();
  Aplicar(Copiar(ed.fuente, ws, kRejilla, kRejilla, {ed.ventana.ancho, ed.ventana.alto}));
  ed.historia.Sellar();
  std::vector<int> nuevos;
  for (size_t i = antes; i < ed.widgets.size(); ++i) nuevos.push_back(static_cast<int>(i));
  Elegir(std::move(nuevos));
}

// Arrows move the selection as one by a pixel or to the next grid line,
// with Shift ten; Ctrl+arrows resize it so.
void Flecha(const SDL_keysym &k, bool estirar) {
  const int lineas = (k.mod & KMOD_SHIFT) != 0 ? 10 : 1;
  const int sx = k.sym == SDLK_LEFT ? -1 : k.sym == SDLK_RIGHT ? 1 : 0;
  const int sy = k.sym == SDLK_UP ? -1 : k.sym == SDLK_DOWN ? 1 : 0;
  if (estirar) return EstirarSeleccion(sx, sy, lineas);
  const Area caja = AreaMovible();
  MoverSeleccion(sx == 0 ? 0 : Avance(caja.x, sx, lineas, ed.rejilla),
                 sy == 0 ? 0 : Avance(caja.y, sy, lineas, ed.rejilla));
}

// Delete: the selection's widgets taken out, one step; locked ones stay.
void BorrarSeleccion() {
  const std::vector<Widget> ws = Movibles();
  if (ws.empty()) {
    if (!ed.seleccion.empty()) Decir(Quietos());
    return;
  }
  std::vector<Orden> ordenes;
  for (const Widget &w : ws) ordenes.push_back(Borrar(ed.fuente, w));
  const std::string quietos = Quietos();
  Aplicar(Juntas(Nombrar("borrar", ws), ordenes));
  Seleccionar(-1);
  if (!quietos.empty()) Decir(quietos);
}

// Lined up or spread: of the movable widgets, two at least, three to spread.
void AlinearSeleccion(Alineacion como) {
  const std::vector<Widget> ws = Movibles();
  const bool repartir = como == Alineacion::RepartirX || como == Alineacion::RepartirY;
  if (ws.size() < (repartir ? 3u : 2u))
    return Pedir(repartir ? "repartir: hacen falta tres widgets que se muevan"
                          : "alinear: hacen falta dos widgets que se muevan");
  Aplicar(Alinear(ws, Areas(ws), como));
  if (const std::string q = Quietos(); !q.empty()) Decir(q);
}

// The alignments of the table's rows, in the order their keys are named.
constexpr Alineacion kAlineaciones[] = {Alineacion::Izquierda, Alineacion::Derecha,
                                        Alineacion::Arriba,    Alineacion::Abajo,
                                        Alineacion::CentroX,   Alineacion::CentroY};
constexpr Alineacion kRepartos[] = {Alineacion::RepartirX, Alineacion::RepartirY};

// Page Up and Page Down: the selected widget past its neighbour, one step,
// and still selected.
void Ordenar(bool despues) {
  Widget *w = Seleccionado();
  if (w == nullptr) return Pedir(despues ? "subir" : "bajar");
  const std::string nombre = w->Nombre();
  std::string porque;
  const auto i = static_cast<size_t>(w - ed.widgets.data());
  Orden o = Reordenar(ed.fuente, ed.widgets, i, despues, porque);
  if (o.pasos.empty()) return Decir(porque);
  Aplicar(std::move(o));
  for (size_t j = 0; j < ed.widgets.size(); ++j)
    if (ed.widgets[j].Nombre() == nombre) Seleccionar(static_cast<int>(j));
}

void Escape() {
  if (ed.elegida) {
    ed.elegida.reset();
    return;
  }
  if (ed.cambios && !avisado) {
    avisado = true;
    Decir(SinGuardar());
    return;
  }
  salir = true;
}

// F5: the real window, built and run over the designer; where this
// machine cannot build it, test mode, which says why.
void Probar() {
  if (Ejecutando()) {
    TerminarEjecucion();
    return Decir("edición");
  }
  std::string porque;
  if (Ejecutar(porque)) return;
  ed.prueba = true;
  EmpezarPrueba();
  Decir("prueba (" + porque + "): la ventana como correrá; F5 vuelve");
}

// What a key of the table does once the name being typed, test mode and
// the panel's open field have had their keys.
void Hacer(const Tecla &t, const SDL_keysym &k) {
  const bool shift = (k.mod & KMOD_SHIFT) != 0;
  switch (t.accion) {
    case Accion::Siguiente:
      // From several, Tab goes on from the last of them.
      Seleccionar(Tabulado(ed.seleccion.empty() ? -1 : ed.seleccion.back(),
                           static_cast<int>(ed.widgets.size()), shift));
      break;
    case Accion::Mover:
      Flecha(k, false);
      break;
    case Accion::Estirar:
      Flecha(k, true);
      break;
    case Accion::SeleccionarTodo:
      SeleccionarTodos();
      break;
    case Accion::Alinear:
      AlinearSeleccion(kAlineaciones[Cual(t, k)]);
      break;
    case Accion::Repartir:
      AlinearSeleccion(kRepartos[Cual(t, k)]);
      break;
    case Accion::Borrar:
      BorrarSeleccion();
      break;
    case Accion::Duplicar:
      if (!ed.seleccion.empty())
        Pegar(Elegidos());
      else
        Pedir("duplicar");
      break;
    case Accion::Copiar:
      if (!ed.seleccion.empty()) {
        copias = Elegidos();
        Decir(Nombrar("copiado", copias));
      }
      break;
    case Accion::Pegar:
      if (!copias.empty())
        Pegar(copias);
      else
        Pedir("pegar");
      break;
    case Accion::Rejilla:
      ed.rejilla = !ed.rejilla;
      Decir(ed.rejilla ? "rejilla de 8" : "sin rejilla");
      break;
    case Accion::AbrirTexto:
      AbrirTexto();
      break;
    case Accion::Escape:
      // A chosen class goes first, then the selection; the close box, which
      // asks as Escape does, lets no selection go.
      if (ed.elegida || !SoltarSeleccion()) Escape();
      break;
    case Accion::Deshacer:
      Deshacer();
      break;
    case Accion::Rehacer:
      Rehacer();
      break;
    case Accion::Guardar:
      Guardar();
      break;
    case Accion::GuardarComo:
      PedirNombre();
      break;
    case Accion::Recargar:
      Recargar();
      break;
    case Accion::Recuperar:
      Recuperar();
      break;
    case Accion::ALatin1:
      PasarALatin1();
      break;
    case Accion::Prueba:
      Probar();
      break;
    case Accion::Subir:
      Ordenar(true);
      break;
    case Accion::Bajar:
      Ordenar(false);
      break;
    case Accion::Renombrar:
      if (ListaVisible()) AlternarLista();
      AbrirNombre();
      break;
    case Accion::Lista:
      AlternarLista();
      break;
  }
}

void Teclado(const SDL_keysym &k) {
  if (k.sym != SDLK_ESCAPE) avisado = false;
  const Tecla *t = TeclaDe(k);
  if (TeclaNombre(k)) {
  } else if (ed.prueba) {
    if (t && t->accion == Accion::Prueba) {
      ed.prueba = false;
      Decir("edición");
    } else {
      TeclaPrueba(k);
    }
  } else if (Ejecutando()) {
    // While the window runs the source stays as it was: F5 comes back,
    // Escape ends the designer as it would, and with it the window.
    if (t && (t->accion == Accion::Prueba || t->accion == Accion::Escape)) Hacer(*t, k);
  } else if (TeclaPanel(k)) {
  } else if (t) {
    if (t->cierraCampo) CerrarPanel();
    Hacer(*t, k);
  }
  Repaint();
}

// A left press on the palette, the canvas or the panel.
void Eventos() {
  avisado = false;
  const int x = mouse_x - kLienzoX, y = mouse_y - kLienzoY;
  if (Ejecutando()) {
  } else if (ed.prueba) {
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

// Once a tick, before the tick's events: what the designer watches that
// sends it no event.
void CadaTic() {
  if (Vigilar()) Repaint();
  if (VigilarPrueba()) Repaint();
}

// The close box asks as Escape does when there are unsaved changes.
void Cerrar() {
  Escape();
  Repaint();
}

// The end of a drag on the canvas or of a press in test mode.
void Soltar() {
  SoltarLienzo();
  SoltarPrueba();
}

// Escape's end, or a signal's: a signal ends the designer as it ends every
// window of the toolkit, once the unsaved changes are in the recovery file.
int Parar() { return salir || SenalRecibida() != 0; }

const Ventana Disenador = {Repaint, Eventos, CadaTic, Teclado, Movimiento};
const Ronda Guardia = {Cerrar, Soltar, Parar};

void Uso(std::FILE *a) {
  std::fprintf(a, "Uso: clock-disenador [--check] [--] FICHERO | --help | --version\n");
}

// What --help and --version write, all of it, or exit code 1 and why not.
int Escrito() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "clock-disenador: no se pudo escribir en la salida: %s\n",
               std::strerror(errno));
  return 1;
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
  if (PonerVentana() != nullptr) return;
  const std::string error = SDL_GetError();
  ed.salaAncho = antes[0];
  ed.salaAlto = antes[1];
  SCREEN_WIDTH = AnchoDisenador();
  SCREEN_HEIGHT = AltoDisenador();
  if (PonerVentana() == nullptr) {
    // No window to draw on at all: the designer ends, as the clock does.
    std::fprintf(stderr, "Error al restablecer la ventana: %s\n", SDL_GetError());
    salir = true;
    codigo = 1;
    return;
  }
  negada[0] = ancho;
  negada[1] = alto;
  Decir("la ventana del diseñador no cambia de tamaño: " + error);
}

// The window's title: FILE, and a * while there are unsaved changes.
void Titulo() {
  SDL_WM_SetCaption(("clock-disenador " + ed.archivo + (ed.cambios ? " *" : "")).c_str(), nullptr);
}

}  // namespace
}  // namespace disenador

using namespace disenador;

int main(int argc, char **argv) {
  Amparar();
  ArmarSenales();
  vista = {Sala,
           [] {
             if (screen != nullptr) Titulo();
           },
           CerrarPanel};
  std::vector<std::string> archivos;
  bool comprobar = false, opciones = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (!opciones || a.size() < 2 || a[0] != '-') {
      archivos.push_back(a);
    } else if (a == "--") {
      opciones = false;
    } else if (a == "--help") {
      Uso(stdout);
      std::printf(
          "Dibuja una ventana del juego de widgets del reloj y escribe su fuente en FICHERO.\n"
          "  --check FICHERO  lee FICHERO como lo abriría, sin ventana: 0, o 2 y la línea\n"
          "  --version        la versión\n"
          "  --               lo que sigue es FICHERO, aunque empiece por -\n"
          "Las teclas (en clock-disenador(1) con los mensajes):\n%s",
          ListaDeTeclas().c_str());
      return Escrito();
    } else if (a == "--version") {
      std::printf("clock-disenador %s\n", CLOCK_VERSION);
      return Escrito();
    } else if (a == "--check") {
      comprobar = true;
    } else {
      std::fprintf(stderr, "clock-disenador: opción desconocida: %s\n", a.c_str());
      Uso(stderr);
      return 2;
    }
  }
  if (archivos.size() != 1) {
    Uso(stderr);
    return 2;
  }
  // A FILE that is not there yet opens as a new window; there is nothing
  // to check in it.
  struct stat datos {};
  if (comprobar && stat(archivos[0].c_str(), &datos) != 0 && errno == ENOENT) {
    std::fprintf(stderr, "%s: no existe\n", archivos[0].c_str());
    return 2;
  }
  ConservarMemoria();
  std::string error;
  if (!AbrirDiseno(archivos[0], error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (comprobar) {
    // What the designer shows but cannot edit, one line each: the file still opens.
    for (const Bloqueo &b : ed.fuente.bloqueos)
      std::fprintf(stderr, "%s\n", LineaBloqueo(archivos[0], b).c_str());
    return 0;
  }
  // The font is the library's own when none lies in the working directory.
  if (const int fallo = Abrir(AnchoDisenador(), AltoDisenador(), kGris, nullptr, "setam.ttf"))
    return fallo;
  SDL_EnableUNICODE(1);
  Titulo();
  CrearPaleta();
  if (ed.soloLectura) Decir(ed.archivo + ": solo lectura");
  if (const std::vector<Widget> en = EnUtf8(ed.widgets); !en.empty()) DecirUtf8(en);
  Ofrecer();
  Repaint();
  EnBucle(true);
  Bucle(Disenador, Guardia);
  TerminarEjecucion();
  const int senal = SenalRecibida();
  Despedir(senal != 0 || codigo != 0);
  clean_up();
  Rematar(senal);
  return codigo;
}
