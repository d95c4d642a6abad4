// The loop every window shares: which of a window's routines each event
// reaches, with what, and in which order a tick runs them; a window that
// leaves a routine out; what Amparar makes of a program's start.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bucle.h"
#include "eventos.h"
#include "pantalla.h"

namespace {

// What the window's routines saw, one word each, in order.
std::string visto;

void Anotar(const std::string &que) { visto += (visto.empty() ? "" : " ") + que; }
std::string Lugar(int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

void Repaint() { Anotar("Repaint"); }
void Eventos() { Anotar("Eventos" + Lugar(mouse_x, mouse_y)); }
void Timer() { Anotar("Timer"); }
void Teclado(const SDL_keysym &k) {
  Anotar("Teclado(" + std::to_string(k.sym) + "," + std::to_string(k.unicode) + ")");
}
void Movimiento(const SDL_MouseMotionEvent &m) { Anotar("Movimiento" + Lugar(m.x, m.y)); }

const Ventana kCompleta = {Repaint, Eventos, Timer, Teclado, Movimiento};
const Ventana kVacia = {nullptr, nullptr, nullptr, nullptr, nullptr};

class EnBucle : public EnPantalla {
 protected:
  void SetUp() override {
    EnPantalla::SetUp();
    visto.clear();
    Fquit = 0;
    mouse_x = mouse_y = -1;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  }
  void TearDown() override { Fquit = 0; }
};

TEST_F(EnBucle, CadaEventoASuRutina) {
  const struct {
    const char *what;
    SDL_Event event;
    const char *seen;  // by a window with every routine
    bool quits;
    int mx, my;  // stored position, -1 when untouched
  } cases[] = {
      {"a key with its character", Escrita(SDLK_a, 'a'), "Teclado(97,97)", false, -1, -1},
      {"Backspace", Escrita(SDLK_BACKSPACE, 8), "Teclado(8,8)", false, -1, -1},
      {"a key released", Tecla(SDLK_a, SDL_KEYUP), "", false, -1, -1},
      {"pointer motion", Mover(12, 34), "Movimiento(12,34)", false, -1, -1},
      {"left press", Raton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6), "Eventos(5,6)", false, 5,
       6},
      {"right press", Raton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 7, 8), "", false, 7, 8},
      {"left release", Raton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 9, 10), "Repaint", false, 9, 10},
      {"middle release", Raton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 2), "Repaint", false, 1, 2},
      {"quit request", DeTipo(SDL_QUIT), "", true, -1, -1},
      {"expose", DeTipo(SDL_VIDEOEXPOSE), "", false, -1, -1},
  };
  for (const auto &c : cases) {
    for (const Ventana *v : {&kCompleta, &kVacia}) {
      const bool completa = v == &kCompleta;
      visto.clear();
      Fquit = 0;
      mouse_x = mouse_y = -1;
      Despachar(*v, c.event);
      const char *window = completa ? "a window with every routine" : "a window without routines";
      EXPECT_EQ(visto, completa ? c.seen : "") << c.what << ", " << window;
      EXPECT_EQ(Fquit != 0, c.quits) << c.what << ", " << window;
      EXPECT_EQ(mouse_x, c.mx) << c.what << ", " << window;
      EXPECT_EQ(mouse_y, c.my) << c.what << ", " << window;
    }
  }
}

// The timer first, then the whole queue in order: a quit request does not
// stop the events behind it. Set, Fquit stays set.
TEST_F(EnBucle, UnTicTimerYLuegoLaCola) {
  SDL_Event cola[] = {Mover(3, 4), DeTipo(SDL_QUIT), Escrita(SDLK_x, 'x')};
  for (SDL_Event &e : cola) ASSERT_EQ(SDL_PushEvent(&e), 0);
  Tic(kCompleta);
  EXPECT_EQ(visto, "Timer Movimiento(3,4) Teclado(120,120)");
  EXPECT_EQ(Fquit, 1);
  visto.clear();
  Tic(kCompleta);
  EXPECT_EQ(visto, "Timer") << "an empty queue";
  EXPECT_EQ(Fquit, 1);
}

// The loop ticks until a routine sets Fquit, and not at all once it is set.
int ticsHastaSalir = 0;
void TimerQueSale() {
  Anotar("Timer");
  if (--ticsHastaSalir == 0) Fquit = 1;
}

TEST_F(EnBucle, BucleHastaFquit) {
  const Ventana ventana = {nullptr, nullptr, TimerQueSale, nullptr, nullptr};
  ticsHastaSalir = 3;
  Bucle(ventana);
  EXPECT_EQ(visto, "Timer Timer Timer");
  visto.clear();
  Bucle(ventana);
  EXPECT_EQ(visto, "") << "Fquit already set";
}

// A program's hooks beside its window's: each case's queue is pushed, then
// the loop runs until Fquit or Parar ends it. Parar turns true at the tick
// count ticsHastaParar (0 never) or on a q typed.
bool parar = false;
int ticsHastaParar = 0;
void Cerrar() { Anotar("Cerrar"); }
void Soltar() { Anotar("Soltar" + Lugar(mouse_x, mouse_y)); }
int Parar() { return parar; }
void TimerQuePara() {
  Anotar("Timer");
  if (--ticsHastaParar == 0) parar = true;
}
void TecladoQuePara(const SDL_keysym &k) {
  Teclado(k);
  if (k.sym == SDLK_q) parar = true;
}

