// Fuzz target for the widget toolkit. The display is SDL's dummy driver at
// 480 x 180 with the clock's font, opened once. An input is one instance of
// every widget class, built with arbitrary ints and texts, then up to kOps
// operations on them: moves and hit tests at arbitrary points, texts of any
// bytes and length, Value with any float bit pattern, spin boxes with any
// bounds and step near the int limits, list spin boxes at any index, and
// drawing after each of those. Drawing (fills, long line walks, the font) is
// the slow part, hence the bounds on operations and drawings.
//
// Besides the sanitizers, each call is checked against what objetos.h says
// of it, in terms of its own rather than the toolkit's arithmetic: texts
// keep their first 19 bytes and a zero, corners wrap modulo 2^32 and a move
// keeps the size, a hit test is strictly inside the widget's area, numbers
// written into a field read back as themselves, a step never passes the
// bound it heads for and is undone by the step back, and a statement starts
// with its class and corner and fits in cadena.
#include <SDL.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>
#include <string>

#include "objetos.h"
#include "xgrafi.h"

// Aborts, which libFuzzer reports as a crash, when a property does not hold.
#define CHECK(cond)                                                                        \
  do {                                                                                     \
    if (!(cond)) {                                                                         \
      std::fprintf(stderr, "%s:%d: widget check failed: %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (0)

namespace {

constexpr int kOps = 64;
// Drawing costs most (a frame is a fill and lines of up to 65535 steps, then
// the font), and one drawing hardly depends on the ones before it: past this
// many in an input the drawing operations are decoded but not run.
constexpr int kDibujos = 16;
int dibujos = 0;

bool Dibujo() { return dibujos++ < kDibujos; }

// Whether a far corner is the corner plus the size modulo 2^32, as
// objetos.h says the corners wrap: told in exact 64-bit arithmetic, not by
// the toolkit's own unsigned sums.
bool Envuelve(int far, int corner, long long size) {
  return (static_cast<long long>(far) - corner - size) % (1LL << 32) == 0;
}

int Entero(FuzzedDataProvider &in) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:
      return INT_MIN + in.ConsumeIntegralInRange(0, 2);
    case 1:
      return INT_MAX - in.ConsumeIntegralInRange(0, 2);
    case 2:
    case 3:
      return in.ConsumeIntegralInRange(-40, 520);  // on the 480 x 180 display or next to it
    case 4:
      return in.ConsumeIntegralInRange(-100, 100);
    case 5: {
      const int v = in.ConsumeIntegralInRange(32760, 65540);
      return in.ConsumeBool() ? v : -v;
    }
    default:
      return in.ConsumeIntegral<int>();
  }
}

float Real(FuzzedDataProvider &in) {
  static constexpr float kReales[] = {0.0f,     -0.0f,      0.005f,   -0.005f, 0.015f,   1.0f,
                                      -1.0f,    123456.78f, 1e10f,    -1e10f,  1e18f,    1e38f,
                                      -1e38f,   FLT_MAX,    -FLT_MAX, FLT_MIN, -FLT_MIN, 1e-45f,
                                      INFINITY, -INFINITY,  NAN,      -NAN};
  if (in.ConsumeBool()) return in.PickValueInArray(kReales);
  const std::uint32_t bits = in.ConsumeIntegral<std::uint32_t>();
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Arbitrary bytes, zero bytes included, of lengths around the 19 a field keeps.
std::string Texto(FuzzedDataProvider &in) {
  static constexpr std::size_t kLargos[] = {0, 1, 18, 19, 20, 21, 99, 100, 200};
  const std::size_t n = in.ConsumeBool() ? in.PickValueInArray(kLargos)
                                         : in.ConsumeIntegralInRange<std::size_t>(0, 40);
  return in.ConsumeBytesAsString(n);
}

// The field holds the first 19 bytes of the source and zeros after them.
void Copiado(const char (&field)[TEXT_SIZE], const char *source) {
  const std::size_t n = strnlen(source, TEXT_SIZE - 1);
  for (std::size_t i = 0; i < TEXT_SIZE; ++i) CHECK(field[i] == (i < n ? source[i] : '\0'));
}

void Terminado(const char (&field)[TEXT_SIZE]) { CHECK(field[TEXT_SIZE - 1] == '\0'); }

// The statement is the latest one in cadena, starts "new Class(x,y," and fits.
void Sentencia(const char *written, const char *clase, int x, int y) {
  CHECK(written == cadena);
  CHECK(strnlen(cadena, sizeof cadena) < sizeof cadena);
  char start[64];
  std::snprintf(start, sizeof start, "new %s(%d,%d,", clase, x, y);
  CHECK(std::strncmp(cadena, start, std::strlen(start)) == 0);
}

bool Dentro(int px, int py, long long left, long long top, long long right, long long bottom) {
  return left < px && px < right && top < py && py < bottom;
}

// An int written in decimal reads back as itself, every digit kept.
void Decimal(const char (&field)[TEXT_SIZE], int n) {
  char *end = nullptr;
  errno = 0;
  const long long back = std::strtoll(field, &end, 10);
  CHECK(errno == 0 && *end == '\0' && back == n);
}

// A float with two decimals: the text ends in a point and two digits and
// reads back within half a hundredth, when it fits in the field (a finite
// value below 10^15 in size); NaN and the infinities come out as words;
// nothing else may show but digits, a sign and the point.
void DosDecimales(const char (&field)[TEXT_SIZE], float v) {
  const double d = static_cast<double>(v);
  const std::size_t n = strnlen(field, TEXT_SIZE);
  CHECK(n < TEXT_SIZE);
  if (std::isnan(d) || std::isinf(d)) {
    CHECK(std::strstr(field, std::isnan(d) ? "nan" : "inf") != nullptr);
    return;
  }
  CHECK(std::strspn(field, "-0123456789.") == n);
  if (std::fabs(d) >= 1e15) return;
  CHECK(n >= 4 && field[n - 3] == '.' && std::isdigit(static_cast<unsigned char>(field[n - 2])) &&
        std::isdigit(static_cast<unsigned char>(field[n - 1])));
  CHECK(std::fabs(std::strtod(field, nullptr) - d) <= 0.005 + std::fabs(d) * 1e-15);
}

// A rectangle widget moved to (nx, ny) keeps its wrapped width and height.
template <class W>
void Mover(W &w, int nx, int ny) {
  const long long width = static_cast<long long>(w.x2) - w.x;
  const long long height = static_cast<long long>(w.y2) - w.y;
  w.Move(nx, ny);
  CHECK(w.x == nx && w.y == ny);
  CHECK(Envuelve(w.x2, nx, width) && Envuelve(w.y2, ny, height));
}

// A spin box's arrows lie in the 20-pixel column left, inside its height.
template <class W>
void Flechas(const W &w, int px, int py) {
  const int hit = w.get(px, py);
  CHECK(hit >= 0 && hit <= 2);
  if (hit != 0) CHECK(Dentro(px, py, w.x, w.y, static_cast<long long>(w.x) + 20, w.y2));
}

struct Widgets {
  // Texts the list spin box points at; a deque keeps them in place as it grows.
  std::deque<std::string> owned;
  std::optional<Boton> boton;
  std::optional<CBoton> cboton;
  std::optional<Chequeo> chequeo;
  std::optional<TextoE> textoE;
  std::optional<TextoS> textoS;
  std::optional<SpinBox> spin;
  std::optional<SpinBoxS> spinS;
  std::optional<SpinBoxD> spinD;
};

template <class B>
void NuevoBoton(FuzzedDataProvider &in, std::optional<B> &b) {
  const int x = Entero(in), y = Entero(in);
  const std::string label = Texto(in);
  if (in.ConsumeBool()) {
    const int w = Entero(in), h = Entero(in);
    b.emplace(x, y, w, h, label.c_str());
    CHECK(Envuelve(b->x2, x, w) && Envuelve(b->y2, y, h));
  } else {
    b.emplace(x, y, label.c_str());
    CHECK(Envuelve(b->x2, x, 100) && Envuelve(b->y2, y, 24));
  }
  CHECK(b->x == x && b->y == y && b->ValorX() == x && b->ValorY() == y);
  CHECK(!b->value && b->visible);
  Copiado(b->label, label.c_str());
}

// Operations common to both button classes; false when `op` is not one.
template <class B>
bool Xop(FuzzedDataProvider &in, std::optional<B> &b, int op) {
  switch (op) {
    case 0:
      NuevoBoton(in, b);
      return true;
    case 1: {
      const std::string t = Texto(in);
      b->SetLabel(t.c_str());
      Copiado(b->label, t.c_str());
      CHECK(b->ValorS() == b->label);
      return true;
    }
    case 2: {
      const int px = Entero(in), py = Entero(in);
      CHECK(b->get(px, py) == Dentro(px, py, b->x, b->y, b->x2, b->y2));
      return true;
    }
    case 3: {
      const int nx = Entero(in), ny = Entero(in);
      Mover(*b, nx, ny);
      return true;
    }
    case 4: {
      const bool shown = in.ConsumeBool();
      b->Visible(shown);
      CHECK(b->visible == shown);
      return true;
    }
    default:
      return false;
  }
}

void OpBoton(FuzzedDataProvider &in, std::optional<Boton> &b) {
  const int op = in.ConsumeIntegralInRange(0, 6);
  if (Xop(in, b, op)) return;
  if (op == 5) {
    const bool pressed = in.ConsumeBool();
    if (Dibujo()) b->Dibujar(pressed);
  } else {
    Sentencia(b->Valor(), "Boton", b->x, b->y);
  }
}

void OpCBoton(FuzzedDataProvider &in, std::optional<CBoton> &b) {
  const int op = in.ConsumeIntegralInRange(0, 7);
  if (Xop(in, b, op)) return;
  if (op == 5) {
    if (Dibujo()) b->Dibujar();
  } else if (op == 6) {
    const bool on = in.ConsumeBool();
    b->SetValue(on);
    CHECK(b->GetValue() == on);
  } else {
    Sentencia(b->Valor(), "CBoton", b->x, b->y);
  }
}

void OpChequeo(FuzzedDataProvider &in, std::optional<Chequeo> &c) {
  switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0: {
      const int x = Entero(in), y = Entero(in);
      const std::string t = Texto(in);
      bool marked = false;
      if (in.ConsumeBool()) {
        marked = in.ConsumeBool();
        c.emplace(x, y, t.c_str(), marked);
      } else {
        c.emplace(x, y, t.c_str());
      }
      CHECK(c->x == x && c->y == y && Envuelve(c->x2, x, 16) && Envuelve(c->y2, y, 16));
      CHECK(c->value() == marked);
      Copiado(c->text, t.c_str());
      break;
    }
    case 1:
      if (Dibujo()) c->Dibujar();
      break;
    case 2: {
      const int px = Entero(in), py = Entero(in);
      CHECK(c->get(px, py) == Dentro(px, py, c->x, c->y, c->x2, c->y2));
      break;
    }
    case 3: {
      const bool mark = in.ConsumeBool();
      c->set(mark);
      CHECK(c->value() == mark);
      break;
    }
    case 4: {
      const std::string t = Texto(in);
      c->Text(t.c_str());
      Copiado(c->text, t.c_str());
      break;
    }
    case 5: {
      const int nx = Entero(in), ny = Entero(in);
      c->Move(nx, ny);
      CHECK(c->x == nx && c->y == ny && Envuelve(c->x2, nx, 16) && Envuelve(c->y2, ny, 16));
      break;
    }
    default:
      Sentencia(c->Valor(), "Chequeo", c->x, c->y);
      CHECK(c->ValorX() == c->x && c->ValorY() == c->y && c->ValorS() == c->text);
      break;
  }
}

void OpTextoE(FuzzedDataProvider &in, std::optional<TextoE> &t) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: {
      const int x = Entero(in), y = Entero(in);
      const std::string s = Texto(in);
      if (in.ConsumeBool()) {
        const int w = Entero(in), h = Entero(in);
        t.emplace(x, y, w, h, s.c_str());
        CHECK(Envuelve(t->x2, x, w) && Envuelve(t->y2, y, h));
      } else {
        t.emplace(x, y, s.c_str());
        CHECK(Envuelve(t->x2, x, 100) && Envuelve(t->y2, y, 24));
      }
      CHECK(t->x == x && t->y == y);
      Copiado(t->text, s.c_str());
      break;
    }
    case 1: {
      const int n = Entero(in);
      t->Value(n);
      Decimal(t->text, n);
      break;
    }
    case 2: {
      const float v = Real(in);
      t->Value(v);
      DosDecimales(t->text, v);
      break;
    }
    case 3: {
      const std::string s = Texto(in);
      if (in.ConsumeBool())
        t->Value(s.c_str());
      else
        t->Text(s.c_str());
      Copiado(t->text, s.c_str());
      break;
    }
    case 4:
      if (Dibujo()) t->Dibujar();
      break;
    case 5: {
      const int px = Entero(in), py = Entero(in);
      CHECK(t->get(px, py) == Dentro(px, py, t->x, t->y, static_cast<long long>(t->x) + 100,
                                     static_cast<long long>(t->y) + 24));
      break;
    }
    case 6: {
      const int nx = Entero(in), ny = Entero(in);
      Mover(*t, nx, ny);
      break;
    }
    default:
      Sentencia(t->Valor(), "TextoE", t->x, t->y);
      CHECK(t->ValorX() == t->x && t->ValorY() == t->y && t->ValorS() == t->text);
      break;
  }
}

