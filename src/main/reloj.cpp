// The clock face: background, time and date readouts, three hands.
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "envoltura.h"
#include "reloj.h"
#include "xgrafi.h"

using objetos::Amplio;

int relojX = 370;
int relojY = 90;
int gradosS = 0;
int gradosM = 0;
int gradosH = 0;
time_t ahora = 0;
struct tm *fecha = nullptr;
char cadenaTmp[20] = "";

namespace {

// The angle in radians, with the constant 3.1416, kept in single precision.
float Radianes(int grados) { return static_cast<float>(grados * 3.1416 / 180); }

// A single-precision product truncated toward zero; a product beyond the int
// range (only from an absurd length) stops at its limit.
int Truncar(float product) {
  if (!(product > static_cast<float>(INT_MIN))) return INT_MIN;
  if (!(product < static_cast<float>(INT_MAX))) return INT_MAX;
  return static_cast<int>(product);
}

// The point at the given radius from the centre: 0 degrees points left,
// 90 down, 180 right, 270 up. It is a point to draw at, so it wraps.
void Extremo(int x, int y, float coseno, float seno, float radio, int &ex, int &ey) {
  ex = objetos::resta(x, Truncar(coseno * radio));
  ey = objetos::suma(y, Truncar(seno * radio));
}

// Writes one readout into cadenaTmp; whatever does not fit is cut.
__attribute__((format(printf, 1, 2))) void Lectura(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(cadenaTmp, sizeof cadenaTmp, format, args);
  va_end(args);
}

}  // namespace

void LecturaHora(const struct tm &t) {
  Lectura("%02d:%02d:%02d\n", t.tm_hour, t.tm_min, t.tm_sec);
  setcolor(255, 7, 7);
  PrintTexto(50, 1, cadenaTmp, font2);
}

void LecturaFecha(const struct tm &t) {
  // The year is a sum kept only to be printed, so it is printed wide:
  // tm_year + 1900 can pass the int range.
  Lectura("%02d/%02d/%02" PRId64 "\n", t.tm_mday, t.tm_mon + 1, Amplio{t.tm_year} + 1900);
  setcolor(0, 0, 200);
  PrintTexto(30, 45, cadenaTmp, font2);
}

// The angles fall as time goes on, so the hands turn clockwise.
void LecturaAgujas(const struct tm &t) {
  gradosS = 270 - 6 * t.tm_sec;
  gradosM = 270 - 6 * t.tm_min - t.tm_sec / 10;
  gradosH = 270 - 30 * t.tm_hour - t.tm_min / 2;
  setcolor(0, 0, 200);
  Agujas(relojX, relojY, gradosS, 80);
  setcolor(255, 0, 0);
  Agujas(relojX, relojY, gradosM, 70);
  setcolor(0, 2, 2);
  Agujas(relojX, relojY, gradosH, 50);
}

void Agujas(int x, int y, int grados, int largo) {
  const float angulo = Radianes(grados);
  int ex, ey;
  Extremo(x, y, cosf(angulo), sinf(angulo), static_cast<float>(largo), ex, ey);
  line(x, y, ex, ey);
}

// Each mark runs from radius 70 to the given radius.
void Esfera(int x, int y, int radio) {
  for (int grados = 0; grados < 360; grados += 30) {
    const float angulo = Radianes(grados);
    const float coseno = cosf(angulo), seno = sinf(angulo);
    int ix, iy, ox, oy;
    Extremo(x, y, coseno, seno, 70.0f, ix, iy);
    Extremo(x, y, coseno, seno, static_cast<float>(radio), ox, oy);
    line(ix, iy, ox, oy);
  }
}
