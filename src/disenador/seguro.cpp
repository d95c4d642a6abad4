// Keeping the user's work: Ctrl+S with the on-disk check, Save As, reading
// FILE again and taking the recovery file as undoable steps, the recovery
// file kept while edits are unsaved, and the signals that end the designer.
#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "archivo.h"
#include "bucle.h"
#include "cerrojo.h"
#include "ventana.h"

namespace disenador {

namespace {

// The recovery file is written this long after the first edit it does not
// hold yet: a run of typing reaches it every second, not at each key.
constexpr Uint32 kRecuperacionMs = 1000;
// How often FILE on the disk is looked at.
constexpr Uint32 kMiradaMs = 500;

std::optional<Huella> rehusada;    // FILE as it was when a save was refused
std::optional<Huella> avisada;     // FILE as it was when its change was said
bool recuperacionNuestra = false;  // the recovery file holds this run's edits
bool ofrecida = false;             // a recovery file of an earlier run is offered
std::string errorRecuperacion;     // the latest failure to write it, said once
unsigned long vistas = 0;          // the edits the recovery file has seen
bool pendiente = false;
Uint32 pendienteDesde = 0, mirada = 0;
std::optional<std::string> existente;  // a Save As name said to exist: Enter again writes it
bool enBucle = false;
Cerrojo cerrojo;  // the place of this run's recovery file among FILE's

// This run's recovery file.
std::string Nuestra() { return Recuperacion(ed.archivo, cerrojo.Puesto()); }

// Holds a place for FILE's recovery file and says so when another designer
// has FILE open, as its edits are then kept apart.
void Apartar(bool conRecuperacion) {
  cerrojo.Tomar(ed.archivo, conRecuperacion);
  if (!cerrojo.Compartido()) return;
  const std::string pid = cerrojo.Otro() > 0 ? " (pid " + std::to_string(cerrojo.Otro()) + ")" : "";
  Decir(ed.archivo + ": otro diseñador lo tiene abierto" + pid +
        "; los cambios sin guardar de este van a " + Nuestra());
}

// SIGQUIT, SIGUSR1 and SIGUSR2, the signals the toolkit does not catch: the
// handler only notes which came; the loop acts on it.
volatile sig_atomic_t senalPropia = 0;
void Notar(int s) { senalPropia = s; }
constexpr int kSenalesPropias[] = {SIGQUIT, SIGUSR1, SIGUSR2};

bool Leer(const std::string &archivo, std::string &bytes, Fuente &f, Huella *huella) {
  bool existe = false;
  std::string error;
  if (!LeerArchivo(archivo, bytes, existe, error, huella)) {
    Decir(error);
    return false;
  }
  if (!existe) {
    Decir(archivo + ": no está en el disco; nada que leer");
    return false;
  }
  if (!Cortar(bytes, archivo, f, error)) {
    Decir(error);
    return false;
  }
  return true;
}

// A save's text in FILE's place; ed follows what was written.
bool Escribir(const std::string &archivo, const std::string &texto) {
  std::string error;
  Huella escrita;
  if (!EscribirArchivo(archivo, texto, error, &escrita)) {
    Decir(error);
    return false;
  }
  if (recuperacionNuestra) std::remove(Nuestra().c_str());
  recuperacionNuestra = false;
  ed.leida = escrita;
  ed.guardado = texto;
  ed.marca = ed.historia.Hechas().size();
  rehusada.reset();
  avisada.reset();
  return true;
}

// The unsaved edits in the recovery file, or the run's recovery file gone
// when nothing is unsaved. Whether it said something.
bool PonerRecuperacion() {
  const std::string recuperacion = Nuestra();
  if (!ed.cambios) {
    if (recuperacionNuestra) std::remove(recuperacion.c_str());
    recuperacionNuestra = false;
    return false;
  }
  std::string error;
  if (EscribirRecuperacion(ed.archivo, ed.fuente.Unir(), error, cerrojo.Puesto())) {
    recuperacionNuestra = true;
    ofrecida = false;
    errorRecuperacion.clear();
    return false;
  }
  if (error == errorRecuperacion) return false;
  errorRecuperacion = error;
  Decir(error);
  return true;
}

// FILE changed on the disk since it was read or written, said once a change.
bool MirarDisco() {
  const Huella ahora = Medir(ed.archivo, false);
  if (Igual(ahora, ed.leida, false) || (avisada && Igual(ahora, *avisada, false))) return false;
  avisada = ahora;
  Decir(ed.archivo + ": cambió en el disco; Ctrl+L lo lee otra vez");
  return true;
}

void GuardarComo(const std::string &nombre) {
  if (nombre.empty()) {
    ed.aviso = "guardar como: falta el nombre";
    return;
  }
  // FILE's own name is a save, on-disk check and all.
  if (nombre == ed.archivo) {
    ed.nombre.reset();
    Guardar();
    return;
  }
  if (SoloLectura(nombre)) {
    Decir(nombre + ": solo lectura; no se guarda");
    return;
  }
  if (Medir(nombre, false).existe && existente != nombre) {
    existente = nombre;
    Decir(nombre + ": ya existe; Enter otra vez lo sobrescribe, Escape no");
    return;
  }
  existente.reset();
  if (!Escribir(nombre, ed.fuente.Unir())) {
    ed.nombre.reset();
    return;
  }
  ed.nombre.reset();
  ed.archivo = nombre;
  ed.soloLectura = false;
  ofrecida = false;  // the recovery file offered was the other name's
  Refrescar();
  if (vista.Titulo) vista.Titulo();  // the title names the new FILE
  Decir(nombre + ": guardado; ahora es el archivo");
  // A recovery file some designer left beside the new name stays its.
  Apartar(false);
}

void Rellenar(std::string &texto, Uint16 u) {
  if (u < 0x80) {
    texto += static_cast<char>(u);
  } else if (u < 0x800) {
    texto += static_cast<char>(0xC0 | (u >> 6));
    texto += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    texto += static_cast<char>(0xE0 | (u >> 12));
    texto += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    texto += static_cast<char>(0x80 | (u & 0x3F));
  }
}

void Borrar(std::string &texto) {
  while (!texto.empty() && (static_cast<unsigned char>(texto.back()) & 0xC0) == 0x80)
    texto.pop_back();
  if (!texto.empty()) texto.pop_back();
}

}  // namespace

void Guardar() {
  ed.soloLectura = SoloLectura(ed.archivo);
  if (ed.soloLectura) {
    Decir(ed.archivo + ": solo lectura; no se guarda");
    return;
  }
  const Huella ahora = Medir(ed.archivo, true);
  if (!Igual(ahora, ed.leida, true) && !(rehusada && Igual(ahora, *rehusada, true))) {
    rehusada = ahora;
    avisada = ahora;
    Decir(ed.archivo +
          ": cambió en el disco desde que se leyó; no se guarda (Ctrl+S otra vez lo sobrescribe, "
          "Ctrl+L lo lee otra vez)");
    return;
  }
  if (!Escribir(ed.archivo, ed.fuente.Unir())) return;
  Refrescar();
  Decir(ed.archivo + ": guardado");
}

void PedirNombre() {
  ed.nombre = "";
  existente.reset();
  Decir("guardar como: escriba el nombre, Enter guarda, Escape no");
}

bool TeclaNombre(const SDL_keysym &k) {
  if (!ed.nombre) return false;
  if (k.sym == SDLK_ESCAPE) {
    ed.nombre.reset();
    existente.reset();
    Decir("guardar como: no");
    return true;
  }
  if (k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) {
    GuardarComo(*ed.nombre);
    return true;
  }
  if (k.sym == SDLK_BACKSPACE)
    Borrar(*ed.nombre);
  else if (k.unicode >= 0x20 && k.unicode != 0x7F)
    Rellenar(*ed.nombre, k.unicode);
  else
    return true;
  existente.reset();
  ed.aviso = "guardar como: " + *ed.nombre;
  return true;
}

void Recargar() {
  std::string bytes;
  Fuente nueva;
  Huella leida;
  if (!Leer(ed.archivo, bytes, nueva, &leida)) return;
  ed.guardado = bytes;
  ed.leida = leida;
  rehusada.reset();
  avisada.reset();
  Cambiar(std::move(nueva), "leer " + ed.archivo + " otra vez");
  Decir(ed.archivo + ": leído otra vez; Ctrl+Z vuelve a lo de antes");
}

void Recuperar() {
  if (!ofrecida) {
    Decir("nada que recuperar");
    return;
  }
  const std::string recuperacion = Nuestra();
  std::string bytes;
  Fuente nueva;
  if (!Leer(recuperacion, bytes, nueva, nullptr)) return;
  ofrecida = false;
  recuperacionNuestra = true;
  Cambiar(std::move(nueva), "tomar " + recuperacion);
  Decir(ed.archivo + ": tomados los cambios de " + recuperacion + "; Ctrl+Z vuelve a lo de antes");
}

void Ofrecer() {
  Apartar(true);
  const std::string recuperacion = Nuestra();
  for (const std::string &de : {ed.archivo, recuperacion})
    for (const std::string &linea : Restos(de)) Decir(linea);
  std::string bytes, error;
  bool existe = false;
  Huella huella;
  if (!LeerArchivo(recuperacion, bytes, existe, error, &huella)) {
    Decir(error);
    return;
  }
  if (!existe) return;
  // A copy of what FILE holds keeps nothing of its own.
  if (bytes == ed.guardado) {
    std::remove(recuperacion.c_str());
    return;
  }
  const bool nueva =
      !ed.leida.existe || huella.segundos > ed.leida.segundos ||
      (huella.segundos == ed.leida.segundos && huella.nanosegundos > ed.leida.nanosegundos);
  ofrecida = true;
  Decir(ed.archivo + ": hay cambios sin guardar en " + recuperacion +
        (nueva ? "" : ", más viejos que el archivo") + "; Ctrl+R los toma");
}

bool Vigilar() {
  const Uint32 ahora = SDL_GetTicks();
  bool dicho = false;
  if (ed.ediciones != vistas) {
    vistas = ed.ediciones;
    if (!pendiente) pendienteDesde = ahora;
    pendiente = true;
  }
  if (pendiente && ahora - pendienteDesde >= kRecuperacionMs) {
    pendiente = false;
    dicho = PonerRecuperacion();
  }
  // While a name is typed the status line is the name's.
  if (!ed.nombre && ahora - mirada >= kMiradaMs) {
    mirada = ahora;
    dicho = MirarDisco() || dicho;
  }
  return dicho;
}

namespace {

// Xlib ends the designer with exit when its X server goes: the edits go to
// the recovery file on the way out.
void AlPerderLaPantalla() {
  if (enBucle) Despedir(true);
}

}  // namespace

void ArmarSenales() {
  struct sigaction accion {};
  accion.sa_handler = Notar;
  sigemptyset(&accion.sa_mask);
  accion.sa_flags = SA_RESTART;
  sigset_t senales;
  sigemptyset(&senales);
  for (int s : kSenalesPropias) {
    // One that comes ignored (nohup, a launcher's choice) stays ignored.
    struct sigaction antes {};
    if (sigaction(s, nullptr, &antes) == 0 && antes.sa_handler == SIG_IGN) continue;
    sigaction(s, &accion, nullptr);
    sigaddset(&senales, s);
  }
  sigprocmask(SIG_UNBLOCK, &senales, nullptr);
  std::atexit(AlPerderLaPantalla);
}

int SenalRecibida() {
  return senalPropia != 0 ? static_cast<int>(senalPropia) : Senalado() ? SIGTERM : 0;
}

void EnBucle(bool dentro) { enBucle = dentro; }

void Despedir(bool guardar) {
  enBucle = false;
  const std::string recuperacion = Nuestra();
  if (!guardar || !ed.cambios) {
    if (recuperacionNuestra) std::remove(recuperacion.c_str());
  } else {
    std::string error;
    if (EscribirRecuperacion(ed.archivo, ed.fuente.Unir(), error, cerrojo.Puesto()))
      Decir(ed.archivo + ": cambios sin guardar en " + recuperacion);
    else
      Decir(error);
  }
  cerrojo.Soltar();
}

void Rematar(int senal) {
  for (int s : kSenalesPropias) {
    if (s != senal) continue;
    std::signal(s, SIG_DFL);
    std::raise(s);
  }
}

}  // namespace disenador
