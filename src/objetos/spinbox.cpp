// The numeric spin box and the two list spin boxes.
#include <climits>
#include <cstdio>

#include "comun.h"
#include "xgrafi.h"

using namespace objetos;

SpinBox::SpinBox(int x, int y, int width, int height, int min, int max, int step)
    : x(x), y(y), x2(suma(x, width)), y2(suma(y, height)), max(max), min(min), step(step),
      value(min) {}

SpinBox::SpinBox(int x, int y) : SpinBox(x, y, 50, 24, 0, 10, 1) {}

void SpinBox::SetValue(int n) { value = n; }
int SpinBox::GetValue() const { return value; }

// Computed first and clamped after, on one side only; a step past the
// int range stops at its end on the other side.
void SpinBox::Increm() { value = Acotar(Amplio{value} + step, INT_MIN, max); }
void SpinBox::Decrem() { value = Acotar(Amplio{value} - step, min, INT_MAX); }

void SpinBox::Dibujar() {
  char number[TEXT_SIZE];
  std::snprintf(number, sizeof number, "%d", value);
  DibujarSpin(*this, {200, 150, 255, 0}, number);
}

int SpinBox::get(int px, int py) const { return FlechaEn(*this, px, py); }
// Size, bounds and step of the statement are fixed, whatever the widget's own.
char *SpinBox::Valor() { return Sentencia("new SpinBox(%d,%d,50,24,0,100,1);", x, y); }
int SpinBox::ValorX() const { return x; }
int SpinBox::ValorY() const { return y; }
void SpinBox::Move(int nx, int ny) { Desplazar(*this, nx, ny); }

SpinBoxS::SpinBoxS(int x, int y, int width, int height)
    : x(x), y(y), x2(suma(x, width)), y2(suma(y, height)), value(0), items() {}

SpinBoxS::SpinBoxS(int x, int y) : SpinBoxS(x, y, 100, 24) {}

void SpinBoxS::Append(const char *item) { Agregar(items, item); }

void SpinBoxS::SetValue(int n) { value = n; }
int SpinBoxS::GetValue() const { return value; }

void SpinBoxS::Increm() { ListaIncrem(value, items); }

void SpinBoxS::Decrem() { ListaDecrem(value); }

// An index that names no entry draws nothing, as an empty entry does.
void SpinBoxS::Dibujar() { DibujarLista(*this, items, value); }

int SpinBoxS::get(int px, int py) const { return FlechaEn(*this, px, py); }
char *SpinBoxS::Valor() { return Sentencia("new SpinBoxS(%d,%d,70,24);", x, y); }
int SpinBoxS::ValorX() const { return x; }
int SpinBoxS::ValorY() const { return y; }
void SpinBoxS::Move(int nx, int ny) { Desplazar(*this, nx, ny); }

SpinBoxD::SpinBoxD(int x, int y, int width, int height)
    : x(x), y(y), x2(suma(x, width)), y2(suma(y, height)), value(0) {
  for (char(&entry)[TEXT_SIZE] : items) entry[0] = '\0';
}

SpinBoxD::SpinBoxD(int x, int y) : SpinBoxD(x, y, 100, 24) {}

void SpinBoxD::Append(const char *item) { Agregar(items, item); }

void SpinBoxD::SetValue(int n) { value = n; }
int SpinBoxD::GetValue() const { return value; }

void SpinBoxD::Increm() { ListaIncrem(value, items); }

void SpinBoxD::Decrem() { ListaDecrem(value); }

void SpinBoxD::Dibujar() { DibujarLista(*this, items, value); }

int SpinBoxD::get(int px, int py) const { return FlechaEn(*this, px, py); }
char *SpinBoxD::Valor() { return Sentencia("new SpinBoxD(%d,%d,70,24);", x, y); }
int SpinBoxD::ValorX() const { return x; }
int SpinBoxD::ValorY() const { return y; }
void SpinBoxD::Move(int nx, int ny) { Desplazar(*this, nx, ny); }
