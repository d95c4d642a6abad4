// The numeric spin box: construction, stepping and clamping (overflow
// included), the arrow hit test shared by every spin box, drawing, moving
// and the construction statement.
#include <climits>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "objetos.h"
#include "pantalla.h"
#include "widgets.h"

namespace {

using namespace widgets;

TEST(SpinBox, FormaCorta) {
  EnBasura<SpinBox> s(10, 20);
  EXPECT_EQ(s->x, 10);
  EXPECT_EQ(s->y, 20);
  EXPECT_EQ(s->x2, 60);
  EXPECT_EQ(s->y2, 44);
  EXPECT_EQ(s->min, 0);
  EXPECT_EQ(s->max, 10);
  EXPECT_EQ(s->step, 1);
  EXPECT_EQ(s->GetValue(), 0);
  EXPECT_EQ(s->ValorX(), 10);
  EXPECT_EQ(s->ValorY(), 20);
}

// The constructor takes min before max; the fields hold max before min.
TEST(SpinBox, FormaCompletaMinAntesQueMax) {
  EnBasura<SpinBox> s(1, 2, 3, 4, 5, 9, 2);
  EXPECT_EQ(s->min, 5);
  EXPECT_EQ(s->max, 9);
  EXPECT_EQ(s->step, 2);
  EXPECT_EQ(s->GetValue(), 5) << "a new spin box starts at its minimum";
  EXPECT_EQ(s->x2, 4);
  EXPECT_EQ(s->y2, 6);
  EXPECT_LT(offsetof(SpinBox, max), offsetof(SpinBox, min));
}

// A run of Increm ('I') and Decrem ('D') calls and the value after each.
TEST(SpinBox, Pasos) {
  struct Caso {
    const char *name;
    int min, max, step;
    std::optional<int> start;  // SetValue before the run
    const char *ops;
    std::vector<int> want;
  };
  const Caso casos[] = {
      {"0..10 step 1: ten up reach 10, the eleventh stays",
       0,
       10,
       1,
       {},
       "IIIIIIIIIII",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}},
      {"0..10 step 1: down from 0 stays", 0, 10, 1, {}, "D", {0}},
      {"0..10 step 5: up from 8", 0, 10, 5, 8, "I", {10}},
      {"0..10 step 5: down from 1", 0, 10, 5, 1, "D", {0}},
      {"SetValue 50, up", 0, 10, 1, 50, "I", {10}},
      {"SetValue 50, down: no upper clamp", 0, 10, 1, 50, "DD", {49, 48}},
      {"SetValue -7, up: no lower clamp", 0, 10, 1, -7, "II", {-6, -5}},
      {"SetValue -7, down", 0, 10, 1, -7, "D", {0}},
      {"step 0 inside the bounds", 0, 10, 0, 5, "ID", {5, 5}},
      {"step 0 above max", 0, 10, 0, 50, "DI", {50, 10}},
      {"step 0 below min", 0, 10, 0, -3, "ID", {-3, 0}},
      {"3..8 step 2 from min", 3, 8, 2, {}, "IIIDDD", {5, 7, 8, 6, 4, 3}},
      {"negative step", 0, 10, -2, 5, "IID", {3, 1, 3}},
      {"min above max", 10, 0, 1, {}, "ID", {0, 10}},
      {"overflow up saturates", 0, INT_MAX, 10, INT_MAX - 5, "II", {INT_MAX, INT_MAX}},
      {"overflow up saturates, then clamps", 0, 100, 10, INT_MAX - 5, "I", {100}},
      {"overflow down saturates", INT_MIN, 0, 10, INT_MIN + 5, "DD", {INT_MIN, INT_MIN}},
      {"overflow down saturates, then clamps", 0, 10, 10, INT_MIN + 5, "D", {0}},
      {"step INT_MIN down from 0 saturates", 0, 10, INT_MIN, 0, "D", {INT_MAX}},
      {"step INT_MIN down from -1 fits", 0, 10, INT_MIN, -1, "D", {INT_MAX}},
      {"step INT_MIN up from -1 saturates", INT_MIN, 10, INT_MIN, -1, "I", {INT_MIN}},
      {"step INT_MAX up from INT_MAX", 0, INT_MAX, INT_MAX, INT_MAX, "I", {INT_MAX}},
  };
  for (const Caso &c : casos) {
    SpinBox s(0, 0, 50, 24, c.min, c.max, c.step);
    if (c.start) {
      s.SetValue(*c.start);
      ASSERT_EQ(s.GetValue(), *c.start) << c.name << ": SetValue stores without a check";
    }
    std::string seen;
    for (size_t i = 0; c.ops[i] != '\0'; ++i) {
      if (c.ops[i] == 'I')
        s.Increm();
      else
        s.Decrem();
      seen += (i ? " " : "") + std::to_string(s.GetValue());
    }
    std::string want;
    for (size_t i = 0; i < c.want.size(); ++i) want += (i ? " " : "") + std::to_string(c.want[i]);
    EXPECT_EQ(seen, want) << c.name << " (" << c.ops << ")";
  }
}