TEST_F(EnBucle, UnaRondaRecibeLoSuyoYParaElBucle) {
  const Ventana ventana = {Repaint, nullptr, TimerQuePara, TecladoQuePara, nullptr};
  const Ronda completa = {Cerrar, Soltar, Parar}, vacia = {nullptr, nullptr, nullptr};
  const struct {
    const char *what;
    std::vector<SDL_Event> cola;
    const Ronda &ronda;
    bool yaParado;
    int tics;  // the tick whose Timer sets parar, 0 none
    const char *seen;
    int fquit;
    int queda;  // events left in the queue
  } cases[] = {
      {"a left release reaches Soltar at its position before Repaint, the close box Cerrar",
       {Raton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 9, 10),
        Raton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 2), DeTipo(SDL_QUIT), Escrita(SDLK_x, 'x')},
       completa,
       false,
       2,
       "Timer Soltar(9,10) Repaint Repaint Cerrar Teclado(120,120) Timer",
       0,
       0},
      {"without hooks a quit request sets Fquit and the tick's events still act",
       {Raton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 9, 10), DeTipo(SDL_QUIT), Escrita(SDLK_x, 'x')},
       vacia,
       false,
       0,
       "Timer Repaint Teclado(120,120)",
       1,
       0},
      {"Parar ends the loop before the next event, which stays queued",
       {Escrita(SDLK_a, 'a'), Escrita(SDLK_q, 'q'), Escrita(SDLK_b, 'b')},
       completa,
       false,
       0,
       "Timer Teclado(97,97) Teclado(113,113)",
       0,
       1},
      {"Parar already true: not a tick", {Escrita(SDLK_a, 'a')}, completa, true, 0, "", 0, 1},
  };
  for (const auto &c : cases) {
    visto.clear();
    Fquit = 0;
    parar = c.yaParado;
    ticsHastaParar = c.tics;
    for (SDL_Event e : c.cola) ASSERT_EQ(SDL_PushEvent(&e), 0) << c.what;
    Bucle(ventana, c.ronda);
    EXPECT_EQ(visto, c.seen) << c.what;
    EXPECT_EQ(Fquit, c.fquit) << c.what;
    int queda = 0;
    for (SDL_Event e; SDL_PollEvent(&e);) ++queda;
    EXPECT_EQ(queda, c.queda) << c.what;
  }
}

// In a process of its own, since the flag a signal sets is never cleared:
// standard output and error closed, the signal raised before Amparar (held
// blocked, as a launcher may leave it) or after SDL has started; SDL's start
// leaves the handlers alone, SIGPIPE stays ignored, the standard descriptors
// are /dev/null, and the next tick sets Fquit. Each fault is written to the
// descriptor that was standard error.
[[noreturn]] void Amparado(int senal, bool antes) {
  const int aviso = dup(2);
  close(1);
  close(2);
  sigset_t sola;
  sigemptyset(&sola);
  sigaddset(&sola, senal);
  if (antes) {
    sigprocmask(SIG_BLOCK, &sola, nullptr);
    raise(senal);
  }
  Amparar();
  struct sigaction propia;
  sigaction(senal, nullptr, &propia);
  std::string fallos;
  struct stat nulo, vista;
  stat("/dev/null", &nulo);
  for (int fd : {1, 2}) {
    if (fstat(fd, &vista) != 0 || vista.st_rdev != nulo.st_rdev || !S_ISCHR(vista.st_mode))
      fallos += "descriptor " + std::to_string(fd) + " is not /dev/null; ";
  }
  if (propia.sa_handler == SIG_DFL || propia.sa_handler == SIG_IGN)
    fallos += "no handler of its own; ";
  if (!init(40, 30)) fallos += std::string("init failed: ") + SDL_GetError() + "; ";
  struct sigaction tras;
  sigaction(senal, nullptr, &tras);
  if (tras.sa_handler != propia.sa_handler) fallos += "SDL's start replaced the handler; ";
  sigaction(SIGPIPE, nullptr, &tras);
  if (tras.sa_handler != SIG_IGN) fallos += "SIGPIPE is no longer ignored; ";
  if (!antes) raise(senal);
  Fquit = 0;
  Tic(kVacia);
  if (Fquit != 1)
    fallos += "the tick after the signal left Fquit at " + std::to_string(Fquit) + "; ";
  clean_up();
  if (write(aviso, fallos.data(), fallos.size()) < 0) std::_Exit(2);
  std::_Exit(fallos.empty() ? 0 : 1);
}

TEST(Amparar, UnaSenalTerminaElBucleAunqueLlegueAntesQueSDL) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int senal : {SIGTERM, SIGINT, SIGHUP}) {
    for (bool antes : {true, false}) {
      EXPECT_EXIT(Amparado(senal, antes), ::testing::ExitedWithCode(0), "^$")
          << strsignal(senal) << (antes ? ", raised before Amparar" : ", raised after SDL started");
    }
  }
}

}  // namespace