void OpTextoS(FuzzedDataProvider &in, std::optional<TextoS> &t) {
  switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0: {
      const int x = Entero(in), y = Entero(in);
      const std::string s = Texto(in);
      t.emplace(x, y, s.c_str());
      CHECK(t->x == x && t->y == y);
      Copiado(t->text, s.c_str());
      break;
    }
    case 1:
      if (Dibujo()) t->Dibujar();
      break;
    case 2: {
      const Uint8 r = in.ConsumeIntegral<Uint8>(), g = in.ConsumeIntegral<Uint8>(),
                  b = in.ConsumeIntegral<Uint8>();
      setcolor(r, g, b);
    }
      if (Dibujo()) t->DibujarColor();
      break;
    case 3: {
      const int px = Entero(in), py = Entero(in);
      CHECK(t->get(px, py) == Dentro(px, py, t->x, t->y, static_cast<long long>(t->x) + 24,
                                     static_cast<long long>(t->y) + 24));
      break;
    }
    case 4: {
      const std::string s = Texto(in);
      t->Text(s.c_str());
      Copiado(t->text, s.c_str());
      break;
    }
    case 5: {
      const int nx = Entero(in), ny = Entero(in);
      t->Move(nx, ny);
      CHECK(t->x == nx && t->y == ny);
      break;
    }
    default:
      Sentencia(t->Valor(), "TextoS", t->x, t->y);
      CHECK(t->ValorX() == t->x && t->ValorY() == t->y && t->ValorS() == t->text);
      break;
  }
}

