// The check box and the two text fields.
#include <cstdio>

#include "comun.h"
#include "xgrafi.h"

using namespace objetos;

namespace {

constexpr SDL_Color kGrisCaja = {230, 230, 230, 0};
constexpr SDL_Color kAzulCampo = {200, 200, 255, 0};

// A check box's text starts 4 pixels right of the box, level with its top.
int TextoX(const Chequeo &c) { return suma(c.x2, 4); }

}  // namespace

Chequeo::Chequeo(int x, int y, const char *text) : Chequeo(x, y, text, false) {}

Chequeo::Chequeo(int x, int y, const char *text, bool marked)
    : x(x), y(y), x2(suma(x, 16)), y2(suma(y, 16)), marked(marked) {
  CopiarTexto(this->text, text);
}

void Chequeo::Dibujar() {
  Marco(*this, kGrisCaja);
  if (marked) {
    setcolor(255, 0, 0);
    const Rectangulo r = Encoger(*this, 4);
    bar(r.x, r.y, r.x2, r.y2);
  }
  PrintTexto(TextoX(*this), y, text, font, textColor);
}

bool Chequeo::get(int px, int py) const { return Dentro(*this, px, py); }

// The text takes the size the font gives it; unmeasured, it takes none.
bool Chequeo::getTexto(int px, int py) const {
  int w = 0, h = 0;
  if (font == nullptr || TTF_SizeText(font, text, &w, &h) != 0) return false;
  const int left = TextoX(*this);
  return Dentro({left, y, Amplio{left} + w, Amplio{y} + h}, px, py);
}
void Chequeo::set(bool mark) { marked = mark; }
bool Chequeo::value() const { return marked; }
void Chequeo::Text(const char *newText) { CopiarTexto(text, newText); }
// The statement builds an unmarked box.
char *Chequeo::Valor() { return Sentencia("new Chequeo(%d,%d,(char*)\"%s\");", x, y, text); }
int Chequeo::ValorX() const { return x; }
int Chequeo::ValorY() const { return y; }
char *Chequeo::ValorS() { return text; }

void Chequeo::Move(int nx, int ny) {
  x = nx;
  y = ny;
  x2 = suma(x, 16);
  y2 = suma(y, 16);
}

TextoE::TextoE(int x, int y, const char *text) : TextoE(x, y, 100, 24, text) {}

TextoE::TextoE(int x, int y, int width, int height, const char *text)
    : x(x), y(y), x2(suma(x, width)), y2(suma(y, height)) {
  CopiarTexto(this->text, text);
}

void TextoE::Value(int n) {
  char formatted[TEXT_SIZE];
  std::snprintf(formatted, sizeof formatted, "%d", n);
  CopiarTexto(text, formatted);
}

void TextoE::Value(float v) {
  // Wide enough for any float in "%.2f"; only the first 19 characters are kept.
  char formatted[64];
  std::snprintf(formatted, sizeof formatted, "%.2f", static_cast<double>(v));
  CopiarTexto(text, formatted);
}

void TextoE::Value(const char *newText) { CopiarTexto(text, newText); }
void TextoE::Text(const char *newText) { CopiarTexto(text, newText); }

void TextoE::Dibujar() {
  Marco(*this, kAzulCampo);
  PrintTexto(suma(x, 2), suma(y, 2), text, font, textColor);
}

// The hit area and the statement stay 100 x 24 whatever the frame.
bool TextoE::get(int px, int py) const {
  return Dentro({x, y, Amplio{x} + 100, Amplio{y} + 24}, px, py);
}
char *TextoE::Valor() { return Sentencia("new TextoE(%d,%d,(char*)\"%s\");", x, y, text); }
int TextoE::ValorX() const { return x; }
int TextoE::ValorY() const { return y; }
char *TextoE::ValorS() { return text; }
void TextoE::Move(int nx, int ny) { Desplazar(*this, nx, ny); }

TextoS::TextoS(int x, int y, const char *text) : x(x), y(y) { CopiarTexto(this->text, text); }

void TextoS::Dibujar() { PrintTexto(x, y, text, font, textColor); }
void TextoS::DibujarColor() { PrintTexto(x, y, text); }

// A 24 x 24 square, however long the text.
bool TextoS::get(int px, int py) const {
  return Dentro({x, y, Amplio{x} + 24, Amplio{y} + 24}, px, py);
}
void TextoS::Text(const char *newText) { CopiarTexto(text, newText); }
char *TextoS::Valor() { return Sentencia("new TextoS(%d,%d,(char*)\"%s\");", x, y, text); }
int TextoS::ValorX() const { return x; }
int TextoS::ValorY() const { return y; }
char *TextoS::ValorS() { return text; }

void TextoS::Move(int nx, int ny) {
  x = nx;
  y = ny;
}
