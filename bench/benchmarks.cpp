// One frame of the clock, every widget's drawing and the raster primitives
// over the whole window, with the two floors they are read against. All of
// them draw on the one display surface that main opens before they run.
#include <benchmark/benchmark.h>

#include <cstring>

#include "floors.h"
#include "objetos.h"
#include "reloj.h"
#include "xgrafi.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 180;
constexpr int kPixelBytes = kWidth * kHeight * 4;

// A rate counter of the pixels written: n per iteration.
void Pixels(benchmark::State &state, double n) {
  state.counters["pixels"] =
      benchmark::Counter(n * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// ---- The floors.

void FloorBlit(benchmark::State &state) {
  for (auto _ : state) {
    SDL_Rect at = {0, 0, 0, 0};
    SDL_BlitSurface(background, nullptr, screen, &at);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPixelBytes);
}
BENCHMARK(FloorBlit)->Name(kFloorBlit)->Unit(benchmark::kMicrosecond);

// The picture and the window have the same format and size, so one memcpy
// of the rows moves the same pixels as the blit, without its colour key.
void FloorMemcpy(benchmark::State &state) {
  const auto fits = [](const SDL_Surface *s) {
    return s->w == kWidth && s->h == kHeight && s->format->BytesPerPixel == 4 &&
           s->pitch == kWidth * 4;
  };
  if (!fits(screen) || !fits(background)) {
    state.SkipWithError("the window or the picture is not 480 x 180 at 4 bytes a pixel");
    return;
  }
  for (auto _ : state) {
    std::memcpy(screen->pixels, background->pixels, kPixelBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kPixelBytes);
}
BENCHMARK(FloorMemcpy)->Name(kFloorMemcpy)->Unit(benchmark::kMicrosecond);

// ---- The clock face: background, two readouts, three hands, EXIT, flip.

void BenchRepaint(benchmark::State &state) {
  for (auto _ : state) Repaint();
}
BENCHMARK(BenchRepaint)->Name("Repaint")->Unit(benchmark::kMicrosecond);

// ---- The widgets, at the places the gallery gives them.

void BotonRaised(benchmark::State &state) {
  Boton boton(100, 140, 100, 24, "EXIT");
  for (auto _ : state) boton.Dibujar(false);
}
BENCHMARK(BotonRaised)->Name("Boton::Dibujar/raised")->Unit(benchmark::kMicrosecond);

void BotonSunk(benchmark::State &state) {
  Boton boton(100, 140, 100, 24, "EXIT");
  for (auto _ : state) boton.Dibujar(true);
}
BENCHMARK(BotonSunk)->Name("Boton::Dibujar/sunk")->Unit(benchmark::kMicrosecond);

void CBotonOn(benchmark::State &state) {
  CBoton boton(170, 120, 100, 24, "Conmutar");
  boton.SetValue(true);
  for (auto _ : state) boton.Dibujar();
}
BENCHMARK(CBotonOn)->Name("CBoton::Dibujar")->Unit(benchmark::kMicrosecond);

void ChequeoMarked(benchmark::State &state) {
  Chequeo chequeo(20, 124, "Marcar", true);
  for (auto _ : state) chequeo.Dibujar();
}
BENCHMARK(ChequeoMarked)->Name("Chequeo::Dibujar/marked")->Unit(benchmark::kMicrosecond);

void TextoEDraw(benchmark::State &state) {
  TextoE texto(320, 120, "12.50");
  for (auto _ : state) texto.Dibujar();
}
BENCHMARK(TextoEDraw)->Name("TextoE::Dibujar")->Unit(benchmark::kMicrosecond);

void TextoSDraw(benchmark::State &state) {
  TextoS texto(20, 12, "Galeria");
  for (auto _ : state) texto.Dibujar();
}
BENCHMARK(TextoSDraw)->Name("TextoS::Dibujar")->Unit(benchmark::kMicrosecond);

void SpinBoxDraw(benchmark::State &state) {
  SpinBox spin(20, 60, 50, 24, 0, 100, 1);
  spin.SetValue(42);
  for (auto _ : state) spin.Dibujar();
}
BENCHMARK(SpinBoxDraw)->Name("SpinBox::Dibujar")->Unit(benchmark::kMicrosecond);

// SpinBoxS only points at its texts: they have to outlive it.
const char *const kDias[] = {"Lun", "Mar", "Mie", "Jue", "Vie"};

void SpinBoxSDraw(benchmark::State &state) {
  SpinBoxS spin(170, 60, 70, 24);
  for (const char *dia : kDias) spin.Append(dia);
  spin.SetValue(2);
  for (auto _ : state) spin.Dibujar();
}
BENCHMARK(SpinBoxSDraw)->Name("SpinBoxS::Dibujar")->Unit(benchmark::kMicrosecond);

void SpinBoxDDraw(benchmark::State &state) {
  SpinBoxD spin(320, 60, 70, 24);
  for (const char *p : {"25%", "50%", "75%", "100%"}) spin.Append(p);
  spin.SetValue(3);
  for (auto _ : state) spin.Dibujar();
}
BENCHMARK(SpinBoxDDraw)->Name("SpinBoxD::Dibujar")->Unit(benchmark::kMicrosecond);

// ---- The raster primitives over the whole window. The pixel counts are
// those the primitives plot: the diagonal takes one pixel a column; the
// outline's four sides repeat its corners; the filled bar stops at column
// 479 and leaves its bottom row out.

void Line(benchmark::State &state) {
  setcolor(0, 100, 0);
  for (auto _ : state) line(0, 0, kWidth - 1, kHeight - 1);
  Pixels(state, kWidth);
}
BENCHMARK(Line)->Name("line(0,0,479,179)")->Unit(benchmark::kMicrosecond);

void Box(benchmark::State &state) {
  setcolor(0, 100, 0);
  for (auto _ : state) box(0, 0, kWidth - 1, kHeight - 1);
  Pixels(state, 2 * kWidth + 2 * kHeight);
}
BENCHMARK(Box)->Name("box(0,0,479,179)")->Unit(benchmark::kMicrosecond);

void Bar(benchmark::State &state) {
  setcolor(0, 100, 0);
  for (auto _ : state) bar(0, 0, kWidth, kHeight);
  Pixels(state, static_cast<double>(kWidth) * (kHeight - 1));
}
BENCHMARK(Bar)->Name("bar(0,0,480,180)")->Unit(benchmark::kMicrosecond);

void PutPixel(benchmark::State &state) {
  const SDL_Color green = {0, 100, 0, 0};
  for (auto _ : state) putpixel(240, 90, green);
  Pixels(state, 1);
}
BENCHMARK(PutPixel)->Name("putpixel");

}  // namespace