// One step up (Increm) or down (Decrem), checked by what a step must do
// rather than by its arithmetic: it never passes the bound it heads for;
// with a step of zero or more, it never moves against its direction and,
// away from the bound, moves; and a step that lands between the bounds is
// undone by the step back.
void Paso(SpinBox &s, bool up) {
  const int before = s.GetValue();
  const long long sign = up ? 1 : -1;
  if (up)
    s.Increm();
  else
    s.Decrem();
  const int after = s.GetValue();
  const long long moved = (static_cast<long long>(after) - before) * sign;
  CHECK(up ? after <= s.max : after >= s.min);
  if (s.step >= 0) {
    CHECK(moved >= 0 || (up ? before > s.max : before < s.min));
    if (s.step > 0 && (up ? before < s.max : before > s.min)) CHECK(moved > 0);
  }
  const long long exact = before + sign * s.step;
  if (s.min <= exact && exact <= s.max && s.min <= before && before <= s.max) {
    CHECK(after == exact);
    if (up)
      s.Decrem();
    else
      s.Increm();
    CHECK(s.GetValue() == before);
  }
}

void OpSpin(FuzzedDataProvider &in, std::optional<SpinBox> &s) {
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: {
      const int x = Entero(in), y = Entero(in);
      if (in.ConsumeBool()) {
        const int w = Entero(in), h = Entero(in);
        const int min = Entero(in), max = Entero(in), step = Entero(in);
        s.emplace(x, y, w, h, min, max, step);
        CHECK(Envuelve(s->x2, x, w) && Envuelve(s->y2, y, h));
        CHECK(s->min == min && s->max == max && s->step == step && s->GetValue() == min);
      } else {
        s.emplace(x, y);
        CHECK(Envuelve(s->x2, x, 50) && Envuelve(s->y2, y, 24));
        CHECK(s->min == 0 && s->max == 10 && s->step == 1 && s->GetValue() == 0);
      }
      CHECK(s->x == x && s->y == y && s->ValorX() == x && s->ValorY() == y);
      break;
    }
    case 1: {
      const int n = Entero(in);
      s->SetValue(n);
      CHECK(s->GetValue() == n);
      if (in.ConsumeBool() && Dibujo()) s->Dibujar();
      break;
    }
    case 2:
      Paso(*s, true);
      break;
    case 3:
      Paso(*s, false);
      break;
    case 4:
      if (Dibujo()) s->Dibujar();
      break;
    case 5: {
      const int px = Entero(in), py = Entero(in);
      Flechas(*s, px, py);
      break;
    }
    case 6: {
      const int nx = Entero(in), ny = Entero(in);
      Mover(*s, nx, ny);
      break;
    }
    default:
      Sentencia(s->Valor(), "SpinBox", s->x, s->y);
      break;
  }
}

