// The display, the assets and text output: what init, load_files,
// load_image and clean_up return and print, the cyan colour key, blits at
// any offset, text in the current colour, and the readouts' line end.
// A test that starts SDL or loads assets itself first takes the graphics
// layer down to a program's start (Apagar); the tests on the open window
// find it opened again.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "pantalla.h"

namespace {

const char kFuente[] = CLOCK_ASSETS "/setam.ttf";
const Rgb kCian{0, 255, 255};

// The graphics layer's settings as the program starts, taken before any test runs.
const SDL_Color kColorAlArrancar = ColorDefault;
const SDL_Color kTextoAlArrancar = textColor;
const int kTamanosAlArrancar[] = {SIZEfont, SIZEfont1, SIZEfont2};
const int kBppAlArrancar = SCREEN_BPP;

// A fresh temporary folder, removed with its contents at the end of the test.
class Carpeta {
 public:
  Carpeta() {
    char plantilla[512];
    std::snprintf(plantilla, sizeof plantilla, "%sxgrafi-XXXXXX", testing::TempDir().c_str());
    if (mkdtemp(plantilla) != nullptr) ruta_ = plantilla;
  }
  ~Carpeta() {
    std::error_code ignorado;
    if (!ruta_.empty()) std::filesystem::remove_all(ruta_, ignorado);
  }
  Carpeta(const Carpeta &) = delete;
  Carpeta &operator=(const Carpeta &) = delete;

  bool Creada() const { return !ruta_.empty(); }
  const std::string &Ruta() const { return ruta_; }
  std::string Ruta(const char *nombre) const { return ruta_ + "/" + nombre; }

 private:
  std::string ruta_;
};

// Makes the folder the working directory while it lives.
class Dentro {
 public:
  explicit Dentro(const std::string &carpeta) : anterior_(std::filesystem::current_path()) {
    std::filesystem::current_path(carpeta);
  }
  ~Dentro() {
    std::error_code ignorado;
    std::filesystem::current_path(anterior_, ignorado);
  }
  Dentro(const Dentro &) = delete;
  Dentro &operator=(const Dentro &) = delete;

 private:
  std::filesystem::path anterior_;
};

// Writes a 24-bit picture, one row of the given colours per row.
bool GuardarFoto(const std::string &ruta, const std::vector<std::vector<Rgb>> &filas) {
  const int h = static_cast<int>(filas.size());
  const int w = static_cast<int>(filas[0].size());
  SDL_Surface *foto = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0xFF00, 0xFF, 0);
  if (foto == nullptr) return false;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      SDL_Rect punto = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
      SDL_FillRect(foto, &punto, Mapear(foto, filas[y][x]));
    }
  }
  const bool hecho = SDL_SaveBMP(foto, ruta.c_str()) == 0;
  SDL_FreeSurface(foto);
  return hecho;
}

bool GuardarTexto(const std::string &ruta, const char *contenido) {
  std::FILE *f = std::fopen(ruta.c_str(), "w");
  if (f == nullptr) return false;
  std::fputs(contenido, f);
  return std::fclose(f) == 0;
}

// The ink of the text rendered on its own, moved to (x, y) and cut to the display.
Puntos TintaEn(TTF_Font *f, const char *texto, int x, int y) {
  Puntos set;
  for (const Punto &p : Trasladar(Tinta(f, texto), x, y))
    if (p.first >= 0 && p.first < screen->w && p.second >= 0 && p.second < screen->h) set.insert(p);
  return set;
}

// ------------------------------------------------------------------- init

TEST(Arranque, OpensTheWindowAndPrintsItsDepthOnce) {
  Apagar();
  int resultado = -1;
  const std::string salida = Salida([&] { resultado = init(480, 180); });
  EXPECT_EQ(resultado, 1);
  EXPECT_EQ(salida, "Profundidad bit=32  byte=4\n");
  EXPECT_EQ(SCREEN_WIDTH, 480);
  EXPECT_EQ(SCREEN_HEIGHT, 180);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->w, 480);
  EXPECT_EQ(screen->h, 180);
  EXPECT_EQ(screen->format->BitsPerPixel, 32);
  EXPECT_NE(TTF_WasInit(), 0) << "the font engine must be running";
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), static_cast<Uint32>(SDL_INIT_VIDEO))
      << "only the video subsystem stays up";
}

