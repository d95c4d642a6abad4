// The tick's counters and the dispatch of each kind of event.
#include "eventos.h"
#include "reloj_fixture.h"

// With no input the first timed redraw comes on tick 51, then every 51 ticks.
TEST_F(EnReloj, TimedRedrawEvery51Ticks) {
  for (int tick = 1; tick <= 153; ++tick) {
    Llenar(screen, kNegro);
    MiTimer();
    const bool expected = tick % 51 == 0;
    EXPECT_EQ(Repintado(), expected) << "tick " << tick;
  }
}

TEST_F(EnReloj, CountersReload) {
  for (int tick = 1; tick <= 81; ++tick) {
    MiTimer();
    if (tick == 10) {
      EXPECT_EQ(tiempo1, 0);
    } else if (tick == 11) {
      EXPECT_EQ(tiempo1, 10) << "tiempo1 reloads on its 11th tick";
    }
  }
  EXPECT_EQ(tiempo2, 80) << "tiempo2 reloads on tick 81";
  EXPECT_EQ(tiempo3, 50 - (81 - 51)) << "tiempo3 reloaded on tick 51";
}

TEST_F(EnReloj, DispatchTable) {
  const struct {
    const char *what;
    SDL_Event event;
    bool quits, repaints;
    int mx, my;  // position stored, -1 when it must stay untouched
  } cases[] = {
      {"R", Tecla(SDLK_r), false, true, -1, -1},
      {"Shift+R", Tecla(SDLK_r, SDL_KEYDOWN, KMOD_LSHIFT), false, true, -1, -1},
      {"Escape", Tecla(SDLK_ESCAPE), true, false, -1, -1},
      {"F1", Tecla(SDLK_F1), false, true, -1, -1},
      {"F2", Tecla(SDLK_F2), false, true, -1, -1},
      {"another key", Tecla(SDLK_a), false, false, -1, -1},
      {"F3", Tecla(SDLK_F3), false, false, -1, -1},
      {"R released", Tecla(SDLK_r, SDL_KEYUP), false, false, -1, -1},
      {"Escape released", Tecla(SDLK_ESCAPE, SDL_KEYUP), false, false, -1, -1},
      {"left press on EXIT", Raton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, 150), true, false,
       150, 150},
      {"left press on EXIT's corner", Raton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 101, 141), true,
       false, 101, 141},
      {"left press on EXIT's outline", Raton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 150), false,
       false, 100, 150},
      {"right press on EXIT", Raton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 150, 150), false, false,
       150, 150},
      {"middle press on EXIT", Raton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 150, 150), false,
       false, 150, 150},
      {"left release on EXIT", Raton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 150), false, true,
       150, 150},
      {"right release", Raton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 6), false, true, 5, 6},
      {"wheel step", Raton(SDL_MOUSEBUTTONUP, SDL_BUTTON_WHEELUP, 7, 8), false, true, 7, 8},
      {"pointer motion", DeTipo(SDL_MOUSEMOTION), false, false, -1, -1},
      {"quit request", DeTipo(SDL_QUIT), true, false, -1, -1},
      {"focus change", DeTipo(SDL_ACTIVEEVENT), false, false, -1, -1},
      {"expose", DeTipo(SDL_VIDEOEXPOSE), false, false, -1, -1},
  };
  for (const auto &c : cases) {
    Fquit = 0;
    mouse_x = mouse_y = -1;
    Llenar(screen, kNegro);
    Despachar(Reloj, c.event);
    EXPECT_EQ(Fquit != 0, c.quits) << c.what;
    EXPECT_EQ(Repintado(), c.repaints) << c.what;
    EXPECT_EQ(mouse_x, c.mx) << c.what;
    EXPECT_EQ(mouse_y, c.my) << c.what;
  }
}

TEST_F(EnReloj, F2SetsTheSameWindowAgain) {
  Despachar(Reloj, Tecla(SDLK_F2));
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->w, 480);
  EXPECT_EQ(screen->h, 180);
  EXPECT_EQ(screen->format->BitsPerPixel, 32);
  EXPECT_TRUE(Repintado());
}

// When F2 cannot have the window back, nothing draws to the missing surface:
// the clock says so, asks to end, and ends with its own exit code. The reason
// after our prefix is SDL_GetError's, whose words differ between SDLs.
TEST_F(EnReloj, F2WithoutAWindowEnds) {
  Cambio<int> bpp(SCREEN_BPP, 7);  // a depth no video mode accepts
  const std::string out = Salida([] {
    Despachar(Reloj, Tecla(SDLK_F2));
    Despachar(Reloj, Tecla(SDLK_r));
    Despachar(Reloj, Tecla(SDLK_F1));
    Despachar(Reloj, Raton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 150));
    MiTimer();
    for (int i = 0; i < 51; ++i) MiTimer();
  });
  EXPECT_EQ(screen, nullptr);
  const std::string prefijo = "Error al restablecer la ventana: ";
  EXPECT_EQ(out.compare(0, prefijo.size(), prefijo), 0) << out;
  EXPECT_GT(out.size(), prefijo.size() + 1) << "SDL's reason follows: " << out;
  EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
  EXPECT_EQ(Fquit, 1);
  EXPECT_EQ(exitCode, 4) << "the exit code the README gives for a window F2 cannot have back";
}

// A press and its release pending in one drain: the press ends the program
// through EXIT and the release still repaints.
TEST_F(EnReloj, ReleaseAfterExitStillRepaints) {
  Despachar(Reloj, Raton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 150, 150));
  Despachar(Reloj, Raton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 150, 150));
  EXPECT_EQ(Fquit, 1);
  EXPECT_TRUE(Repintado());
}
