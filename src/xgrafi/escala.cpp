// The window's scale on the desktop: read from the X server's Xft.dpi, as
// the desktops of X11 announce a dense screen, and shown by enlarging the
// 1x picture, each pixel a square with no smoothing. Every frame is still
// drawn once, at 1x; the mouse is brought back to it.
#include "escala.h"

#include <SDL_image.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "xgrafi.h"

namespace {

int pedida = 1;                  // how much the desktop asks the layer to enlarge a window
int escala = 1;                  // how much the layer enlarges this window: as asked, if it fits
SDL_Surface *ventana = nullptr;  // the enlarged video surface
SDL_Surface *lienzo = nullptr;   // the 1x surface that `screen` names in its place

// The desktop's size, or 0 where SDL did not tell it: read before the
// first video mode is set, after which SDL tells the window's own size.
int anchoPantalla = 0;
int altoPantalla = 0;

// The icon in all its sizes, as Iconos gave them, and the flips of `screen`
// since init: the pictures go on the window after its second.
const void *const *iconos = nullptr;
const int *largosIconos = nullptr;
int cuantosIconos = 0;
int vueltas = 0;

// One row of the picture, each pixel written scale times; memcpy of a fixed
// width reads and writes whole pixels whatever their alignment.
template <int bytes>
void Fila(const Uint8 *from, Uint8 *to, int width, int scale) {
  for (int x = 0; x < width; ++x, from += bytes) {
    for (int k = 0; k < scale; ++k, to += bytes) std::memcpy(to, from, bytes);
  }
}

// The common case, 4-byte pixels: each pixel read once into a register,
// and at a scale of 2 written as one 8-byte pair.
void Fila4(const Uint8 *from, Uint8 *to, int width, int scale) {
  if (scale == 2) {
    for (int x = 0; x < width; ++x, from += 4, to += 8) {
      Uint32 pixel;
      std::memcpy(&pixel, from, 4);
      const Uint64 par = static_cast<Uint64>(pixel) << 32 | pixel;
      std::memcpy(to, &par, 8);
    }
    return;
  }
  for (int x = 0; x < width; ++x, from += 4) {
    Uint32 pixel;
    std::memcpy(&pixel, from, 4);
    for (int k = 0; k < scale; ++k, to += 4) std::memcpy(to, &pixel, 4);
  }
}

void Fila(int bytes, const Uint8 *from, Uint8 *to, int width, int scale) {
  switch (bytes) {
    case 1:
      Fila<1>(from, to, width, scale);
      break;
    case 2:
      Fila<2>(from, to, width, scale);
      break;
    case 3:
      Fila<3>(from, to, width, scale);
      break;
    default:
      Fila4(from, to, width, scale);
      break;
  }
}

Uint16 AlPixel(Uint16 v) { return static_cast<Uint16>(v / escala); }
Sint16 AlPixel(Sint16 v) { return static_cast<Sint16>(v / escala); }

// SDL's own connection to the X server and its window that the desktop
// manages: classic SDL's from its start (it draws in a child of that
// window), SDL2's from the video mode on (it draws in the window itself).
bool VentanaX(SDL_SysWMinfo &info) {
  SDL_VERSION(&info.version);
  return SDL_GetWMInfo(&info) == 1 && info.subsystem == SDL_SYSWM_X11 &&
         info.info.x11.display != nullptr;
}

Window Gestionada(const SDL_SysWMinfo &info) {
  return info.info.x11.wmwindow != 0 ? info.info.x11.wmwindow : info.info.x11.window;
}

// SDL's lock on its connection, for an SDL whose events run in a thread.
void Bloquear(const SDL_SysWMinfo &info) {
  if (info.info.x11.lock_func != nullptr) info.info.x11.lock_func();
}

void Desbloquear(const SDL_SysWMinfo &info) {
  XFlush(info.info.x11.display);
  if (info.info.x11.unlock_func != nullptr) info.info.x11.unlock_func();
}

// Xlib's handler of X errors before the layer's: SDL's own, which hands what
// it does not take on to Xlib's default, which ends the program.
XErrorHandler anteriorX = nullptr;
// Whether an error about a window not the program's has been told yet.
bool avisadoX = false;

// A window manager that dies destroys its frames round the program's window
// while SDL may still be asking about them (over SDL2 its parent's place on
// the screen, at every move): the error names a window that is no longer
// the manager's, and never was the program's. Only the program's own
// window is worth its end.
int ErrorX(Display *x, XErrorEvent *e) {
  SDL_SysWMinfo info;
  const bool propia =
      !VentanaX(info) ||
      !VentanaAjena(e->error_code, e->resourceid,
                    {info.info.x11.window, info.info.x11.wmwindow, info.info.x11.fswindow});
  if (propia) return anteriorX(x, e);
  if (!avisadoX) {
    avisadoX = true;
    char nombre[80] = "";
    XGetErrorText(x, e->error_code, nombre, sizeof nombre);
    std::fprintf(
        stderr,
        "X: %s en la petición %d sobre la ventana 0x%lx, que no es del programa: se ignora\n",
        nombre, e->request_code, e->resourceid);
  }
  return 0;
}

// SDL sets its handler as its video starts, and puts Xlib's back as it ends.
void TomarErroresX() {
  SDL_SysWMinfo info;
  if (!VentanaX(info)) return;
  const XErrorHandler actual = XSetErrorHandler(ErrorX);
  if (actual != ErrorX) anteriorX = actual;
}

// The icon's pictures as _NET_WM_ICON holds them: for each, its width and
// height, then its pixels as ARGB, one to a long as Xlib takes 32-bit data.
std::vector<unsigned long> IconoNet(const void *const pictures[], const int sizes[], int count) {
  std::vector<unsigned long> datos;
  SDL_PixelFormat argb = {};
  argb.BitsPerPixel = 32;
  argb.BytesPerPixel = 4;
  argb.Amask = 0xFF000000u;
  argb.Rmask = 0x00FF0000u;
  argb.Gmask = 0x0000FF00u;
  argb.Bmask = 0x000000FFu;
  argb.Ashift = 24;
  argb.Rshift = 16;
  argb.Gshift = 8;
  argb.alpha = SDL_ALPHA_OPAQUE;
  for (int i = 0; i < count; ++i) {
    SDL_Surface *imagen = IMG_Load_RW(SDL_RWFromConstMem(pictures[i], sizes[i]), 1);
    if (imagen == nullptr) continue;
    // The picture's alpha is copied, not blended over the new surface.
    SDL_SetAlpha(imagen, 0, SDL_ALPHA_OPAQUE);
    SDL_Surface *pixeles = SDL_ConvertSurface(imagen, &argb, SDL_SWSURFACE);
    SDL_FreeSurface(imagen);
    if (pixeles == nullptr) continue;
    datos.push_back(static_cast<unsigned long>(pixeles->w));
    datos.push_back(static_cast<unsigned long>(pixeles->h));
    for (int y = 0; y < pixeles->h; ++y) {
      const Uint8 *fila = static_cast<const Uint8 *>(pixeles->pixels) + y * pixeles->pitch;
      for (int x = 0; x < pixeles->w; ++x) {
        Uint32 pixel;
        std::memcpy(&pixel, fila + 4 * x, 4);
        datos.push_back(pixel);
      }
    }
    SDL_FreeSurface(pixeles);
  }
  return datos;
}

// Classic SDL gives its window only the old WM_HINTS icon. The pictures
// wait for the window's first frame: decoding them took longer than
// drawing it.
void PonerIconos() {
  SDL_SysWMinfo info;
  if (!VentanaX(info) || Gestionada(info) == 0) return;
  const std::vector<unsigned long> icono = IconoNet(iconos, largosIconos, cuantosIconos);
  if (icono.empty()) return;
  Display *x = info.info.x11.display;
  Bloquear(info);
  XChangeProperty(x, Gestionada(info), XInternAtom(x, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char *>(icono.data()),
                  static_cast<int>(icono.size()));
  Desbloquear(info);
}

}  // namespace

int EscalaDeDpi(const char *dpi) {
  if (dpi == nullptr) return 1;
  char *fin = nullptr;
  const double valor = std::strtod(dpi, &fin);
  if (fin == dpi) return 1;
  // Also false for NaN.
  if (!(valor >= 96)) return 1;
  const double veces = std::floor(valor / 96);
  return veces >= kEscalaMayor ? kEscalaMayor : static_cast<int>(veces);
}

int EscalaPedida(bool conX) {
  if (const char *pedida = std::getenv("OBJETOS_ESCALA")) {
    char *fin = nullptr;
    const long veces = std::strtol(pedida, &fin, 10);
    if (fin != pedida && *fin == '\0' && veces >= 1)
      return veces >= kEscalaMayor ? kEscalaMayor : static_cast<int>(veces);
  }
  const char *pantalla = std::getenv("DISPLAY");
  if (!conX || pantalla == nullptr || *pantalla == '\0') return 1;
  // XGetDefault reads the server's resources as Xft does: on SDL's own
  // connection where there is one yet, else on one of the layer's.
  SDL_SysWMinfo info;
  if (VentanaX(info)) {
    Bloquear(info);
    const int veces = EscalaDeDpi(XGetDefault(info.info.x11.display, "Xft", "dpi"));
    Desbloquear(info);
    return veces;
  }
  Display *x = XOpenDisplay(nullptr);
  if (x == nullptr) return 1;
  const int veces = EscalaDeDpi(XGetDefault(x, "Xft", "dpi"));
  XCloseDisplay(x);
  return veces;
}

int EscalaQueCabe(int veces, int ancho, int alto, int anchoDisponible, int altoDisponible) {
  if (anchoDisponible > 0 && ancho > 0) veces = std::min(veces, anchoDisponible / ancho);
  if (altoDisponible > 0 && alto > 0) veces = std::min(veces, altoDisponible / alto);
  return std::max(veces, 1);
}

void PrepararEscala(int veces) {
  pedida = escala = 1;
  vueltas = 0;
  const SDL_VideoInfo *pantalla = SDL_GetVideoInfo();
  anchoPantalla = pantalla == nullptr ? 0 : pantalla->current_w;
  altoPantalla = pantalla == nullptr ? 0 : pantalla->current_h;
  // sdl12-compat could enlarge the window itself, but SDL2 then stretches
  // the whole picture at every present, which cost the idle clock 40 % more
  // at a scale of 2: the layer enlarges on both SDLs. A user's own setting
  // of sdl12-compat's scaling is left to it.
  if (SobreSDL2() && std::getenv("SDL12COMPAT_WINDOW_SCALING") != nullptr) return;
  pedida = veces;
}

bool VentanaAjena(int codigo, unsigned long ventana, std::initializer_list<unsigned long> propias) {
  if (codigo != BadWindow && codigo != BadDrawable) return false;
  return std::find(propias.begin(), propias.end(), ventana) == propias.end();
}

bool SobreSDL2() {
  // sdl12-compat reports 1.2.50 or later; classic SDL ended at 1.2.15.
  return SDL_Linked_Version()->patch >= 50;
}

SDL_Surface *PonerVentana() {
  SoltarLienzo();
  // A window larger than the screen would put its controls beyond reach.
  escala = EscalaQueCabe(pedida, SCREEN_WIDTH, SCREEN_HEIGHT, anchoPantalla, altoPantalla);
  screen = SDL_SetVideoMode(SCREEN_WIDTH * escala, SCREEN_HEIGHT * escala, SCREEN_BPP, 0);
  if (screen != nullptr) TomarErroresX();
  if (screen == nullptr || escala == 1) return screen;
  const SDL_PixelFormat *f = screen->format;
  lienzo = SDL_CreateRGBSurface(SDL_SWSURFACE, SCREEN_WIDTH, SCREEN_HEIGHT, f->BitsPerPixel,
                                f->Rmask, f->Gmask, f->Bmask, f->Amask);
  if (lienzo == nullptr) return screen = nullptr;
  if (f->palette != nullptr) SDL_SetColors(lienzo, f->palette->colors, 0, f->palette->ncolors);
  ventana = screen;
  screen = lienzo;
  return screen;
}

void SoltarLienzo() {
  if (lienzo == nullptr) return;
  if (screen == lienzo) screen = ventana;
  SDL_FreeSurface(lienzo);
  lienzo = ventana = nullptr;
}

void Ampliar(const SDL_Surface *picture, SDL_Surface *window, int scale) {
  const int bytes = picture->format->BytesPerPixel;
  const size_t ancho = static_cast<size_t>(picture->w) * static_cast<size_t>(scale * bytes);
  const bool locked = SDL_MUSTLOCK(window);
  if (locked && SDL_LockSurface(window) < 0) return;
  for (int y = 0; y < picture->h; ++y) {
    const Uint8 *desde = static_cast<const Uint8 *>(picture->pixels) + y * picture->pitch;
    Uint8 *hasta = static_cast<Uint8 *>(window->pixels) +
                   static_cast<std::ptrdiff_t>(y) * scale * window->pitch;
    Fila(bytes, desde, hasta, picture->w, scale);
    for (int k = 1; k < scale; ++k) std::memcpy(hasta + k * window->pitch, hasta, ancho);
  }
  if (locked) SDL_UnlockSurface(window);
}

int Volcar(SDL_Surface *surface) {
  int hecho = 0;
  if (lienzo == nullptr || surface != lienzo) {
    hecho = (SDL_Flip)(surface);
  } else {
    Ampliar(lienzo, ventana, escala);
    hecho = (SDL_Flip)(ventana);
  }
  // The second flip of `screen` shows the first frame (the first, the start
  // colour): the larger icons wait for it.
  if (surface == screen && ++vueltas == 2 && cuantosIconos > 0 && !SobreSDL2()) PonerIconos();
  return hecho;
}

SDL_Event AlPixel(const SDL_Event &e) {
  SDL_Event traido = e;
  if (lienzo == nullptr) return traido;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      traido.motion.x = AlPixel(e.motion.x);
      traido.motion.y = AlPixel(e.motion.y);
      traido.motion.xrel = AlPixel(e.motion.xrel);
      traido.motion.yrel = AlPixel(e.motion.yrel);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      traido.button.x = AlPixel(e.button.x);
      traido.button.y = AlPixel(e.button.y);
      break;
    default:
      break;
  }
  return traido;
}

void Iconos(const void *const pictures[], const int sizes[], int count) {
  iconos = pictures;
  largosIconos = sizes;
  cuantosIconos = count;
}

void NombrarIcono(const char *iconName) {
  SDL_SysWMinfo info;
  if (iconName == nullptr || !SobreSDL2() || !VentanaX(info) || Gestionada(info) == 0) return;
  Bloquear(info);
  XSetIconName(info.info.x11.display, Gestionada(info), iconName);
  Desbloquear(info);
}

// SDL 1.2 tells only the keys pressed while its window had the keyboard, and
// over SDL2 not even those that were down when the window came: they are
// asked of the X server itself, on SDL's connection.
int TeclasAbajo(unsigned char abajo[32]) {
  std::memset(abajo, 0, 32);
  SDL_SysWMinfo info;
  if (!VentanaX(info)) return 0;
  Bloquear(info);
  XQueryKeymap(info.info.x11.display, reinterpret_cast<char *>(abajo));
  Desbloquear(info);
  return 1;
}