struct ArranqueFallido {
  const char *nombre;
  int w, h, bpp;
  const char *driver;  // SDL's video driver for the test, or null for the dummy one
  bool sdlArranca;     // whether SDL itself starts before the video mode fails
};

// Names the case in test names and messages instead of dumping its bytes.
void PrintTo(const ArranqueFallido &c, std::ostream *os) { *os << c.nombre; }

class ArranqueQueFalla : public ::testing::TestWithParam<ArranqueFallido> {};

// The video mode refuses a size or a depth it cannot give; with no video
// driver at all SDL itself does not start.
TEST_P(ArranqueQueFalla, ReturnsZeroAndPrintsNothing) {
  const ArranqueFallido &c = GetParam();
  Apagar();
  const int anchoAntes = SCREEN_WIDTH, altoAntes = SCREEN_HEIGHT;
  const std::string driverAntes = std::getenv("SDL_VIDEODRIVER");
  int resultado = -1;
  std::string salida;
  {
    Cambio<int> bpp(SCREEN_BPP, c.bpp);
    if (c.driver != nullptr) setenv("SDL_VIDEODRIVER", c.driver, 1);
    salida = Salida([&] { resultado = init(c.w, c.h); });
    setenv("SDL_VIDEODRIVER", driverAntes.c_str(), 1);
  }
  EXPECT_EQ(resultado, 0) << c.nombre;
  EXPECT_EQ(salida, "") << c.nombre << ": nothing, not even the depth line";
  EXPECT_EQ(screen, nullptr) << c.nombre;
  if (c.sdlArranca) {
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u) << c.nombre << ": SDL stays started";
  } else {
    EXPECT_EQ(SCREEN_WIDTH, anchoAntes) << c.nombre << ": the width keeps its value";
    EXPECT_EQ(SCREEN_HEIGHT, altoAntes) << c.nombre << ": the height keeps its value";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ArranqueQueFalla,
    ::testing::Values(ArranqueFallido{"NegativeWidth", -1, 180, 32, nullptr, true},
                      ArranqueFallido{"Depth64", 480, 180, 64, nullptr, true},
                      ArranqueFallido{"Depth7", 480, 180, 7, nullptr, true},
                      ArranqueFallido{"NoVideoDriver", 480, 180, 32, "ninguno", false}),
    [](const ::testing::TestParamInfo<ArranqueFallido> &i) { return i.param.nombre; });

