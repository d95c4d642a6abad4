// Push and toggle buttons.
#include <cstdio>

#include "comun.h"
#include "xgrafi.h"

using namespace objetos;

Xboton::Xboton(int x, int y, int width, int height, const char *label)
    : x(x), y(y), x2(suma(x, width)), y2(suma(y, height)), visible(true) {
  CopiarTexto(this->label, label);
}

Xboton::Xboton(int x, int y, const char *label) : Xboton(x, y, 100, 24, label) {}

void Xboton::SetLabel(const char *text) { CopiarTexto(label, text); }
bool Xboton::get(int px, int py) const { return Dentro(*this, px, py); }
int Xboton::ValorX() const { return x; }
int Xboton::ValorY() const { return y; }
char *Xboton::ValorS() { return label; }
void Xboton::Move(int nx, int ny) { Desplazar(*this, nx, ny); }
void Xboton::Visible(bool shown) { visible = shown; }

namespace {

// One bevel step: a colour, then a fill or an outline inset on all four sides.
struct Paso {
  Uint8 grey;
  bool filled;
  int inset;
};

// Raised leaves the colour black, sunk leaves it grey 200.
constexpr Paso kRaised[] = {{230, true, 0}, {150, false, 2}, {100, false, 1}, {0, false, 0}};
constexpr Paso kSunk[] = {{150, true, 0}, {0, false, 0}, {250, false, 1}, {200, false, 2}};

void Cara(const Xboton &b, const Paso (&pasos)[4]) {
  for (const Paso &p : pasos) {
    setcolor(p.grey, p.grey, p.grey);
    const Rectangulo r = Encoger(b, p.inset);
    if (p.filled)
      bar(r.x, r.y, r.x2, r.y2);
    else
      box(r.x, r.y, r.x2, r.y2);
  }
}

// The label is centred horizontally and always starts 2 pixels below the top;
// when it cannot be measured it starts at the left edge, as a too-wide one does.
void Etiqueta(const Xboton &b) {
  int w = 0, h = 0;
  int offset = 0;
  if (TTF_SizeText(font, b.label, &w, &h) != 0) {
    std::printf("Error tamaño texto");
  } else {
    offset = resta(resta(b.x2, b.x) / 2, w / 2);
    if (offset < 0) offset = 0;
  }
  PrintTexto(suma(b.x, offset), suma(b.y, 2), b.label, font, textColor);
}

char *SentenciaBoton(const char *clase, const Xboton &b) {
  return Sentencia("new %s(%d,%d,%d,%d,(char*)\"%s\");", clase, b.x, b.y, resta(b.x2, b.x),
                   resta(b.y2, b.y), b.label);
}

}  // namespace

void Boton::Dibujar(bool pressed) {
  if (!visible) return;
  Cara(*this, pressed ? kSunk : kRaised);
  Etiqueta(*this);
}

char *Boton::Valor() { return SentenciaBoton("Boton", *this); }

void CBoton::Dibujar() {
  Cara(*this, value ? kRaised : kSunk);
  Etiqueta(*this);
}

void CBoton::SetValue(bool on) { value = on; }
bool CBoton::GetValue() const { return value; }
char *CBoton::Valor() { return SentenciaBoton("CBoton", *this); }