// The leading run of filled entries, which Increm steps within.
int Llenas(const SpinBoxS &s) {
  int n = 0;
  while (n < LIST_SIZE && s.items[n] != nullptr) ++n;
  return n;
}
int Llenas(const SpinBoxD &s) {
  int n = 0;
  while (n < LIST_SIZE && s.items[n][0] != '\0') ++n;
  return n;
}

// Operations common to both list spin boxes; false when `op` is not one.
template <class L>
bool Lop(FuzzedDataProvider &in, std::optional<L> &s, const char *clase, int op) {
  switch (op) {
    case 0: {
      const int x = Entero(in), y = Entero(in);
      if (in.ConsumeBool()) {
        const int w = Entero(in), h = Entero(in);
        s.emplace(x, y, w, h);
        CHECK(Envuelve(s->x2, x, w) && Envuelve(s->y2, y, h));
      } else {
        s.emplace(x, y);
        CHECK(Envuelve(s->x2, x, 100) && Envuelve(s->y2, y, 24));
      }
      CHECK(s->x == x && s->y == y && s->ValorX() == x && s->ValorY() == y);
      CHECK(s->GetValue() == 0 && Llenas(*s) == 0);
      return true;
    }
    case 1: {
      const int n = Entero(in);
      s->SetValue(n);
      CHECK(s->GetValue() == n);
      if (Dibujo()) s->Dibujar();
      return true;
    }
    case 2: {
      const int before = s->GetValue();
      const int n = Llenas(*s);
      s->Increm();
      CHECK(s->GetValue() == (before < n - 1 ? before + 1 : before));
      return true;
    }
    case 3: {
      const int before = s->GetValue();
      s->Decrem();
      CHECK(s->GetValue() == (before > 0 ? before - 1 : before));
      return true;
    }
    case 4:
      if (Dibujo()) s->Dibujar();
      return true;
    case 5: {
      const int px = Entero(in), py = Entero(in);
      Flechas(*s, px, py);
      return true;
    }
    case 6: {
      const int nx = Entero(in), ny = Entero(in);
      Mover(*s, nx, ny);
      return true;
    }
    case 7:
      Sentencia(s->Valor(), clase, s->x, s->y);
      return true;
    default:
      return false;
  }
}

