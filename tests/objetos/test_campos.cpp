// The check box and the two text fields: rectangles, hit areas, drawing,
// the number formatting of TextoE and the construction statements.
#include <cfloat>
#include <climits>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "objetos.h"
#include "pantalla.h"
#include "widgets.h"

namespace {

using namespace widgets;

// Serves twice: the fill of a check mark, and the colour made current before a TextoS is drawn.
constexpr Rgb kRojo{255, 0, 0};

// A point to try and the answer expected there, from get or from getTexto, whichever the test
// calls.
struct Pt {
  int px, py;
  bool hit;
};

// Joins the four corners into one text, so a single comparison checks them all and a failure
// prints both rectangles whole.
std::string Rect(int x, int y, int x2, int y2) {
  return "(" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(x2) + ", " +
         std::to_string(y2) + ")";
}

// The box measures 16 x 16 from its corner, however it was built or moved: the corner (-30,-8)
// gives -30 + 16 = -14 and -8 + 16 = 8.
TEST(Chequeo, RectanguloSiempre16) {
  struct Caso {
    const char *name;
    std::function<Chequeo()> build;
    int x, y, x2, y2;
  };
  const Caso casos[] = {
      {"short form (10,10)", [] { return Chequeo(10, 10, "t"); }, 10, 10, 26, 26},
      {"full form (10,10) marked", [] { return Chequeo(10, 10, "t", true); }, 10, 10, 26, 26},
      {"Move(50,60)",
       [] {
         Chequeo c(10, 10, "t");
         c.Move(50, 60);
         return c;
       },
       50, 60, 66, 76},
      {"Move(50,60) after the rectangle was changed by hand",
       [] {
         // Move must work out x2 and y2 from the new corner and 16, not from the old difference.
         // Keeping the spoilt size would give 50 + 490 = 540 and 60 - 13 = 47 instead of 66 and
         // 76. TextoE differs here: its Move keeps the size.
         Chequeo c(10, 10, "t");
         c.x2 = 500;
         c.y2 = -3;
         c.Move(50, 60);
         return c;
       },
       50, 60, 66, 76},
      {"negative corner", [] { return Chequeo(-30, -8, "t"); }, -30, -8, -14, 8},
  };
  for (const Caso &c : casos) {
    const Chequeo k = c.build();
    EXPECT_EQ(Rect(k.x, k.y, k.x2, k.y2), Rect(c.x, c.y, c.x2, c.y2)) << c.name;
    EXPECT_EQ(k.ValorX(), c.x) << c.name;
    EXPECT_EQ(k.ValorY(), c.y) << c.name;
  }
}

TEST(Chequeo, MarcaYAcierto) {
  // Built over garbage, so that a mark the short constructor forgot to clear can show up as set.
  EnBasura<Chequeo> corto(10, 10, "Texto");
  EXPECT_FALSE(corto->value()) << "the short form builds an unmarked box";
  EXPECT_TRUE(Chequeo(0, 0, "t", true).value());
  corto->set(true);
  EXPECT_TRUE(corto->value());
  corto->set(false);
  EXPECT_FALSE(corto->value());
  // Compares addresses, not letters: ValorS must hand out the widget's own field.
  EXPECT_EQ(corto->ValorS(), corto->text);

  // Only the box counts; the text right of it starts at x = 30.
  const Pt puntos[] = {{26, 20, false}, {25, 25, true},  {11, 11, true},  {10, 20, false},
                       {20, 10, false}, {20, 26, false}, {35, 15, false}, {60, 20, false}};
  // The edges themselves miss: with the box at (10,10)-(26,26), 11 and 25 hit on either axis while
  // 10 and 26 do not.
  for (const Pt &p : puntos)
    EXPECT_EQ(corto->get(p.px, p.py), p.hit) << "Chequeo (10,10)-(26,26), get(" << p.px << ", "
                                             << p.py << "): expected " << (p.hit ? "hit" : "miss");
}

using DibujoChequeo = Widgets;

// Grey box, black outline, red square (14,14)-(22,22) whose bottom row 22
// bar leaves out, and the text at (x2 + 4, y).
TEST_F(DibujoChequeo, CajaMarcaYTexto) {
  // Both states share one screen, so each pass repaints the background first; otherwise the red of
  // one drawing could be taken for part of the next.
  for (bool marked : {false, true}) {
    Llenar(screen, kFondo);
    Poner(kPrevio);
    Chequeo(10, 10, "Si", marked).Dibujar();
    Imagen want;
    Marco(want, 10, 10, 26, 26, Gris(230));
    // Rellenar includes both of its corners, so this expects columns 14 to 22 and rows 14 to 21, 9
    // x 8 = 72 red pixels.
    if (marked) Rellenar(want, 14, 14, 22, 21, kRojo);
    Pintar(want, TintaEn("Si", 30, 10), kTinta);
    EXPECT_EQ(Diferencias(want), "") << (marked ? "marked" : "unmarked") << " Chequeo at (10,10)";
    // The colour left behind depends on the mark: the outline's black without it, red with it.
    // Code that draws after a check box cannot count on one fixed colour.
    EXPECT_EQ(Actual(), marked ? kRojo : kNegro)
        << (marked ? "marked" : "unmarked") << ": colour left current";
  }
}

// The text answers where it is drawn: strictly inside the rendered text's
// surface at (x2 + 4, y). An empty text answers nowhere, nor one that no
// font measures; the box stays get's alone.
TEST_F(DibujoChequeo, AciertoEnTexto) {
  // The limits come from rendering the same text in the same font, so the points below stay right
  // if the font changes.
  SDL_Surface *rendered = TTF_RenderText_Solid(font, "Si", textColor);
  ASSERT_NE(rendered, nullptr);
  // Both sizes are copied out now because the surface is freed on the next line.
  const int w = rendered->w, h = rendered->h;
  SDL_FreeSurface(rendered);
  const Chequeo c(10, 10, "Si");
  const Pt puntos[] = {{31, 11, true},      {29 + w, 9 + h, true}, {30 + w / 2, 10 + h / 2, true},
                       {30, 15, false},     {30 + w, 15, false},   {31, 10, false},
                       {31, 10 + h, false}, {20, 15, false},       {25, 25, false}};
  // With a width w of 12, for example, x would hit from 31 to 29 + 12 = 41 and miss at 30 and 42.
  // The points (20,15) and (25,25) lie inside the box, which get answers for and getTexto must
  // not.
  for (const Pt &p : puntos)
    EXPECT_EQ(c.getTexto(p.px, p.py), p.hit)
        << "Chequeo (10,10) \"Si\", its text " << w << " x " << h << " at (30,10), getTexto("
        << p.px << ", " << p.py << "): expected " << (p.hit ? "hit" : "miss");
  const Chequeo vacio(10, 10, "");
  EXPECT_FALSE(vacio.getTexto(31, 11)) << "an empty text";
  // From here on there is no font, so every check that needs one has to stand above this line.
  const Cambio<TTF_Font *> sinFuente(font, nullptr);
  EXPECT_FALSE(c.getTexto(31, 11)) << "no font to measure with";
}

// The hit area is 100 x 24 from the corner whatever size was given. At (10,10) it runs from 11 to
// 109 and from 11 to 33: a 200x50 field misses at (150,20), inside its rectangle, and a 40x10 one
// hits at (100,30), outside it.
TEST(TextoE, AciertoSolo100x24) {
  struct Caso {
    const char *name;
    std::function<TextoE()> build;
    Pt p;
  };
  auto grande = [] { return TextoE(10, 10, 200, 50, "t"); };
  auto corto = [] { return TextoE(10, 10, "t"); };
  auto chico = [] { return TextoE(10, 10, 40, 10, "t"); };
  // Starts far from the points tried, so a hit at (109,33) shows that the area followed Move.
  auto movido = [] {
    TextoE t(500, 500, 200, 50, "t");
    t.Move(10, 10);
    return t;
  };
  const Caso casos[] = {
      {"200x50", grande, {150, 20, false}},      {"200x50", grande, {109, 33, true}},
      {"200x50", grande, {110, 20, false}},      {"200x50", grande, {50, 34, false}},
      {"200x50", grande, {11, 11, true}},        {"200x50", grande, {10, 20, false}},
      {"200x50", grande, {50, 10, false}},       {"100x24", corto, {109, 33, true}},
      {"100x24", corto, {110, 33, false}},       {"40x10", chico, {100, 30, true}},
      {"200x50 moved", movido, {109, 33, true}}, {"200x50 moved", movido, {150, 20, false}},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(c.build().get(c.p.px, c.p.py), c.p.hit)
        << "TextoE " << c.name << " at (10,10), get(" << c.p.px << ", " << c.p.py << "): expected "
        << (c.p.hit ? "hit" : "miss");
}

TEST(TextoE, RectanguloYMover) {
  TextoE t(10, 20, 200, 50, "t");
  EXPECT_EQ(Rect(t.x, t.y, t.x2, t.y2), Rect(10, 20, 210, 70));
  // The width 200 and height 50 carry over to the new corner: -5 + 200 = 195 and 100 + 50 = 150.
  t.Move(-5, 100);
  EXPECT_EQ(Rect(t.x, t.y, t.x2, t.y2), Rect(-5, 100, 195, 150)) << "Move keeps the size";
  EXPECT_EQ(t.ValorX(), -5);
  EXPECT_EQ(t.ValorY(), 100);
  TextoE s(3, 4, "t");
  EXPECT_EQ(Rect(s.x, s.y, s.x2, s.y2), Rect(3, 4, 103, 28)) << "short form";
  EXPECT_EQ(s.ValorS(), s.text);
}

// Floats are written with two decimals and cut to the 19 characters the field holds. 1e16f becomes
// 10000000272564224.00, 17 digits plus 3 characters, so its last zero is dropped; -1e15f takes
// exactly 19 and stays whole.
TEST(TextoE, Numeros) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Caso {
    const char *name;
    // The argument's type picks the format, so the f suffixes matter: the int 0 gives "0", whereas
    // -0.004f keeps two decimals and gives "-0.00".
    std::function<void(TextoE &)> set;
    const char *want;
  };
  const Caso casos[] = {
      {"int -7", [](TextoE &t) { t.Value(-7); }, "-7"},
      {"int 0", [](TextoE &t) { t.Value(0); }, "0"},
      {"int INT_MIN", [](TextoE &t) { t.Value(INT_MIN); }, "-2147483648"},
      {"float 2.5", [](TextoE &t) { t.Value(2.5f); }, "2.50"},
      {"float 3.14159", [](TextoE &t) { t.Value(3.14159f); }, "3.14"},
      {"float -0.004", [](TextoE &t) { t.Value(-0.004f); }, "-0.00"},
      {"float -1e15 (19 characters, whole)", [](TextoE &t) { t.Value(-1e15f); },
       "-999999986991104.00"},
      {"float 1e16 (20 characters)", [](TextoE &t) { t.Value(1e16f); }, "10000000272564224.0"},
      {"float 1e20 (24 characters)", [](TextoE &t) { t.Value(1e20f); }, "1000000020040877342"},
      {"float 1e38 (41 characters)", [](TextoE &t) { t.Value(1e38f); }, "9999999680285692465"},
      {"float FLT_MAX", [](TextoE &t) { t.Value(FLT_MAX); }, "3402823466385288598"},
      {"float -FLT_MAX", [](TextoE &t) { t.Value(-FLT_MAX); }, "-340282346638528859"},
      {"float inf", [=](TextoE &t) { t.Value(inf); }, "inf"},
      {"float -inf", [=](TextoE &t) { t.Value(-inf); }, "-inf"},
      {"float NaN", [](TextoE &t) { t.Value(std::numeric_limits<float>::quiet_NaN()); }, "nan"},
  };
  for (const Caso &c : casos) {
    // A long text first, so that a shorter number must clear its tail.
    TextoE t(0, 0, "ABCDEFGHIJKLMNOPQRS");
    c.set(t);
    EXPECT_STREQ(t.text, c.want) << c.name;
    const size_t n = std::strlen(c.want);
    // Goes on to the end of the field: for "-7" it starts at byte 2, and for a result of 19
    // characters at byte 19, the terminator.
    for (size_t i = n; i < sizeof t.text; ++i)
      EXPECT_EQ(t.text[i], '\0') << c.name << ": byte " << i << " after the text";
  }
}

using DibujoTextos = Widgets;

// The frame follows the full size given, 200 x 50, unlike the hit area, and the text starts 2
// pixels in from the corner on both axes.
TEST_F(DibujoTextos, TextoEMarcoYTexto) {
  TextoE(10, 10, 200, 50, "Hola").Dibujar();
  Imagen want;
  Marco(want, 10, 10, 210, 60, {200, 200, 255});
  Pintar(want, TintaEn("Hola", 12, 12), kTinta);
  EXPECT_EQ(Diferencias(want), "") << "TextoE (10,10) 200x50 \"Hola\"";
  EXPECT_EQ(Actual(), kNegro) << "TextoE leaves the colour black";
}

// The hit area is a 24 x 24 square at the corner, independent of the text: 19 letters at (0,0)
// miss at (100,10), and a single one at (50,50) hits from 51 to 73.
TEST(TextoS, AciertoCuadrado24) {
  const TextoS largo(0, 0, "ABCDEFGHIJKLMNOPQRS");
  const TextoS lejos(50, 50, "a");
  // The rows point at the two widgets above, which must therefore outlive the table.
  const std::pair<const TextoS *, Pt> casos[] = {
      {&largo, {23, 23, true}},   {&largo, {24, 1, false}},  {&largo, {1, 24, false}},
      {&largo, {0, 5, false}},    {&largo, {5, 0, false}},   {&largo, {1, 1, true}},
      {&largo, {100, 10, false}}, {&lejos, {51, 51, true}},  {&lejos, {73, 73, true}},
      {&lejos, {74, 60, false}},  {&lejos, {60, 50, false}},
  };
  for (const auto &c : casos)
    EXPECT_EQ(c.first->get(c.second.px, c.second.py), c.second.hit)
        << "TextoS at (" << c.first->x << ", " << c.first->y << "), get(" << c.second.px << ", "
        << c.second.py << "): expected " << (c.second.hit ? "hit" : "miss");
}

TEST(TextoS, MoverSoloLaEsquina) {
  TextoS t(5, 6, "abc");
  EXPECT_EQ(t.ValorS(), t.text);
  t.Move(-10, 300);
  EXPECT_EQ(t.ValorX(), -10);
  EXPECT_EQ(t.ValorY(), 300);
  EXPECT_STREQ(t.text, "abc");
  // No second corner is involved: from (-10,300) the square starts hitting at (-9,301), and (6,7),
  // inside the square before the move, now misses.
  EXPECT_TRUE(t.get(-9, 301)) << "the hit square follows the corner";
  EXPECT_FALSE(t.get(6, 7));
}

// Dibujar uses textColor whatever the current colour; DibujarColor uses the
// current colour. Neither sets a colour.
TEST_F(DibujoTextos, TextoSColorDelTexto) {
  // The current colour is set before drawing, inCurrent chooses DibujarColor over Dibujar, and ink
  // is the colour the letters must come out in.
  struct Caso {
    const char *name;
    Rgb current;
    bool inCurrent;
    Rgb ink;
  };
  const Caso casos[] = {
      {"Dibujar after red", kRojo, false, kTinta},
      {"DibujarColor after red", kRojo, true, kRojo},
      {"DibujarColor after (7,200,9)", {7, 200, 9}, true, {7, 200, 9}},
  };
  for (const Caso &c : casos) {
    Llenar(screen, kFondo);
    Poner(c.current);
    TextoS t(40, 50, "Texto");
    if (c.inCurrent)
      t.DibujarColor();
    else
      t.Dibujar();
    Imagen want;
    Pintar(want, TintaEn("Texto", 40, 50), c.ink);
    EXPECT_EQ(Diferencias(want), "") << c.name;
    EXPECT_EQ(Actual(), c.current) << c.name << ": the colour must stay";
  }
}

// A statement holds only the corner and the text. A marked box therefore reads the same as an
// unmarked one, and the 200x50 field's size does not appear; a move or a new value does show.
TEST(Campos, Sentencias) {
  struct Caso {
    const char *name;
    // The widget is gone once this returns. The pointer is still good because it leads to the
    // shared buffer and not into the widget.
    std::function<const char *()> valor;
    const char *want;
  };
  const Caso casos[] = {
      {"Chequeo unmarked", [] { return Chequeo(10, 10, "Si").Valor(); },
       "new Chequeo(10,10,(char*)\"Si\");"},
      {"Chequeo marked", [] { return Chequeo(10, 10, "Si", true).Valor(); },
       "new Chequeo(10,10,(char*)\"Si\");"},
      {"Chequeo moved",
       [] {
         Chequeo c(10, 10, "Si");
         c.Move(-1, 2);
         return c.Valor();
       },
       "new Chequeo(-1,2,(char*)\"Si\");"},
      {"TextoE 200x50", [] { return TextoE(10, 10, 200, 50, "Hola").Valor(); },
       "new TextoE(10,10,(char*)\"Hola\");"},
      {"TextoE after Value(2.5)",
       [] {
         TextoE t(1, 2, "x");
         t.Value(2.5f);
         return t.Valor();
       },
       "new TextoE(1,2,(char*)\"2.50\");"},
      {"TextoS", [] { return TextoS(5, 6, "a\"b").Valor(); }, "new TextoS(5,6,(char*)\"a\"b\");"},
      {"TextoS moved",
       [] {
         TextoS t(5, 6, "abc");
         // The extreme coordinates also give the longest numbers a statement must hold, 11 and 10
         // characters.
         t.Move(INT_MIN, INT_MAX);
         return t.Valor();
       },
       "new TextoS(-2147483648,2147483647,(char*)\"abc\");"},
  };
  for (const Caso &c : casos) {
    // Must be checked before the next row runs, since every Valor writes to the same buffer.
    const char *got = c.valor();
    EXPECT_EQ(got, cadena) << c.name << ": Valor must return cadena";
    EXPECT_STREQ(got, c.want) << c.name;
  }
}

}  // namespace
