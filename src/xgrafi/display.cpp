// The display, the assets and text output.
#include <SDL_image.h>

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "escala.h"
#include "xgrafi.h"

SDL_Surface *screen = nullptr;
SDL_Surface *background = nullptr;
SDL_Surface *dots = nullptr;
TTF_Font *font = nullptr;
TTF_Font *font1 = nullptr;
TTF_Font *font2 = nullptr;
int SIZEfont = 20;
int SIZEfont1 = 10;
int SIZEfont2 = 40;
int SCREEN_WIDTH = 800;
int SCREEN_HEIGHT = 600;
int SCREEN_BPP = 32;
SDL_Color textColor = {25, 25, 25, 0};
SDL_Color ColorDefault = {0, 100, 0, 0};

namespace {

// SDL's video drivers that show nothing on a desktop: the text-terminal ones
// and the invisible ones. SDL falls back to them when no display opens.
const char *const sinPantalla[] = {"aalib", "caca", "offscreen", "dummy"};

// The window's title and icon (a picture file's bytes) as Presentacion gave them.
const char *titulo = nullptr;
const void *icono = nullptr;
int largoIcono = 0;

// Whether SDL_VIDEODRIVER names the driver, alone or in a comma-separated list.
bool Pedido(const char *driver) {
  const char *pedidos = std::getenv("SDL_VIDEODRIVER");
  if (pedidos == nullptr) return false;
  const size_t largo = std::strlen(driver);
  for (const char *p = pedidos;; ++p) {
    const size_t tramo = std::strcspn(p, ",");
    if (tramo == largo && strncasecmp(p, driver, largo) == 0) return true;
    p += tramo;
    if (*p == '\0') return false;
  }
}

bool MuestraNada(const char *driver) {
  for (const char *nombre : sinPantalla) {
    if (strcasecmp(driver, nombre) == 0) return true;
  }
  return false;
}

// libcaca, which SDL may fall back to, would take the terminal over (or end
// the process when there is none) before the driver can be refused: unless
// it is asked for, its output goes nowhere.
void CallarTerminal() {
  if (!Pedido("caca")) setenv("CACA_DRIVER", "null", 1);
}

// 1 when SDL's video driver shows a window or was asked for by name. Else
// SDL is shut down, which gives a text terminal back, and the line is printed.
int HayPantalla() {
  char driver[32] = "";
  SDL_VideoDriverName(driver, sizeof driver);
  if (!MuestraNada(driver) || Pedido(driver)) return 1;
  SDL_Quit();
  std::printf("No hay pantalla que abrir (SDL: %s)\n", driver);
  return 0;
}

// Over SDL2 (sdl12-compat) SDL presents every frame through OpenGL, which
// without a graphics card is Mesa's llvmpipe: some thirty threads, 85 MB
// more, and about 5 ms of CPU a second for a window drawn once a second.
// SDL2's software renderer on the window's own framebuffer shows the same
// picture at classic SDL's cost; a window this small never needs more.
// Classic SDL reads neither setting, and a user's own choice stays.
void MostrarSinOpenGL() {
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
}

// SDL 1.2 takes a window's icon only before the video mode is first set.
// An icon that does not decode leaves the window without one: no error.
void Presentar() {
  if (titulo != nullptr) SDL_WM_SetCaption(titulo, titulo);
  if (icono == nullptr) return;
  SDL_Surface *imagen = IMG_Load_RW(SDL_RWFromConstMem(icono, largoIcono), 1);
  if (imagen == nullptr) return;
  SDL_WM_SetIcon(imagen, nullptr);
  SDL_FreeSurface(imagen);
}

}  // namespace

void Presentacion(const char *title, const void *icon, int size) {
  titulo = title;
  icono = icon;
  largoIcono = size;
}

int init(int width, int height) {
  CallarTerminal();
  MostrarSinOpenGL();
  // Nothing here plays sound, and starting it wakes the sound system, which
  // with no sound card writes its error lines on standard error: the start
  // takes SDL's dummy driver unless the user names one, and the name goes
  // again after it, so that a window that starts sound later gets the
  // system's own.
  const bool sinDriver = std::getenv("SDL_AUDIODRIVER") == nullptr;
  if (sinDriver) setenv("SDL_AUDIODRIVER", "dummy", 1);
  const int iniciado = SDL_Init(SDL_INIT_EVERYTHING);
  if (sinDriver) unsetenv("SDL_AUDIODRIVER");
  if (iniciado == -1) return 0;
  if (!HayPantalla()) return 0;
  // Nothing here uses an SDL timer (SDL_Delay needs none), and the timer
  // subsystem's thread wakes about a thousand times a second: stop it. Nor
  // the joystick, sound and CD-ROM, which nothing uses: over SDL2 the
  // joystick subsystem looks for new devices at every event poll.
  SDL_QuitSubSystem(SDL_INIT_TIMER | SDL_INIT_JOYSTICK | SDL_INIT_AUDIO | SDL_INIT_CDROM);
  char driver[32] = "";
  SDL_VideoDriverName(driver, sizeof driver);
  PrepararEscala(EscalaPedida(strcasecmp(driver, "x11") == 0));
  SCREEN_WIDTH = width;
  SCREEN_HEIGHT = height;
  Presentar();
  if (PonerVentana() == nullptr) return 0;
  NombrarIcono(titulo);
  std::printf("Profundidad bit=%d  byte=%d\n", screen->format->BitsPerPixel,
              screen->format->BytesPerPixel);
  if (TTF_Init() == -1) {
    std::printf("TTF_Init: %s\n", SDL_GetError());
    return 0;
  }
  return 1;
}