// With no display and no driver asked for, SDL falls back to one that shows
// nothing (a text terminal's, or an invisible one): init says so in its one
// line and shuts SDL down again, which gives a text terminal back as it was,
// and leaves a caller that tries again an SDL to start afresh.
TEST(Arranque, WithoutADisplayPrintsTheFallbackAndStopsSdl) {
  Apagar();
  const char *const variables[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
  std::vector<std::pair<const char *, std::string>> antes;
  for (const char *v : variables) {
    if (const char *valor = std::getenv(v)) antes.emplace_back(v, valor);
    unsetenv(v);
  }
  int resultado = -1;
  const std::string salida = Salida([&] { resultado = init(480, 180); });
  const Uint32 arrancado = SDL_WasInit(SDL_INIT_EVERYTHING);
  for (const auto &[v, valor] : antes) setenv(v, valor.c_str(), 1);
  EXPECT_EQ(resultado, 0);
  EXPECT_EQ(screen, nullptr);
  const std::string principio = "No hay pantalla que abrir (SDL: ";
  EXPECT_TRUE(salida.compare(0, principio.size(), principio) == 0 &&
              salida.size() > principio.size() + 2 &&
              salida.compare(salida.size() - 2, 2, ")\n") == 0)
      << "one line naming SDL's driver, not " << salida;
  EXPECT_EQ(arrancado, 0u) << "SDL must be shut down after " << salida;
}

// The window's title and icon: the title reaches SDL whatever the icon is, and
// an icon whose bytes are no picture leaves the window without one, silently.
enum class Icono { Foto, Roto, Ninguno };

class Presentado : public ::testing::TestWithParam<Icono> {};

TEST_P(Presentado, InitGivesTheTitleAndPrintsOnlyTheDepthLine) {
  std::vector<char> bytes;
  if (GetParam() == Icono::Foto) {
    Carpeta carpeta;
    ASSERT_TRUE(carpeta.Creada());
    const std::string ruta = carpeta.Ruta("icono.bmp");
    ASSERT_TRUE(GuardarFoto(ruta, {{kNegro, kCian}, {kCian, kNegro}}));
    std::FILE *f = std::fopen(ruta.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<char>(c));
    std::fclose(f);
  } else if (GetParam() == Icono::Roto) {
    const char noEsFoto[] = "\x89PNG but nothing after";
    bytes.assign(noEsFoto, noEsFoto + sizeof noEsFoto);
  }
  Presentacion("Reloj de prueba", bytes.empty() ? nullptr : bytes.data(),
               static_cast<int>(bytes.size()));
  int resultado = -1;
  const std::string salida = Salida([&] { resultado = init(480, 180); });
  EXPECT_EQ(resultado, 1);
  EXPECT_EQ(salida, "Profundidad bit=32  byte=4\n");
  char *titulo = nullptr;
  char *nombreIcono = nullptr;
  SDL_WM_GetCaption(&titulo, &nombreIcono);
  EXPECT_STREQ(titulo, "Reloj de prueba");
}

std::string NombreDelIcono(const ::testing::TestParamInfo<Icono> &i) {
  const char *const nombres[] = {"Picture", "BrokenBytes", "NoIcon"};
  return nombres[static_cast<int>(i.param)];
}

INSTANTIATE_TEST_SUITE_P(Casos, Presentado,
                         ::testing::Values(Icono::Foto, Icono::Roto, Icono::Ninguno),
                         NombreDelIcono);

// SDL 1.2 promises nothing for a zero height: classic SDL's dummy driver
// refuses it, and on X11 both SDLs, like sdl12-compat's dummy driver, give a
// window of a height of their own choosing. Whichever it is, init's answer,
// the screen and the output agree.
TEST(Arranque, ZeroHeightOpensAWindowOrNone) {
  Apagar();
  int resultado = -1;
  const std::string salida = Salida([&] { resultado = init(480, 0); });
  if (resultado == 0) {
    EXPECT_EQ(screen, nullptr) << "refused: no screen";
    EXPECT_EQ(salida, "") << "refused: nothing, not even the depth line";
    return;
  }
  ASSERT_EQ(resultado, 1);
  ASSERT_NE(screen, nullptr) << "opened: a screen";
  EXPECT_EQ(screen->w, 480);
  EXPECT_GT(screen->h, 0);
  EXPECT_EQ(salida, "Profundidad bit=32  byte=4\n");
}

// Over SDL2 the window is shown by SDL2's software renderer on the window's
// own framebuffer, unless the user set either setting: the user's value stays.
TEST(Arranque, AsksSdl2ForItsSoftwareRendererUnlessTheUserChose) {
  struct Ajuste {
    const char *variable, *nuestro, *delUsuario;
  };
  const Ajuste ajustes[] = {{"SDL_RENDER_DRIVER", "software", "opengl"},
                            {"SDL_FRAMEBUFFER_ACCELERATION", "0", "1"}};
  Apagar();
  for (const Ajuste &a : ajustes) {
    for (const bool puesto : {false, true}) {
      if (puesto)
        setenv(a.variable, a.delUsuario, 1);
      else
        unsetenv(a.variable);
      Salida([] { init(480, 180); });
      SDL_Quit();
      const char *visto = std::getenv(a.variable);
      const std::string esperado = puesto ? a.delUsuario : a.nuestro;
      EXPECT_EQ(visto != nullptr ? visto : "(unset)", esperado)
          << a.variable << (puesto ? " set by the user" : " unset");
      unsetenv(a.variable);
    }
  }
}

// The start leaves the sound system alone: SDL's dummy driver unless the
// user names one, and afterwards the environment as it was, so that a
// window that starts sound later gets the system's own driver.
TEST(Arranque, StartsSoundOnTheDummyDriverAndLeavesTheUsersName) {
  const char *const antes = std::getenv("SDL_AUDIODRIVER");
  const std::string delTest = antes != nullptr ? antes : "";
  Apagar();
  for (const char *usuario : {static_cast<const char *>(nullptr), "alsa"}) {
    if (usuario != nullptr)
      setenv("SDL_AUDIODRIVER", usuario, 1);
    else
      unsetenv("SDL_AUDIODRIVER");
    Salida([] { init(480, 180); });
    SDL_Quit();
    const char *visto = std::getenv("SDL_AUDIODRIVER");
    EXPECT_EQ(visto != nullptr ? visto : "(unset)", std::string(usuario ? usuario : "(unset)"));
  }
  if (antes != nullptr)
    setenv("SDL_AUDIODRIVER", delTest.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

// ------------------------------------------------------------- load_files

TEST(Carga, AllNullLoadsNothing) {
  Apagar();
  int resultado = -1;
  const std::string salida = Salida([&] { resultado = load_files(nullptr, nullptr, nullptr); });
  EXPECT_EQ(resultado, 1);
  EXPECT_EQ(salida, "");
  EXPECT_EQ(background, nullptr);
  EXPECT_EQ(dots, nullptr);
  EXPECT_EQ(font, nullptr);
  EXPECT_EQ(font1, nullptr);
  EXPECT_EQ(font2, nullptr);
}

struct CasoCarga {
  const char *nombre;
  const char *foto, *segunda, *fuente;  // paths relative to the working folder
  const char *salida;
  int resultado;
  bool conFondo, conSegunda, conFuentes;
};

void PrintTo(const CasoCarga &c, std::ostream *os) { *os << c.nombre; }

// On the open window, in a working folder that holds a picture "bueno.bmp"
// and two text files "texto.jpg" and "texto.ttf", but no "reloj.jpg".
class CargaEnCarpeta : public ::testing::TestWithParam<CasoCarga> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(carpeta_.Creada());
    Apagar();
    int abierta = 0;
    Salida([&] { abierta = init(480, 180); });
    ASSERT_EQ(abierta, 1);
    ASSERT_TRUE(
        GuardarFoto(carpeta_.Ruta("bueno.bmp"), {{{10, 20, 30}, kCian}, {kCian, {40, 50, 60}}}));
    ASSERT_TRUE(GuardarTexto(carpeta_.Ruta("texto.jpg"), "not a picture\n"));
    ASSERT_TRUE(GuardarTexto(carpeta_.Ruta("texto.ttf"), "not a font\n"));
  }
  Carpeta carpeta_;
};

// The point sizes of the three faces, by their heights against faces opened here.
void ComprobarTamanos(const char *caso) {
  const TTF_Font *abiertas[] = {font, font1, font2};
  const int puntos[] = {20, 10, 40};
  for (int i = 0; i < 3; ++i) {
    TTF_Font *referencia = TTF_OpenFont(kFuente, puntos[i]);
    ASSERT_NE(referencia, nullptr);
    EXPECT_EQ(TTF_FontHeight(abiertas[i]), TTF_FontHeight(referencia))
        << caso << ": font"
        << (i == 0   ? ""
            : i == 1 ? "1"
                     : "2")
        << " must be at " << puntos[i] << " points";
    TTF_CloseFont(referencia);
  }
}

TEST_P(CargaEnCarpeta, ReturnsPrintsAndLoads) {
  const CasoCarga &c = GetParam();
  Dentro dentro(carpeta_.Ruta());
  int resultado = -1;
  const std::string salida = Salida([&] { resultado = load_files(c.foto, c.segunda, c.fuente); });
  EXPECT_EQ(resultado, c.resultado) << c.nombre;
  EXPECT_EQ(salida, c.salida) << c.nombre;
  EXPECT_EQ(background != nullptr, c.conFondo) << c.nombre << ": background";
  EXPECT_EQ(dots != nullptr, c.conSegunda) << c.nombre << ": dots";
  const TTF_Font *fuentes[] = {font, font1, font2};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(fuentes[i] != nullptr, c.conFuentes) << c.nombre << ": font number " << i << " of 3";
  if (c.conFuentes && font != nullptr && font1 != nullptr && font2 != nullptr)
    ComprobarTamanos(c.nombre);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, CargaEnCarpeta,
    ::testing::Values(
        CasoCarga{"MissingPicture", "reloj.jpg", nullptr, kFuente, "Error al cargar reloj.jpg\n", 0,
                  false, false, false},
        CasoCarga{"PictureThatIsText", "texto.jpg", nullptr, kFuente, "Error al cargar texto.jpg\n",
                  0, false, false, false},
        CasoCarga{"MissingSecondPicture", "bueno.bmp", "puntos.bmp", kFuente,
                  "Error al cargar puntos.bmp\n", 0, true, false, false},
        CasoCarga{"MissingFont", nullptr, nullptr, "no-hay.ttf", "Error cargando Font\n", 0, false,
                  false, false},
        CasoCarga{"FontThatIsText", nullptr, nullptr, "texto.ttf", "Error cargando Font\n", 0,
                  false, false, false},
        CasoCarga{"PictureThenFontThatIsText", "bueno.bmp", nullptr, "texto.ttf",
                  "Error cargando Font\n", 0, true, false, false},
        CasoCarga{"PictureAndFont", "bueno.bmp", nullptr, kFuente, "", 1, true, false, true},
        CasoCarga{"TwoPicturesAndFont", "bueno.bmp", "bueno.bmp", kFuente, "", 1, true, true, true},
        CasoCarga{"FontOnly", nullptr, nullptr, kFuente, "", 1, false, false, true}),
    [](const ::testing::TestParamInfo<CasoCarga> &i) { return i.param.nombre; });

// Without a video mode there is no display format to convert to.
TEST(Carga, PictureThatCannotBeConvertedPrintsNothing) {
  Carpeta carpeta;
  ASSERT_TRUE(carpeta.Creada());
  Apagar();
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const std::string ruta = carpeta.Ruta("bueno.bmp");
  ASSERT_TRUE(GuardarFoto(ruta, {{{10, 20, 30}}}));
  SDL_Surface *cargada = reinterpret_cast<SDL_Surface *>(1);
  int resultado = -1;
  const std::string salida = Salida([&] {
    cargada = load_image(ruta.c_str());
    resultado = load_files(ruta.c_str(), nullptr, nullptr);
  });
  EXPECT_EQ(cargada, nullptr) << "load_image of " << ruta;
  EXPECT_EQ(resultado, 0) << "load_files of " << ruta;
  EXPECT_EQ(background, nullptr);
  EXPECT_EQ(salida, "");
}

// ------------------------------------------------- pictures and clean_up

class Foto : public EnPantalla {
 protected:
  void SetUp() override {
    EnPantalla::SetUp();
    ASSERT_TRUE(carpeta_.Creada());
  }
  Carpeta carpeta_;
};

TEST_F(Foto, IsConvertedToTheDisplayFormatWithTheCyanKey) {
  const std::string ruta = carpeta_.Ruta("foto.bmp");
  ASSERT_TRUE(GuardarFoto(ruta, {{kCian, {10, 20, 30}}}));
  SDL_Surface *foto = load_image(ruta.c_str());
  ASSERT_NE(foto, nullptr);
  EXPECT_EQ(foto->format->BitsPerPixel, screen->format->BitsPerPixel);
  EXPECT_EQ(foto->format->Rmask, screen->format->Rmask);
  EXPECT_EQ(foto->format->Gmask, screen->format->Gmask);
  EXPECT_EQ(foto->format->Bmask, screen->format->Bmask);
  EXPECT_NE(foto->flags & SDL_SRCCOLORKEY, 0u) << "the picture must carry a colour key";
  SDL_FreeSurface(foto);
}

// Only exactly cyan shows what lies below; its neighbours are copied.
TEST_F(Foto, ExactlyCyanIsTransparentWhenBlitted) {
  struct Muestra {
    Rgb color;
    bool transparente;
  };
  const Muestra muestras[] = {{kCian, true},
                              {{0, 254, 255}, false},
                              {{1, 255, 255}, false},
                              {{0, 255, 254}, false},
                              {{10, 20, 30}, false},
                              {{0, 0, 0}, false},
                              {{255, 255, 255}, false},
                              {kCian, true}};
  std::vector<Rgb> fila;
  for (const Muestra &m : muestras) fila.push_back(m.color);
  const std::string ruta = carpeta_.Ruta("foto.bmp");
  ASSERT_TRUE(GuardarFoto(ruta, {fila}));
  SDL_Surface *foto = load_image(ruta.c_str());
  ASSERT_NE(foto, nullptr);
  const Rgb debajo{200, 10, 10};
  Llenar(screen, debajo);
  apply_surface(7, 3, foto, screen);
  for (int i = 0; i < static_cast<int>(fila.size()); ++i) {
    const Rgb esperado = muestras[i].transparente ? debajo : muestras[i].color;
    EXPECT_EQ(Pixel(7 + i, 3), esperado)
        << "picture pixel " << i << " of colour " << muestras[i].color;
  }
  const Puntos cambiados = Distintos(screen, debajo);
  for (const Punto &p : cambiados)
    EXPECT_TRUE(p.second == 3 && p.first >= 7 && p.first < 7 + static_cast<int>(fila.size()))
        << "pixel " << p << " lies outside the picture";
  SDL_FreeSurface(foto);
}

TEST(Cierre, WithoutASecondPictureReleasesTheBackgroundAndStopsSdl) {
  Carpeta carpeta;
  ASSERT_TRUE(carpeta.Creada());
  Apagar();
  int abierta = 0;
  Salida([&] { abierta = init(480, 180); });
  ASSERT_EQ(abierta, 1);
  const std::string ruta = carpeta.Ruta("fondo.bmp");
  ASSERT_TRUE(GuardarFoto(ruta, {{{10, 20, 30}, kCian}}));
  ASSERT_EQ(load_files(ruta.c_str(), nullptr, nullptr), 1);
  ASSERT_NE(background, nullptr);
  ASSERT_EQ(dots, nullptr);
  const std::string salida = Salida([] { clean_up(); });
  // clean_up released the picture; the pointer it leaves is not ours to free.
  background = nullptr;
  EXPECT_EQ(salida, "");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_EVERYTHING), 0u) << "SDL must be shut down";
}

