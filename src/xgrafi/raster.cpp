// The raster primitives. putpixel is the only writer of pixel memory;
// line draws through plot, box and bar through line.
#include <climits>
#include <cstdint>

#include "xgrafi.h"

void putpixel(int x, int y, SDL_Color color) {
  if (screen == nullptr) return;
  if (x < 0 || x >= screen->w || y < 0 || y >= screen->h) return;
  const Uint8 bytes = screen->format->BytesPerPixel;
  // Surfaces of 1 or 4 bits report one byte per pixel but pack several
  // pixels into each byte: a byte per pixel would run past the row.
  if (bytes < 1 || bytes > 4 || screen->format->BitsPerPixel < 8) return;
  const Uint32 pixel = SDL_MapRGB(screen->format, color.r, color.g, color.b);
  // The display is a software surface and needs no lock; another one might.
  const bool locked = SDL_MUSTLOCK(screen);
  if (locked && SDL_LockSurface(screen) < 0) return;
  Uint8 *at = static_cast<Uint8 *>(screen->pixels) +
              static_cast<std::ptrdiff_t>(y) * screen->pitch +
              static_cast<std::ptrdiff_t>(x) * bytes;
  // Lowest-order byte first, whatever the colour masks of a 3-byte surface.
  for (Uint8 i = 0; i < bytes; ++i) at[i] = static_cast<Uint8>(pixel >> (8 * i));
  if (locked) SDL_UnlockSurface(screen);
}

void plot(int x, int y) { putpixel(x, y, ColorDefault); }

namespace {

// The general walk takes up to 65535 steps from any int start, so its
// coordinates are kept wider than int; a point beyond the int range is far
// off the surface and is skipped, as a wrapped 32-bit one would have been.
void plot_walked(std::int64_t x, std::int64_t y) {
  if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX) return;
  plot(static_cast<int>(x), static_cast<int>(y));
}

// Differences, error term and step counter of a line wrap modulo 65536.
Uint16 difference(int to, int from) {
  return static_cast<Uint16>(static_cast<unsigned>(to) - static_cast<unsigned>(from));
}

// Plots the run from..to (to already limited to the surface) at a fixed other coordinate.
void run(int from, int to, int other, bool vertical) {
  if (from < 0) from = 0;
  for (int i = from; i <= to; ++i) {
    if (vertical)
      plot(other, i);
    else
      plot(i, other);
  }
}

void walk(std::int64_t x, std::int64_t y, int xstep, Uint16 dx, Uint16 dy) {
  Uint16 error = 0;
  plot_walked(x, y);
  if (dx > dy) {
    for (Uint16 i = 0; i < dx; ++i) {
      x += xstep;
      error = static_cast<Uint16>(error + dy);
      if (error >= dx) {
        error = static_cast<Uint16>(error - dx);
        ++y;
      }
      plot_walked(x, y);
    }
  } else {
    for (Uint16 i = 0; i < dy; ++i) {
      ++y;
      error = static_cast<Uint16>(error + dx);
      if (error >= dy) {
        error = static_cast<Uint16>(error - dy);
        x += xstep;
      }
      plot_walked(x, y);
    }
  }
}

void swap(int &a, int &b) {
  const int t = a;
  a = b;
  b = t;
}

}  // namespace

void line(int x1, int y1, int x2, int y2) {
  if (screen == nullptr) return;
  const int w = screen->w;
  const int h = screen->h;
  // Only the first end point is brought onto the surface: the line is shifted, not clipped.
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x1 == x2) {
    if (y1 > y2) swap(y1, y2);
    // The far end is limited to h, one row past the surface, which putpixel skips.
    run(y1, y2 > h ? h : y2, x1, true);
    return;
  }
  if (y1 == y2) {
    if (x1 > x2) swap(x1, x2);
    run(x1, x2 > w ? w : x2, y1, false);
    return;
  }
  const bool downRight = (x1 < x2) == (y1 < y2);
  if (x1 > x2) {
    swap(x1, x2);
    swap(y1, y2);
  }
  if (downRight)
    walk(x1, y1, +1, difference(x2, x1), difference(y2, y1));
  else
    walk(x2, y2, -1, difference(x2, x1), difference(y1, y2));
}

void box(int x1, int y1, int x2, int y2) {
  if (x1 < 0) x1 = 0;
  if (x2 < 0) x2 = 0;
  if (y1 < 0) y1 = 0;
  if (y2 < 0) y2 = 0;
  line(x1, y1, x2, y1);
  line(x2, y1, x2, y2);
  line(x2, y2, x1, y2);
  line(x1, y2, x1, y1);
}

void bar(int x1, int y1, int x2, int y2) {
  if (screen == nullptr) return;
  const int w = screen->w;
  const int h = screen->h;
  if (x1 > x2) swap(x1, x2);
  if (y1 > y2) swap(y1, y2);
  if (x1 < 0) x1 = 0;
  if (x2 < 0) x2 = 0;
  if (y1 < 0) y1 = 0;
  if (y2 < 0) y2 = 0;
  if (x1 >= w) x1 = w - 1;
  if (x2 >= w) x2 = w - 1;
  if (y1 >= h) y1 = h - 1;
  if (y2 >= h) y2 = h - 1;
  // The row y2 is left unfilled: a box on the same corners draws it.
  for (int r = y1; r < y2; ++r) line(x1, r, x2, r);
}