// An asset's file for reading, or null when it is not a regular file, as for
// one that is missing. A named pipe would hold the start until a writer
// came, a folder or a device is no asset: the open waits for nothing, and
// the file is told by what it is, not by its name.
static SDL_RWops *AbrirAsset(const char *path) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd == -1) return nullptr;
  struct stat datos;
  FILE *archivo = nullptr;
  if (fstat(fd, &datos) == 0 && S_ISREG(datos.st_mode)) archivo = fdopen(fd, "rb");
  if (archivo == nullptr) {
    close(fd);
    return nullptr;
  }
  SDL_RWops *leido = SDL_RWFromFP(archivo, 1);
  if (leido == nullptr) std::fclose(archivo);
  return leido;
}

static TTF_Font *AbrirFuente(const char *fontFile, int size) {
  SDL_RWops *archivo = AbrirAsset(fontFile);
  return archivo == nullptr ? nullptr : TTF_OpenFontRW(archivo, 1, size);
}

// Opens one of the three faces; prints the failure line on its own. The
// shared library, built with XGRAFI_FUENTE, opens that font when a relative
// path does not open from the working directory: its windows carry no font.
static TTF_Font *open_font(const char *fontFile, int size, const char *failure) {
  TTF_Font *opened = AbrirFuente(fontFile, size);
#ifdef XGRAFI_FUENTE
  if (opened == nullptr && fontFile[0] != '/') opened = AbrirFuente(XGRAFI_FUENTE, size);
#endif
  if (opened == nullptr) std::printf("%s\n", failure);
  return opened;
}

int load_files(const char *picture, const char *second, const char *fontFile) {
  if (picture != nullptr) {
    background = load_image(picture);
    if (background == nullptr) return 0;
  }
  if (second != nullptr) {
    dots = load_image(second);
    if (dots == nullptr) return 0;
  }
  if (fontFile == nullptr) return 1;
  font = open_font(fontFile, SIZEfont, "Error cargando Font");
  if (font == nullptr) return 0;
  font1 = open_font(fontFile, SIZEfont1, "Error cargando Font1");
  if (font1 == nullptr) return 0;
  font2 = open_font(fontFile, SIZEfont2, "Error cargando Font2");
  if (font2 == nullptr) return 0;
  return 1;
}

SDL_Surface *load_image(const char *path) {
  SDL_RWops *archivo = AbrirAsset(path);
  SDL_Surface *loaded = archivo == nullptr ? nullptr : IMG_Load_RW(archivo, 1);
  if (loaded == nullptr) {
    std::printf("Error al cargar %s\n", path);
    return nullptr;
  }
  SDL_Surface *converted = SDL_DisplayFormat(loaded);
  SDL_FreeSurface(loaded);
  if (converted != nullptr) {
    // Exactly cyan is transparent; no run-length acceleration is asked for.
    SDL_SetColorKey(converted, SDL_SRCCOLORKEY, SDL_MapRGB(converted->format, 0, 255, 255));
  }
  return converted;
}

void clean_up() {
  SDL_FreeSurface(background);
  SDL_FreeSurface(dots);
  SoltarLienzo();
  SDL_Quit();
}

void apply_surfaceB(int x, int y, SDL_Surface *source, SDL_Surface *destination, SDL_Rect *clip) {
  // The blit reads only the position, which SDL keeps in 16 bits.
  SDL_Rect offset = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  SDL_UpperBlit(source, clip, destination, &offset);
}

void apply_surface(int x, int y, SDL_Surface *source, SDL_Surface *destination) {
  apply_surfaceB(x, y, source, destination, nullptr);
}

// Every rendered surface is released right after its blit.
void PrintTexto(int x, int y, const char *text, TTF_Font *withFont, SDL_Color color) {
  SDL_Surface *rendered = TTF_RenderText_Solid(withFont, text, color);
  apply_surface(x, y, rendered, screen);
  SDL_FreeSurface(rendered);
}

void PrintTexto(int x, int y, const char *text, TTF_Font *withFont) {
  PrintTexto(x, y, text, withFont, ColorDefault);
}

void PrintTexto(int x, int y, const char *text) { PrintTexto(x, y, text, font); }

void setcolor(Uint8 red, Uint8 green, Uint8 blue) {
  ColorDefault.r = red;
  ColorDefault.g = green;
  ColorDefault.b = blue;
}