// ------------------------------------------------------------------ blits

struct CasoBlit {
  int x, y;
  bool recorte;
  SDL_Rect clip;
};

std::string Describir(const CasoBlit &c) {
  char texto[96];
  if (c.recorte)
    std::snprintf(texto, sizeof texto, "apply_surfaceB at (%d, %d) of {%d, %d, %d, %d}", c.x, c.y,
                  c.clip.x, c.clip.y, c.clip.w, c.clip.h);
  else
    std::snprintf(texto, sizeof texto, "apply_surface at (%d, %d)", c.x, c.y);
  return texto;
}

// A source of 8 x 5 pixels, each of its own colour.
Rgb ColorFuente(int x, int y) { return {20 + 25 * x, 30 + 40 * y, 99}; }

TEST_F(EnPantalla, BlitDrawsThePartOfTheSourceThatFallsInside) {
  const int w = 8, h = 5;
  SDL_Surface *fuente = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, screen->format->Rmask,
                                             screen->format->Gmask, screen->format->Bmask, 0);
  ASSERT_NE(fuente, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      SDL_Rect p = {static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
      SDL_FillRect(fuente, &p, Mapear(fuente, ColorFuente(x, y)));
    }
  const CasoBlit casos[] = {
      {5, 7, false, {}},
      {-3, -2, false, {}},
      {476, 177, false, {}},
      {-8, 0, false, {}},
      {0, -5, false, {}},
      {10, 10, true, {2, 1, 3, 2}},
      {-1, -1, true, {2, 1, 3, 2}},
      // The position is taken as signed 16-bit values.
      {65536 + 5, 7, false, {}},
      {65536 - 3, 65536 - 2, false, {}},
  };
  for (const CasoBlit &c : casos) {
    Llenar(screen, kNegro);
    SDL_Rect clip = c.clip;
    if (c.recorte)
      apply_surfaceB(c.x, c.y, fuente, screen, &clip);
    else
      apply_surface(c.x, c.y, fuente, screen);
    const SDL_Rect parte = c.recorte ? c.clip : SDL_Rect{0, 0, w, h};
    // Where the corner lands: the position modulo 65536, from -32768 to 32767.
    const int x0 = ((c.x + 32768) & 0xFFFF) - 32768, y0 = ((c.y + 32768) & 0xFFFF) - 32768;
    Puntos esperado;
    for (int j = 0; j < parte.h; ++j)
      for (int i = 0; i < parte.w; ++i) {
        const int x = x0 + i, y = y0 + j;
        if (x < 0 || x >= screen->w || y < 0 || y >= screen->h) continue;
        esperado.insert({x, y});
        const Rgb color = ColorFuente(parte.x + i, parte.y + j);
        EXPECT_EQ(Pixel(x, y), color) << Describir(c) << ": display pixel " << Punto{x, y};
      }
    const Puntos visto = Distintos(screen, kNegro);
    EXPECT_TRUE(visto == esperado) << Describir(c) << ": " << DescribirDiferencia(esperado, visto);
  }
  SDL_FreeSurface(fuente);
}

