// The window's scale: the scale an Xft.dpi text and OBJETOS_ESCALA give,
// the enlarging of the 1x picture on every pixel size (each pixel a square,
// nothing past the enlarged picture written), and init at a scale of 2: the
// layer's 1x surface shown enlarged by SDL_Flip, on either SDL.
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "escala.h"
#include "pantalla.h"

namespace {

struct Dpi {
  const char *texto;  // null: the server has no Xft.dpi
  int escala;
};

std::ostream &operator<<(std::ostream &os, const Dpi &c) {
  return os << "Xft.dpi " << (c.texto ? c.texto : "(none)") << " -> " << c.escala;
}

class DeDpi : public ::testing::TestWithParam<Dpi> {};

TEST_P(DeDpi, IsTheDpiOver96RoundedDownFromOneToTheLargest) {
  const Dpi &c = GetParam();
  EXPECT_EQ(EscalaDeDpi(c.texto), c.escala) << c;
}

INSTANTIATE_TEST_SUITE_P(Casos, DeDpi,
                         ::testing::Values(Dpi{nullptr, 1}, Dpi{"", 1}, Dpi{"dpi", 1}, Dpi{"0", 1},
                                           Dpi{"-192", 1}, Dpi{"nan", 1}, Dpi{"96", 1},
                                           Dpi{"144", 1}, Dpi{"191.9", 1}, Dpi{"192", 2},
                                           Dpi{"192.0", 2}, Dpi{"287", 2}, Dpi{"288", 3},
                                           Dpi{" 384", 4}, Dpi{"768", kEscalaMayor},
                                           Dpi{"1e9", kEscalaMayor}, Dpi{"inf", kEscalaMayor}));

// Sets an environment variable while it lives, then takes it away.
class Variable {
 public:
  Variable(const char *nombre, const char *valor) : nombre_(nombre) { setenv(nombre, valor, 1); }
  ~Variable() { unsetenv(nombre_); }
  Variable(const Variable &) = delete;
  Variable &operator=(const Variable &) = delete;

 private:
  const char *nombre_;
};

TEST(Pedida, ObjetosEscalaIsAWholeNumberFromOneUpElseNotAsked) {
  const struct {
    const char *valor;
    int escala;
  } casos[] = {{"1", 1},  {"2", 2}, {"3", 3}, {"99", kEscalaMayor}, {"0", 1}, {"-2", 1},
               {"2x", 1}, {"", 1},  {"x", 1}};
  for (const auto &c : casos) {
    Variable pedida("OBJETOS_ESCALA", c.valor);
    // Without X the Xft.dpi is not read: what is not a scale counts as 1.
    EXPECT_EQ(EscalaPedida(false), c.escala) << "OBJETOS_ESCALA=\"" << c.valor << "\"";
  }
}

TEST(QueCabe, IsTheLargestWholeScaleAtWhichTheWindowFitsFromOneToTheAsked) {
  const struct {
    int veces, ancho, alto, anchoDisponible, altoDisponible, escala;
  } casos[] = {
      {8, 480, 180, 1280, 1024, 2},  // the width limits
      {8, 180, 480, 1024, 1280, 2},  // the height limits
      {8, 760, 300, 1280, 1024, 1},  // the designer at Xft.dpi 9999
      {3, 480, 180, 1440, 540, 3},   // exactly three times fits
      {3, 480, 180, 1439, 540, 2},   // one pixel short of it does not
      {2, 480, 180, 3840, 2160, 2},  // room for more: only what was asked
      {4, 800, 600, 640, 480, 1},    // larger than the screen even at 1x: 1
      {4, 480, 180, 0, 0, 4},        // the screen's size not known: as asked
      {4, 480, 180, 1000, 0, 2},     // only the width known
  };
  for (const auto &c : casos) {
    EXPECT_EQ(EscalaQueCabe(c.veces, c.ancho, c.alto, c.anchoDisponible, c.altoDisponible),
              c.escala)
        << c.veces << " times " << c.ancho << "x" << c.alto << " on " << c.anchoDisponible << "x"
        << c.altoDisponible;
  }
}

// X's error codes BadWindow (3), BadDrawable (9), BadMatch (8) and BadAlloc (11).
TEST(Ajena, OnlyAWindowThatIsGoneAndNoneOfTheProgramsIsAnotherClients) {
  const unsigned long ventana = 0x400003, gestionada = 0x400001, completa = 0x400005;
  const unsigned long marco = 0x1000130;
  const struct {
    int codigo;
    unsigned long recurso;
    bool ajena;
  } casos[] = {
      {3, marco, true},    {9, marco, true},       {8, marco, false},    {11, marco, false},
      {3, ventana, false}, {3, gestionada, false}, {9, completa, false},
  };
  for (const auto &c : casos) {
    EXPECT_EQ(VentanaAjena(c.codigo, c.recurso, {ventana, gestionada, completa}), c.ajena)
        << "error " << c.codigo << " about 0x" << std::hex << c.recurso;
  }
}

// A picture of w x h pixels of the given size, each pixel's bytes its own.
SDL_Surface *Numerada(int bytes, int w, int h) {
  SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8 * bytes, 0, 0, 0, 0);
  if (s == nullptr) return nullptr;
  Uint8 *p = static_cast<Uint8 *>(s->pixels);
  for (int i = 0; i < s->pitch * h; ++i) p[i] = static_cast<Uint8>(1 + i * 7);
  return s;
}

