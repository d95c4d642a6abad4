#include "bucle.h"

#include <fcntl.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <initializer_list>

#include "pixel.h"
#include "xgrafi.h"

int Fquit = 0;
int mouse_x = 0;
int mouse_y = 0;
SDL_Event event;

namespace {

// Set by the handler of SIGTERM, SIGINT and SIGHUP, never cleared: a signal
// that comes while a tick runs is read at the next tick's end.
volatile sig_atomic_t senal = 0;

void Senal(int) { senal = 1; }

// The keys down when the window opened that have not been released since,
// a bit for each scancode.
unsigned char retenidas[32];

bool EnMapa(const unsigned char mapa[32], Uint8 scancode) {
  return mapa[scancode / 8] >> (scancode % 8) & 1;
}

bool Retenida(Uint8 scancode) { return EnMapa(retenidas, scancode); }

// Whether the display has the key down now.
bool Abajo(Uint8 scancode) {
  unsigned char abajo[32];
  TeclasAbajo(abajo);
  return EnMapa(abajo, scancode);
}

void Soltar(Uint8 scancode) {
  retenidas[scancode / 8] =
      static_cast<unsigned char>(retenidas[scancode / 8] & ~(1u << (scancode % 8)));
}

// A key released while no window of the program had the keyboard reaches
// it as no event: the display is asked again, while any key is held.
void SoltarLasLevantadas() {
  bool alguna = false;
  for (unsigned char bits : retenidas) alguna = alguna || bits != 0;
  if (!alguna) return;
  unsigned char abajo[32];
  TeclasAbajo(abajo);
  for (int i = 0; i < 32; ++i) retenidas[i] = static_cast<unsigned char>(retenidas[i] & abajo[i]);
}

// A descriptor of 0, 1 and 2 that is closed would be the next one a library
// opens (the X connection, a sound device): what is printed would go there.
// With the lower ones open, the descriptor /dev/null opens on is this one.
void AbrirEstandar(int fd) {
  if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
}

// A signal the program starts with ignored was ignored on purpose: nohup
// ignores SIGHUP, a shell ignores SIGINT for a job it starts in the
// background. Ignored it stays.
bool Ignorada(int s) {
  struct sigaction actual;
  return sigaction(s, nullptr, &actual) == 0 && actual.sa_handler == SIG_IGN;
}

}  // namespace

void Amparar() {
  for (int fd = 0; fd <= 2; ++fd) AbrirEstandar(fd);
  std::signal(SIGPIPE, SIG_IGN);
  // SDL installs its own handler only where it finds the default one.
  struct sigaction accion;
  std::memset(&accion, 0, sizeof accion);
  accion.sa_handler = Senal;
  sigemptyset(&accion.sa_mask);
  accion.sa_flags = SA_RESTART;
  sigset_t senales;
  sigemptyset(&senales);
  for (int s : {SIGTERM, SIGINT, SIGHUP}) {
    if (!Ignorada(s)) sigaction(s, &accion, nullptr);
    sigaddset(&senales, s);
  }
  // A launcher may leave them blocked; one already pending is taken here.
  sigprocmask(SIG_UNBLOCK, &senales, nullptr);
}

int Abrir(int width, int height, SDL_Color inicio, const char *picture, const char *fontFile) {
  if (!init(width, height)) return 1;
  TeclasAbajo(retenidas);
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, inicio.r, inicio.g, inicio.b));
  if (SDL_Flip(screen) == -1) return 3;
  if (!load_files(picture, nullptr, fontFile)) return 2;
  return 0;
}

namespace {

void Llamar(void (*rutina)()) {
  if (rutina != nullptr) rutina();
}

void Posicion(const SDL_MouseButtonEvent &button) {
  mouse_x = button.x;
  mouse_y = button.y;
}

// The hooks of a window that hands the loop none.
constexpr Ronda kSinRonda = {nullptr, nullptr, nullptr};

bool Parado(const Ronda &ronda) { return ronda.Parar != nullptr && ronda.Parar() != 0; }

void Despachar(const Ventana &ventana, const Ronda &ronda, const SDL_Event &recibido) {
  // Positions come in the pixels of the window, which the layer may enlarge.
  const SDL_Event e = AlPixel(recibido);
  switch (e.type) {
    case SDL_KEYDOWN:
      // Over SDL2 a key held since before the window opened comes as a new press.
      if (Retenida(e.key.keysym.scancode)) break;
      if (ventana.Teclado != nullptr) ventana.Teclado(e.key.keysym);
      break;
    case SDL_KEYUP:
      // SDL passes on releases of a key still down: half of the X server's
      // repeat, when its press is not yet read, and over SDL2 its keyboard
      // reset as the focus goes. A key held since the window opened is let
      // go only once the display has it up; the press after it stays held.
      if (Retenida(e.key.keysym.scancode) && Abajo(e.key.keysym.scancode)) break;
      Soltar(e.key.keysym.scancode);
      break;
    case SDL_MOUSEMOTION:
      if (ventana.Movimiento != nullptr) ventana.Movimiento(e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
      Posicion(e.button);
      if (e.button.button == SDL_BUTTON_LEFT) Llamar(ventana.Eventos);
      break;
    case SDL_MOUSEBUTTONUP:
      Posicion(e.button);
      if (e.button.button == SDL_BUTTON_LEFT) Llamar(ronda.Soltar);
      Llamar(ventana.Repaint);
      break;
    case SDL_QUIT:
      if (ronda.Cerrar != nullptr)
        ronda.Cerrar();
      else
        Fquit = 1;
      break;
    default:
      break;
  }
}

void Tic(const Ventana &ventana, const Ronda &ronda) {
  SDL_Delay(19);
  Llamar(ventana.Timer);
  SoltarLasLevantadas();
  // The whole queue is drained, unless the program's Parar says otherwise:
  // events behind the one that sets Fquit still act.
  while (!Parado(ronda) && SDL_PollEvent(&event)) Despachar(ventana, ronda, event);
  // Read after the drain, as a quit request at the queue's end would be; a
  // signal that comes later is read by the next tick, 19 ms on.
  if (Senalado()) Fquit = 1;
}

}  // namespace

void Despachar(const Ventana &ventana, const SDL_Event &e) { Despachar(ventana, kSinRonda, e); }

void Tic(const Ventana &ventana) { Tic(ventana, kSinRonda); }

int Senalado() { return senal != 0; }

void Bucle(const Ventana &ventana) { Bucle(ventana, kSinRonda); }

void Bucle(const Ventana &ventana, const Ronda &ronda) {
  while (Fquit == 0 && !Parado(ronda)) Tic(ventana, ronda);
}