// ------------------------------------------------------------------- text

TEST(Color, StartsAtTheClockDefaults) {
  EXPECT_EQ(kColorAlArrancar.r, 0);
  EXPECT_EQ(kColorAlArrancar.g, 100);
  EXPECT_EQ(kColorAlArrancar.b, 0);
  EXPECT_EQ(kColorAlArrancar.unused, 0);
  EXPECT_EQ(kTextoAlArrancar.r, 25);
  EXPECT_EQ(kTextoAlArrancar.g, 25);
  EXPECT_EQ(kTextoAlArrancar.b, 25);
  EXPECT_EQ(kTamanosAlArrancar[0], 20);
  EXPECT_EQ(kTamanosAlArrancar[1], 10);
  EXPECT_EQ(kTamanosAlArrancar[2], 40);
  EXPECT_EQ(kBppAlArrancar, 32);
}

TEST(Color, SetcolorKeepsTheFourthByte) {
  const Uint8 colores[][3] = {{255, 7, 7}, {0, 0, 0}, {255, 255, 255}, {0, 0, 200}, {1, 2, 3}};
  Cambio<SDL_Color> color(ColorDefault, ColorDefault);
  for (Uint8 cuarto : {Uint8{0}, Uint8{0xA5}, Uint8{0xFF}}) {
    ColorDefault.unused = cuarto;
    for (const auto &c : colores) {
      setcolor(c[0], c[1], c[2]);
      EXPECT_EQ(Rgb({ColorDefault.r, ColorDefault.g, ColorDefault.b}), Rgb({c[0], c[1], c[2]}));
      EXPECT_EQ(ColorDefault.unused, cuarto)
          << "after setcolor(" << int{c[0]} << ", " << int{c[1]} << ", " << int{c[2]} << ")";
    }
  }
}