TEST(Ampliar, EachPixelBecomesASquareAndNothingElseIsWritten) {
  for (int bytes = 1; bytes <= 4; ++bytes) {
    for (int n = 1; n <= 3; ++n) {
      SDL_Surface *foto = Numerada(bytes, 5, 3);
      // The window is wider and taller than the enlarged picture: the rest stays as it was.
      SDL_Surface *ventana =
          SDL_CreateRGBSurface(SDL_SWSURFACE, 5 * n + 3, 3 * n + 2, 8 * bytes, 0, 0, 0, 0);
      ASSERT_NE(foto, nullptr);
      ASSERT_NE(ventana, nullptr);
      std::memset(ventana->pixels, 0xAB, static_cast<size_t>(ventana->pitch * ventana->h));
      const std::vector<Uint8> antes(
          static_cast<Uint8 *>(ventana->pixels),
          static_cast<Uint8 *>(ventana->pixels) + ventana->pitch * ventana->h);
      Ampliar(foto, ventana, n);
      const Uint8 *v = static_cast<const Uint8 *>(ventana->pixels);
      const Uint8 *f = static_cast<const Uint8 *>(foto->pixels);
      int distintos = 0;
      for (int y = 0; y < ventana->h; ++y) {
        for (int i = 0; i < ventana->pitch; ++i) {
          const int x = i / bytes;
          const bool dentro = i < 5 * n * bytes && y < 3 * n;
          const Uint8 esperado = dentro ? f[(y / n) * foto->pitch + (x / n) * bytes + i % bytes]
                                        : antes[static_cast<size_t>(y * ventana->pitch + i)];
          if (v[y * ventana->pitch + i] != esperado && distintos++ < 3) {
            ADD_FAILURE() << bytes << " bytes a pixel, scale " << n << ": byte " << i % bytes
                          << " of (" << x << ", " << y << ") is " << int(v[y * ventana->pitch + i])
                          << ", expected " << int(esperado);
          }
        }
      }
      SDL_FreeSurface(foto);
      SDL_FreeSurface(ventana);
    }
  }
}