void OpSpinS(FuzzedDataProvider &in, Widgets &w) {
  std::optional<SpinBoxS> &s = w.spinS;
  const int op = in.ConsumeIntegralInRange(0, 8);
  if (Lop(in, s, "SpinBoxS", op)) return;
  // Append: a text the harness keeps, or now and then a null.
  const char *item = nullptr;
  if (in.ConsumeIntegralInRange(0, 7) != 0) {
    w.owned.push_back(Texto(in));
    item = w.owned.back().c_str();
  }
  int first = 0;
  while (first < LIST_SIZE && s->items[first] != nullptr) ++first;
  s->Append(item);
  if (first < LIST_SIZE) CHECK(s->items[first] == item);
}

void OpSpinD(FuzzedDataProvider &in, std::optional<SpinBoxD> &s) {
  const int op = in.ConsumeIntegralInRange(0, 8);
  if (Lop(in, s, "SpinBoxD", op)) return;
  const std::string item = Texto(in);
  int first = 0;
  while (first < LIST_SIZE && s->items[first][0] != '\0') ++first;
  char untouched[LIST_SIZE][TEXT_SIZE];
  std::memcpy(untouched, s->items, sizeof untouched);
  s->Append(item.c_str());
  for (int i = 0; i < LIST_SIZE; ++i) {
    if (i == first)
      Copiado(s->items[i], item.c_str());
    else
      CHECK(std::memcmp(s->items[i], untouched[i], TEXT_SIZE) == 0);
  }
}

