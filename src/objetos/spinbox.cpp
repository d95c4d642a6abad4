// The numeric spin box and the two list spin boxes.
#include <climits>
#include <cstdio>

#include "comun.h"
#include "xgrafi.h"

SpinBox::SpinBox(int x, int y, int width, int height, int min, int max, int step)
    : x(x), y(y), x2(suma(x, width)), y2(suma(y, height)), max(max), min(min), step(step),
      value(min) {}

SpinBox::SpinBox(int x, int y) : SpinBox(x, y, 50, 24, 0, 10, 1) {}

void SpinBox::SetValue(int n) { value = n; }
int SpinBox::GetValue() const { return value; }

// A step that leaves the int range stops at its limit before the clamp.
static int Saturar(long long v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Computed first and clamped after, on one side only.
void SpinBox::Increm() {
  value = Saturar(static_cast<long long>(value) + step);
  if (value > max) value = max;
}

void SpinBox::Decrem() {
  value = Saturar(static_cast<long long>(value) - step);
  if (value < min) value = min;
}

void SpinBox::Dibujar() {
  char number[TEXT_SIZE];
  std::snprintf(number, sizeof number, "%d", value);
  DibujarSpin(x, y, x2, y2, 200, 150, 255, number);
}

int SpinBox::get(int px, int py) const { return Flecha(x, y, y2, px, py); }
// Size, bounds and step of the statement are fixed, whatever the widget's own.
char *SpinBox::Valor() { return Sentencia("new SpinBox(%d,%d,50,24,0,100,1);", x, y); }
int SpinBox::ValorX() const { return x; }
int SpinBox::ValorY() const { return y; }
void SpinBox::Move(int nx, int ny) { Desplazar(x, y, x2, y2, nx, ny); }

SpinBoxS::SpinBoxS(int x, int y, int width, int height)
    : x(x), y(y), x2(suma(x, width)), y2(suma(y, height)), value(0), items() {}

SpinBoxS::SpinBoxS(int x, int y) : SpinBoxS(x, y, 100, 24) {}

void SpinBoxS::Append(const char *item) {
  for (const char *&entry : items) {
    if (entry == nullptr) {
      entry = item;
      return;
    }
  }
}

void SpinBoxS::SetValue(int n) { value = n; }
int SpinBoxS::GetValue() const { return value; }

void SpinBoxS::Increm() {
  int n = 0;
  while (n < LIST_SIZE && items[n] != nullptr) ++n;
  ListaIncrem(value, n);
}

void SpinBoxS::Decrem() { ListaDecrem(value); }

// An index that names no entry draws nothing, as an empty entry does.
void SpinBoxS::Dibujar() {
  if (!EnLista(value) || items[value] == nullptr) return;
  char shown[TEXT_SIZE];
  CopiarTexto(shown, items[value]);
  DibujarSpin(x, y, x2, y2, 150, 150, 255, shown);
}

int SpinBoxS::get(int px, int py) const { return Flecha(x, y, y2, px, py); }
char *SpinBoxS::Valor() { return Sentencia("new SpinBoxS(%d,%d,70,24);", x, y); }
int SpinBoxS::ValorX() const { return x; }
int SpinBoxS::ValorY() const { return y; }
void SpinBoxS::Move(int nx, int ny) { Desplazar(x, y, x2, y2, nx, ny); }

SpinBoxD::SpinBoxD(int x, int y, int width, int height)
    : x(x), y(y), x2(suma(x, width)), y2(suma(y, height)), value(0) {
  for (char(&entry)[TEXT_SIZE] : items) entry[0] = '\0';
}

SpinBoxD::SpinBoxD(int x, int y) : SpinBoxD(x, y, 100, 24) {}

void SpinBoxD::Append(const char *item) {
  for (char(&entry)[TEXT_SIZE] : items) {
    if (entry[0] == '\0') {
      CopiarTexto(entry, item);
      return;
    }
  }
}

void SpinBoxD::SetValue(int n) { value = n; }
int SpinBoxD::GetValue() const { return value; }

void SpinBoxD::Increm() {
  int n = 0;
  while (n < LIST_SIZE && items[n][0] != '\0') ++n;
  ListaIncrem(value, n);
}

void SpinBoxD::Decrem() { ListaDecrem(value); }

void SpinBoxD::Dibujar() {
  if (!EnLista(value) || items[value][0] == '\0') return;
  DibujarSpin(x, y, x2, y2, 150, 150, 255, items[value]);
}

int SpinBoxD::get(int px, int py) const { return Flecha(x, y, y2, px, py); }
char *SpinBoxD::Valor() { return Sentencia("new SpinBoxD(%d,%d,70,24);", x, y); }
int SpinBoxD::ValorX() const { return x; }
int SpinBoxD::ValorY() const { return y; }
void SpinBoxD::Move(int nx, int ny) { Desplazar(x, y, x2, y2, nx, ny); }