// init at OBJETOS_ESCALA=2: the surface to draw on stays 1x and SDL_Flip
// shows it on a window twice as large, each pixel a 2 x 2 square; unless,
// over sdl12-compat, the user set its own scaling, which is left to it.
TEST(Ampliada, InitAtTwoShowsTheOneTimesSurfaceEnlarged) {
  const Rgb kTinta{200, 10, 40};
  for (const bool propia : {false, true}) {
    Apagar();
    Variable pedida("OBJETOS_ESCALA", "2");
    if (propia) setenv("SDL12COMPAT_WINDOW_SCALING", "1", 1);
    int abierta = 0;
    Salida([&] { abierta = init(480, 180); });
    ASSERT_EQ(abierta, 1);
    SDL_Surface *video = SDL_GetVideoSurface();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(screen->w, 480) << "the surface to draw on stays 1x";
    EXPECT_EQ(screen->h, 180);
    const char *caso = propia ? "with SDL12COMPAT_WINDOW_SCALING=1" : "";
    if (propia && SobreSDL2()) {
      EXPECT_EQ(screen, video) << caso << ": sdl12-compat's own scaling is the user's";
    } else {
      ASSERT_NE(screen, video) << caso << ": the layer draws on a 1x surface in the window's place";
      EXPECT_EQ(video->w, 960) << caso;
      EXPECT_EQ(video->h, 360) << caso;
      Llenar(screen, kNegro);
      putpixel(3, 5,
               {static_cast<Uint8>(kTinta.r), static_cast<Uint8>(kTinta.g),
                static_cast<Uint8>(kTinta.b), 0});
      EXPECT_EQ(SDL_Flip(screen), 0);
      for (int y = 9; y <= 12; ++y) {
        for (int x = 5; x <= 8; ++x) {
          const bool tinta = x >= 6 && x <= 7 && y >= 10 && y <= 11;
          EXPECT_EQ(Pixel(video, x, y), tinta ? kTinta : kNegro)
              << caso << " window pixel " << Texto({x, y});
        }
      }
    }
    clean_up();
    unsetenv("SDL12COMPAT_WINDOW_SCALING");
  }
  screen = nullptr;
  AbrirPantalla();
}

// Enlarged by 2, a mouse event's position and motion come back to the 1x
// picture's pixels, halves dropped toward zero; a key's event stays as it is.
TEST(Ampliada, MouseEventsComeBackToTheOneTimesPixels) {
  Apagar();
  {
    Variable pedida("OBJETOS_ESCALA", "2");
    int abierta = 0;
    Salida([&] { abierta = init(480, 180); });
    ASSERT_EQ(abierta, 1);
    ASSERT_NE(screen, SDL_GetVideoSurface()) << "the layer enlarges";
    SDL_Event movido{};
    movido.type = SDL_MOUSEMOTION;
    movido.motion.x = 101;
    movido.motion.y = 51;
    movido.motion.xrel = -7;
    movido.motion.yrel = 9;
    const SDL_MouseMotionEvent m = AlPixel(movido).motion;
    EXPECT_TRUE(m.x == 50 && m.y == 25 && m.xrel == -3 && m.yrel == 4)
        << m.x << " " << m.y << " " << m.xrel << " " << m.yrel;
    for (const Uint8 tipo : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event pulsado{};
      pulsado.type = tipo;
      pulsado.button.button = SDL_BUTTON_LEFT;
      pulsado.button.x = 959;
      pulsado.button.y = 359;
      const SDL_MouseButtonEvent b = AlPixel(pulsado).button;
      EXPECT_TRUE(b.x == 479 && b.y == 179 && b.button == SDL_BUTTON_LEFT)
          << int{tipo} << ": " << b.x << " " << b.y;
    }
    SDL_Event tecla{};
    tecla.type = SDL_KEYDOWN;
    tecla.key.keysym.sym = SDLK_ESCAPE;
    tecla.key.keysym.scancode = 9;
    const SDL_KeyboardEvent k = AlPixel(tecla).key;
    EXPECT_TRUE(k.keysym.sym == SDLK_ESCAPE && k.keysym.scancode == 9);
    clean_up();
  }
  screen = nullptr;
  AbrirPantalla();
}

}  // namespace