// Every text field still ends inside its 20 bytes, whatever ran before.
void Intactos(const Widgets &w) {
  Terminado(w.boton->label);
  Terminado(w.cboton->label);
  Terminado(w.chequeo->text);
  Terminado(w.textoE->text);
  Terminado(w.textoS->text);
  // An empty entry is only its first byte; the rest is whatever was there.
  for (const auto &entry : w.spinD->items)
    if (entry[0] != '\0') Terminado(entry);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (init(480, 180) != 1 || load_files(nullptr, nullptr, CLOCK_ASSETS "/setam.ttf") != 1) {
    std::fprintf(stderr, "cannot open the dummy display and %s/setam.ttf: %s\n", CLOCK_ASSETS,
                 SDL_GetError());
    std::abort();
  }
  std::fflush(stdout);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  FuzzedDataProvider in(data, size);
  dibujos = 0;
  Widgets w;
  // Every widget exists before any operation; each construction is also an operation.
  NuevoBoton(in, w.boton);
  NuevoBoton(in, w.cboton);
  // The values are drawn one statement each: argument order is unspecified.
  int v[7];
  for (int &n : v) n = Entero(in);
  const std::string t[3] = {Texto(in), Texto(in), Texto(in)};
  w.chequeo.emplace(v[0], v[1], t[0].c_str());
  w.textoE.emplace(v[2], v[3], t[1].c_str());
  w.textoS.emplace(v[4], v[5], t[2].c_str());
  for (int &n : v) n = Entero(in);
  w.spin.emplace(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  for (int &n : v) n = Entero(in);
  w.spinS.emplace(v[0], v[1]);
  w.spinD.emplace(v[2], v[3]);
  for (int i = 0; i < kOps && in.remaining_bytes() > 0; ++i) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
      case 0:
        OpBoton(in, w.boton);
        break;
      case 1:
        OpCBoton(in, w.cboton);
        break;
      case 2:
        OpChequeo(in, w.chequeo);
        break;
      case 3:
        OpTextoE(in, w.textoE);
        break;
      case 4:
        OpTextoS(in, w.textoS);
        break;
      case 5:
        OpSpin(in, w.spin);
        break;
      case 6:
        OpSpinS(in, w);
        break;
      default:
        OpSpinD(in, w.spinD);
        break;
    }
    Intactos(w);
  }
  return 0;
}
