// Fuzz target for the raster primitives. An input is a surface (1 to 4 bytes
// a pixel, or 1 or 4 bits packed into bytes; sizes from 0 x 0 up, odd
// pitches) followed by up to kOps drawing operations with arbitrary ints,
// biased toward the int limits, the surface's edges and distances around
// 65536, where the line walk wraps.
//
// The surface's pixels are either a buffer of exactly pitch * h bytes from
// new[] or SDL's own allocation of the same size, so AddressSanitizer sees a
// write past the last row. A write into a row's padding or into the wrong
// pixel is invisible to it, so every operation is also checked against a
// copy of the pixels taken before it:
//  - no operation touches the padding at the end of a row, and with no
//    display nothing changes at all;
//  - on surfaces of whole bytes a pixel (in a packed row a pixel has no byte
//    of its own to look at), putpixel and plot change exactly the one pixel,
//    when it is on the surface, to the mapped colour, lowest-order byte
//    first, and nothing when it is off;
//  - there too, with every corner on the surface (so nothing is shifted or
//    limited): line colours both end points and changes nothing outside
//    their bounding box; box colours exactly its outline; bar colours
//    exactly the rectangle without its bottom row.
#include <SDL.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "xgrafi.h"

namespace {

constexpr int kOps = 64;
constexpr int kMaxSide = 70;

struct Formato {
  int depth;
  Uint32 r, g, b, a;
};

// Without masks an 8-bit surface has a palette (all black until set); with
// them SDL builds the palette from the masks. Zero masks above 8 bits take
// SDL's defaults.
constexpr Formato kFormatos[] = {
    {8, 0, 0, 0, 0},
    {8, 0xE0, 0x1C, 0x03, 0},
    {15, 0x7C00, 0x03E0, 0x001F, 0},
    {16, 0, 0, 0, 0},
    {16, 0xF800, 0x07E0, 0x001F, 0},
    {16, 0x001F, 0x07E0, 0xF800, 0},
    {16, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {24, 0, 0, 0, 0},
    {24, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {24, 0x0000FF, 0x00FF00, 0xFF0000, 0},
    {32, 0, 0, 0, 0},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
    {32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF},
    // Packed: SDL reports 1 byte a pixel, but a row holds w * bits / 8 bytes.
    {1, 0, 0, 0, 0},
    {4, 0, 0, 0, 0},
};

// The bytes of a row that hold pixels; the rest of the pitch is padding.
int Usados(const SDL_Surface *s) {
  const int bits = s->format->BitsPerPixel;
  return bits < 8 ? (s->w * bits + 7) / 8 : s->w * s->format->BytesPerPixel;
}

bool Empaquetada(const SDL_Surface *s) { return s->format->BitsPerPixel < 8; }

// FUZZ_TRACE=1 in the environment prints every surface and operation, to
// read what a crashing input does.
bool Trazar() {
  static const bool on = std::getenv("FUZZ_TRACE") != nullptr;
  return on;
}

[[noreturn]] void Falla(const char *what, int a, int b, int c, int d) {
  std::fprintf(stderr, "raster check failed: %s (%d, %d, %d, %d)\n", what, a, b, c, d);
  std::abort();
}

// The surface under test; frees its pixels after SDL's header.
class Superficie {
 public:
  Superficie(FuzzedDataProvider &in) {
    const Formato &f = in.PickValueInArray(kFormatos);
    const int w = Lado(in), h = Lado(in);
    if (in.ConsumeBool()) {
      const int used = f.depth < 8 ? (w * f.depth + 7) / 8 : w * ((f.depth + 7) / 8);
      // Any pitch from the tightest up: odd ones leave wider pixels unaligned.
      const int pitch = used + in.ConsumeIntegralInRange(0, 7);
      const std::size_t size = static_cast<std::size_t>(pitch) * h;
      buffer_.reset(new Uint8[size]);
      surface_ = SDL_CreateRGBSurfaceFrom(buffer_.get(), w, h, f.depth, pitch, f.r, f.g, f.b, f.a);
    } else {
      surface_ = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f.depth, f.r, f.g, f.b, f.a);
    }
    if (surface_ == nullptr) {
      std::fprintf(stderr, "no %dx%d %d-bit surface: %s\n", w, h, f.depth, SDL_GetError());
      std::abort();
    }
    if (Trazar())
      std::fprintf(stderr,
                   "surface %dx%d, %d bits, pitch %d, masks %08x %08x %08x %08x, %s pixels\n", w, h,
                   f.depth, surface_->pitch, f.r, f.g, f.b, f.a, buffer_ ? "own" : "SDL's");
    // Every byte starts different from its neighbours, padding included.
    Uint8 *p = Pixeles();
    for (std::size_t i = 0; i < Tamano(); ++i) p[i] = static_cast<Uint8>(i * 37 + 11);
    if (surface_->format->palette != nullptr) Paleta(in);
  }
  ~Superficie() { SDL_FreeSurface(surface_); }
  Superficie(const Superficie &) = delete;
  Superficie &operator=(const Superficie &) = delete;

  SDL_Surface *get() const { return surface_; }
  Uint8 *Pixeles() const { return static_cast<Uint8 *>(surface_->pixels); }
  std::size_t Tamano() const { return static_cast<std::size_t>(surface_->pitch) * surface_->h; }

  // Fills part of the palette with colours from the input.
  void Paleta(FuzzedDataProvider &in) {
    SDL_Palette *palette = surface_->format->palette;
    if (palette == nullptr || palette->ncolors < 1) return;
    SDL_Color colors[16];
    const int n = in.ConsumeIntegralInRange(1, 16);
    for (int i = 0; i < n; ++i) {
      colors[i].r = in.ConsumeIntegral<Uint8>();
      colors[i].g = in.ConsumeIntegral<Uint8>();
      colors[i].b = in.ConsumeIntegral<Uint8>();
      colors[i].unused = 0;
    }
    const int first = in.ConsumeIntegralInRange(0, palette->ncolors - 1);
    SDL_SetColors(surface_, colors, first, std::min(n, palette->ncolors - first));
  }

 private:
  static int Lado(FuzzedDataProvider &in) {
    static constexpr int kLados[] = {1, 1, 2, 3, 5, 7, 8, 16, 17, 33, 64};
    switch (in.ConsumeIntegralInRange(0, 15)) {
      case 0:
        return in.ConsumeIntegralInRange(0, kMaxSide);
      case 1:
        return 0;
      default:
        return in.PickValueInArray(kLados);
    }
  }

  std::unique_ptr<Uint8[]> buffer_;
  SDL_Surface *surface_ = nullptr;
};

int Saturar(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// A coordinate along a side of length `extent`; `near` is the other end
// point's, for lines whose differences sit around the 16-bit wrap.
int Coordenada(FuzzedDataProvider &in, int extent, int near) {
  static constexpr int kSaltos[] = {32767, 32768, 65534, 65535, 65536, 65537, 131071, 131072};
  switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0:
      return INT_MIN + in.ConsumeIntegralInRange(0, 2);
    case 1:
      return INT_MAX - in.ConsumeIntegralInRange(0, 2);
    case 2:
    case 3:
    case 4:
      return in.ConsumeIntegralInRange(-3, extent + 3);
    case 5: {
      const int v = in.PickValueInArray(kSaltos) + in.ConsumeIntegralInRange(-2, 2);
      return in.ConsumeBool() ? v : -v;
    }
    case 6: {
      const long long d = in.PickValueInArray(kSaltos) + in.ConsumeIntegralInRange(-2, 2);
      return Saturar(static_cast<long long>(near) + (in.ConsumeBool() ? d : -d));
    }
    case 7:
      return 0;
    default:
      return in.ConsumeIntegral<int>();
  }
}

struct Color {
  Uint8 r, g, b;
};

Color ConsumirColor(FuzzedDataProvider &in) {
  Color c;
  c.r = in.ConsumeIntegral<Uint8>();
  c.g = in.ConsumeIntegral<Uint8>();
  c.b = in.ConsumeIntegral<Uint8>();
  return c;
}

// Checks an operation against the pixels as they were before it.
class Comprobador {
 public:
  Comprobador(const Superficie &s) : s_(s), antes_(s.Pixeles(), s.Pixeles() + s.Tamano()) {}

  // The row padding is nobody's to write.
  void Relleno(const char *op, int a, int b, int c, int d) const {
    const SDL_Surface *sf = s_.get();
    const int used = Usados(sf);
    for (int y = 0; y < sf->h; ++y)
      for (int i = used; i < sf->pitch; ++i)
        if (Ahora(y, i) != Antes(y, i)) Falla(op, a, b, c, d);
  }

  // Every pixel inside the rectangle that `dentro` accepts has the colour;
  // every other one is unchanged.
  template <class Dentro>
  void Exactos(const char *op, int a, int b, int c, int d, Color col, Dentro dentro) const {
    const SDL_Surface *sf = s_.get();
    for (int y = 0; y < sf->h; ++y)
      for (int x = 0; x < sf->w; ++x) {
        if (dentro(x, y)) {
          if (!Coloreado(x, y, col)) Falla(op, a, b, c, d);
        } else if (Cambiado(x, y)) {
          Falla(op, a, b, c, d);
        }
      }
  }

  bool Igual() const { return std::equal(antes_.begin(), antes_.end(), s_.Pixeles()); }

  bool Coloreado(int x, int y, Color col) const {
    const SDL_Surface *sf = s_.get();
    const Uint32 pixel = SDL_MapRGB(sf->format, col.r, col.g, col.b);
    const int bytes = sf->format->BytesPerPixel;
    for (int i = 0; i < bytes; ++i)
      if (Ahora(y, x * bytes + i) != static_cast<Uint8>(pixel >> (8 * i))) return false;
    return true;
  }

  bool Cambiado(int x, int y) const {
    const int bytes = s_.get()->format->BytesPerPixel;
    for (int i = 0; i < bytes; ++i)
      if (Ahora(y, x * bytes + i) != Antes(y, x * bytes + i)) return true;
    return false;
  }

 private:
  Uint8 Ahora(int y, int i) const {
    return s_.Pixeles()[static_cast<std::size_t>(y) * s_.get()->pitch + i];
  }
  Uint8 Antes(int y, int i) const {
    return antes_[static_cast<std::size_t>(y) * s_.get()->pitch + i];
  }

  const Superficie &s_;
  std::vector<Uint8> antes_;
};

bool EnSuperficie(const SDL_Surface *s, int x, int y) {
  return x >= 0 && x < s->w && y >= 0 && y < s->h;
}

Color Actual() { return {ColorDefault.r, ColorDefault.g, ColorDefault.b}; }

void Operacion(FuzzedDataProvider &in, std::unique_ptr<Superficie> &sup, bool &attached) {
  const int op = in.ConsumeIntegralInRange(0, 10);
  if (op == 9) {  // a new surface
    sup.reset();
    screen = nullptr;
    sup.reset(new Superficie(in));
    screen = sup->get();
    attached = true;
    return;
  }
  if (op == 10) {  // drawing with no display at all, or back to the surface
    attached = !attached;
    screen = attached ? sup->get() : nullptr;
    if (Trazar()) std::fprintf(stderr, "screen = %s\n", attached ? "the surface" : "null");
    return;
  }
  if (op == 8) {
    if (sup->get()->format->palette != nullptr) sup->Paleta(in);
    return;
  }
  if (op == 7) {
    const Color c = ConsumirColor(in);
    if (Trazar()) std::fprintf(stderr, "setcolor(%d, %d, %d)\n", c.r, c.g, c.b);
    setcolor(c.r, c.g, c.b);
    if (ColorDefault.r != c.r || ColorDefault.g != c.g || ColorDefault.b != c.b)
      Falla("setcolor", c.r, c.g, c.b, 0);
    return;
  }

  SDL_Surface *s = sup->get();
  const int x1 = Coordenada(in, s->w, 0);
  const int y1 = Coordenada(in, s->h, 0);
  const int x2 = op <= 1 ? 0 : Coordenada(in, s->w, x1);
  const int y2 = op <= 1 ? 0 : Coordenada(in, s->h, y1);
  const Color pen = op == 0 ? ConsumirColor(in) : Actual();
  const SDL_Color before = ColorDefault;

  const Comprobador check(*sup);
  static const char *const kNombres[] = {"putpixel", "plot", "line", "line", "box", "box", "bar"};
  const char *name = kNombres[op];
  if (Trazar())
    std::fprintf(stderr, "%s(%d, %d, %d, %d) in (%d, %d, %d)\n", name, x1, y1, x2, y2, pen.r, pen.g,
                 pen.b);
  switch (op) {
    case 0:
      putpixel(x1, y1, SDL_Color{pen.r, pen.g, pen.b, 0});
      break;
    case 1:
      plot(x1, y1);
      break;
    case 2:
    case 3:
      line(x1, y1, x2, y2);
      break;
    case 4:
    case 5:
      box(x1, y1, x2, y2);
      break;
    default:
      bar(x1, y1, x2, y2);
      break;
  }
  if (std::memcmp(&before, &ColorDefault, sizeof before) != 0)
    Falla("colour changed by", op, 0, 0, 0);
  check.Relleno(name, x1, y1, x2, y2);

  if (!attached) {  // no display: nothing may change at all
    if (!check.Igual()) Falla("drawing with no display", x1, y1, x2, y2);
    return;
  }
  if (Empaquetada(s)) return;
  if (op <= 1) {
    check.Exactos(name, x1, y1, x2, y2, pen, [&](int x, int y) { return x == x1 && y == y1; });
    return;
  }
  if (!EnSuperficie(s, x1, y1) || !EnSuperficie(s, x2, y2)) return;
  const int left = std::min(x1, x2), right = std::max(x1, x2);
  const int top = std::min(y1, y2), bottom = std::max(y1, y2);
  switch (op) {
    case 2:
    case 3:
      if (!check.Coloreado(x1, y1, pen) || !check.Coloreado(x2, y2, pen))
        Falla("line end", x1, y1, x2, y2);
      for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
          if ((x < left || x > right || y < top || y > bottom) && check.Cambiado(x, y))
            Falla("line outside its box", x1, y1, x2, y2);
      break;
    case 4:
    case 5:
      check.Exactos(name, x1, y1, x2, y2, pen, [&](int x, int y) {
        return x >= left && x <= right && y >= top && y <= bottom &&
               (x == left || x == right || y == top || y == bottom);
      });
      break;
    default:
      check.Exactos(name, x1, y1, x2, y2, pen, [&](int x, int y) {
        return x >= left && x <= right && y >= top && y < bottom;
      });
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzedDataProvider in(data, size);
  std::unique_ptr<Superficie> sup(new Superficie(in));
  screen = sup->get();
  bool attached = true;
  const Color first = ConsumirColor(in);
  setcolor(first.r, first.g, first.b);
  for (int i = 0; i < kOps && in.remaining_bytes() > 0; ++i) Operacion(in, sup, attached);
  screen = nullptr;
  return 0;
}