// The arrow hit test of every spin box, over a grid around the column. The
// rows of each arrow are listed per height; columns x + 1 to x + 19 are
// sensitive, x and x + 20 never.
TEST(Flechas, FilasYColumnas) {
  struct Caso {
    const char *name;
    int width, height;
    int up1, up2, down1, down2;  // rows of arrow 1 and of arrow 2, inclusive
  };
  const int x = 10, y = 20;
  const Caso casos[] = {
      {"height 24", 50, 24, 21, 31, 33, 43},
      {"height 25", 50, 25, 21, 32, 34, 44},
      {"height 24, 5 wide", 5, 24, 21, 31, 33, 43},
      {"height 3", 50, 3, 21, 21, 1, 0},
      {"height 2", 50, 2, 1, 0, 1, 0},
      {"height 0", 50, 0, 1, 0, 1, 0},
      {"height -10", 50, -10, 1, 0, 1, 0},
  };
  for (const Caso &c : casos) {
    const SpinBox n(x, y, c.width, c.height, 0, 10, 1);
    const SpinBoxS s(x, y, c.width, c.height);
    const SpinBoxD d(x, y, c.width, c.height);
    const std::pair<const char *, std::function<int(int, int)>> widgets[] = {
        {"SpinBox", [&](int px, int py) { return n.get(px, py); }},
        {"SpinBoxS", [&](int px, int py) { return s.get(px, py); }},
        {"SpinBoxD", [&](int px, int py) { return d.get(px, py); }},
    };
    for (const auto &w : widgets) {
      int bad = 0;
      for (int py = y - 3; py <= y + 28; ++py)
        for (int px : {x - 1, x, x + 1, x + 2, x + 10, x + 18, x + 19, x + 20, x + 21, x + 40}) {
          const bool column = px >= x + 1 && px <= x + 19;
          int want = 0;
          if (column && py >= c.up1 && py <= c.up2) want = 1;
          if (column && py >= c.down1 && py <= c.down2) want = 2;
          const int got = w.second(px, py);
          if (got != want && ++bad <= 4)
            ADD_FAILURE() << w.first << " " << c.name << " at (" << x << ", " << y << "), get("
                          << px << ", " << py << "): expected " << want << ", got " << got;
        }
      EXPECT_EQ(bad, 0) << w.first << " " << c.name << ": wrong answers";
    }
  }
}

using DibujoSpin = Widgets;

// Fill, black outline, the six lines of the arrow column and the number at
// (x + 20, y + 2); the colour is left black.
TEST_F(DibujoSpin, MarcoFlechasYNumero) {
  struct Caso {
    const char *name;
    int height;
    std::optional<int> value;
    const char *shown;
  };
  const Caso casos[] = {
      {"height 24, new", 24, {}, "0"},
      {"height 25, 7", 25, 7, "7"},
      {"height 24, SetValue 50 beyond max", 24, 50, "50"},
      {"height 30, INT_MIN", 30, INT_MIN, "-2147483648"},
  };
  const int x = 10, y = 20;
  for (const Caso &c : casos) {
    SpinBox s(x, y, 50, c.height, 0, 10, 1);
    if (c.value) s.SetValue(*c.value);
    const Puntos arrows = Flechas(x, y, y + c.height);
    Poner(kPrevio);
    s.Dibujar();
    Imagen want;
    Marco(want, x, y, x + 50, y + c.height, {200, 150, 255});
    Pintar(want, arrows, kNegro);
    Pintar(want, TintaEn(c.shown, x + 20, y + 2), kTinta);
    EXPECT_EQ(Diferencias(want), "") << c.name;
    EXPECT_EQ(Actual(), kNegro) << c.name << ": colour left current";
  }
}

// The column's shape itself, whatever `line` makes of its diagonals: the
// right edge x + 18 over the full height, the divider on row y + h / 2 and
// the two apexes on the top and bottom edges.
TEST_F(DibujoSpin, ColumnaDeFlechas) {
  for (int height : {24, 25}) {
    Llenar(screen, kFondo);
    SpinBox(10, 20, 50, height, 0, 10, 1).Dibujar();
    const int c = 20 + height / 2;
    std::string bad;
    for (int py = 20; py <= 20 + height; ++py)
      if (Pixel(28, py) != kNegro) bad += " (28, " + std::to_string(py) + ")";
    for (int px = 10; px <= 28; ++px)
      if (Pixel(px, c) != kNegro) bad += " (" + std::to_string(px) + ", " + std::to_string(c) + ")";
    for (int py : {20, 20 + height})
      if (Pixel(19, py) != kNegro) bad += " (19, " + std::to_string(py) + ")";
    for (int py : {c - 1, c + 1})
      if (Pixel(29, py) != Rgb{200, 150, 255}) bad += " (29, " + std::to_string(py) + ") not fill";
    EXPECT_EQ(bad, "") << "height " << height << ": pixels not black:" << bad;
  }
}

TEST(SpinBox, MoverYSentencia) {
  SpinBox s(10, 20);
  EXPECT_STREQ(s.Valor(), "new SpinBox(10,20,50,24,0,100,1);");
  s.Move(100, 100);
  EXPECT_EQ(s.x, 100);
  EXPECT_EQ(s.y, 100);
  EXPECT_EQ(s.x2, 150);
  EXPECT_EQ(s.y2, 124);
  EXPECT_EQ(s.ValorX(), 100);
  EXPECT_EQ(s.ValorY(), 100);
  EXPECT_EQ(s.Valor(), cadena);
  EXPECT_STREQ(s.Valor(), "new SpinBox(100,100,50,24,0,100,1);");

  // Only the position comes from the widget.
  SpinBox otro(-1, -2, 300, 40, -5, 5, 3);
  otro.SetValue(4);
  EXPECT_STREQ(otro.Valor(), "new SpinBox(-1,-2,50,24,0,100,1);");
}

}  // namespace