TEST_F(EnPantalla, EmptyTextDrawsAndPrintsNothing) {
  const Rgb fondo{40, 50, 60};
  for (bool conFont2 : {false, true}) {
    const char *caso = conFont2 ? "PrintTexto(10, 10, \"\", font2)" : "PrintTexto(10, 10, \"\")";
    Llenar(screen, fondo);
    setcolor(255, 7, 7);
    const std::string salida = Salida([&] {
      if (conFont2)
        PrintTexto(10, 10, "", font2);
      else
        PrintTexto(10, 10, "");
    });
    EXPECT_EQ(salida, "") << caso;
    const Puntos cambiados = Distintos(screen, fondo);
    EXPECT_TRUE(cambiados.empty()) << caso << " drew " << cambiados.size() << " pixels";
  }
}

struct CasoTexto {
  Rgb color;
  const char *texto;
  int x, y;
  bool conFont2;  // the four-argument form with font2, else the three-argument one
};

TEST_F(EnPantalla, TextIsRenderedInTheCurrentColourAtItsCorner) {
  const CasoTexto casos[] = {
      {{255, 7, 7}, "12:34", 10, 10, false},    {{0, 0, 200}, "Fecha", 30, 45, true},
      {{255, 255, 255}, "EXIT", -4, -6, false}, {{1, 2, 3}, "ag", 470, 170, false},
      {{25, 25, 25}, "Wy", 200, 150, true},
  };
  for (const CasoTexto &c : casos) {
    Llenar(screen, kNegro);
    Poner(c.color);
    TTF_Font *f = c.conFont2 ? font2 : font;
    const std::string salida = Salida([&] {
      if (c.conFont2)
        PrintTexto(c.x, c.y, c.texto, font2);
      else
        PrintTexto(c.x, c.y, c.texto);
    });
    char caso[96];
    std::snprintf(caso, sizeof caso, "\"%s\" at (%d, %d) with %s", c.texto, c.x, c.y,
                  c.conFont2 ? "font2" : "font");
    EXPECT_EQ(salida, "") << caso;
    const Puntos esperado = TintaEn(f, c.texto, c.x, c.y);
    ASSERT_FALSE(esperado.empty()) << caso << ": the case must put ink on the display";
    const Puntos visto = Distintos(screen, kNegro);
    EXPECT_TRUE(visto == esperado) << caso << ": " << DescribirDiferencia(esperado, visto);
    const Puntos enColor = DeColor(screen, c.color);
    EXPECT_TRUE(enColor == visto) << caso << ": ink must be " << c.color << ": "
                                  << DescribirDiferencia(visto, enColor);
  }
}

// The clock's readouts end in a line end, which goes to the renderer with
// the rest: it must put no ink of its own, though it may widen the text.
TEST_F(EnPantalla, ReadoutLineEndDrawsNoInk) {
  const char *lecturas[] = {"12:34:56", "05/03/2024", "00:00:00", "31/12/1999"};
  setcolor(255, 7, 7);
  for (const char *lectura : lecturas) {
    char conSalto[32];
    std::snprintf(conSalto, sizeof conSalto, "%s\n", lectura);
    Llenar(screen, kNegro);
    PrintTexto(50, 1, lectura, font2);
    const Puntos sin = Distintos(screen, kNegro);
    Llenar(screen, kNegro);
    PrintTexto(50, 1, conSalto, font2);
    const Puntos con = Distintos(screen, kNegro);
    ASSERT_FALSE(sin.empty()) << "\"" << lectura << "\" drew nothing";
    EXPECT_TRUE(con == sin) << "\"" << lectura << "\\n\" against \"" << lectura
                            << "\": " << DescribirDiferencia(sin, con);
  }
}

}  // namespace
