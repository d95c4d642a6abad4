// The two list spin boxes: filling the list, stepping through it, drawing
// the current entry (or nothing), indexes outside the list, moving and the
// construction statements. What both share is tested on both classes.
#include <climits>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "objetos.h"
#include "pantalla.h"
#include "widgets.h"

namespace {

using namespace widgets;

// Fill of the frame that both list classes draw behind the current entry.
constexpr Rgb kRelleno{150, 150, 255};

// Texts that outlive every widget, since SpinBoxS keeps the pointers.
const char *const kEntradas[] = {"e0", "e1", "e2",  "e3",  "e4",  "e5",  "e6",  "e7",
                                 "e8", "e9", "e10", "e11", "e12", "e13", "e14", "e15"};

// Appends the first n texts in order. The table has 16, one more than a list holds, so n may go up
// to 16 to try a full list but no further.
template <class L>
void Poblar(L &l, int n) {
  for (int i = 0; i < n; ++i) l.Append(kEntradas[i]);
}

// The text of entry i, or null when it is empty, for either class.
const char *Entrada(const SpinBoxS &l, int i) { return l.items[i]; }
// SpinBoxD holds the characters themselves, so a first byte of zero marks an empty entry. Turning
// that into null lets the shared tests check both classes alike.
const char *Entrada(const SpinBoxD &l, int i) { return l.items[i][0] ? l.items[i] : nullptr; }

// Adds nothing to Widgets; typed tests need a fixture that is a template, and each class gets its
// own instance.
template <class L>
class Listas : public Widgets {};
using Clases = ::testing::Types<SpinBoxS, SpinBoxD>;
// GoogleTest asks this for each suite's suffix, so failures name the class instead of a type
// number.
class Nombres {
 public:
  template <class T>
  static std::string GetName(int) {
    return std::is_same<T, SpinBoxS>::value ? "SpinBoxS" : "SpinBoxD";
  }
};
// Has to come before the first TYPED_TEST of the suite.
TYPED_TEST_SUITE(Listas, Clases, Nombres);

// An empty list still has its default 100 x 24 rectangle and answers clicks, 1 in the upper part
// and 2 in the lower, but it has no entry to draw or step to.
TYPED_TEST(Listas, NuevaNoDibujaNadaPeroAcierta) {
  EnBasura<TypeParam> l(10, 20);
  EXPECT_EQ(l->x2, 110);
  EXPECT_EQ(l->y2, 44);
  EXPECT_EQ(l->GetValue(), 0);
  for (int i = 0; i < LIST_SIZE; ++i) EXPECT_EQ(Entrada(*l, i), nullptr) << "entry " << i;
  l->Dibujar();
  EXPECT_EQ(Distintos(screen, kFondo).size(), 0u) << "a new list box must draw nothing";
  EXPECT_EQ(Actual(), kPrevio) << "and leave the colour as it was";
  EXPECT_EQ(l->get(15, 25), 1);
  EXPECT_EQ(l->get(15, 40), 2);
  l->Increm();
  EXPECT_EQ(l->GetValue(), 0);
  l->Decrem();
  EXPECT_EQ(l->GetValue(), 0);
}

// The rows show the stepping rule: up moves only while the value is below entries - 1, down only
// while it is above 0. With no entries the limit is -1, so -3 climbs to -2 and -1 and stays, even
// on the step down.
TYPED_TEST(Listas, Pasos) {
  struct Caso {
    const char *name;
    int entries;
    // Left unset, SetValue is not called and the row also relies on the constructor starting at 0.
    std::optional<int> start;
    const char *ops;
    std::vector<int> want;
  };
  const Caso casos[] = {
      {"three entries", 3, {}, "IIIDDD", {1, 2, 2, 1, 0, 0}},
      {"fifteen entries",
       15,
       {},
       "IIIIIIIIIIIIIIII",
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14, 14}},
      {"sixteen appends keep fifteen", 16, 13, "III", {14, 14, 14}},
      {"three entries, SetValue 5, up", 3, 5, "I", {5}},
      {"three entries, SetValue 5, down", 3, 5, "D", {4}},
      {"no entries, SetValue -3", 0, -3, "IIID", {-2, -1, -1, -1}},
      {"one entry, SetValue -3, down", 1, -3, "D", {-3}},
      {"fifteen entries, SetValue 20", 15, 20, "ID", {20, 19}},
  };
  for (const Caso &c : casos) {
    TypeParam l(0, 0);
    Poblar(l, c.entries);
    if (c.start) l.SetValue(*c.start);
    std::string seen, want;
    for (size_t i = 0; c.ops[i] != '\0'; ++i) {
      if (c.ops[i] == 'I')
        l.Increm();
      else
        l.Decrem();
      // Joining the values after each step makes a failure print the whole path, not just the
      // first wrong step.
      seen += (i ? " " : "") + std::to_string(l.GetValue());
    }
    for (size_t i = 0; i < c.want.size(); ++i) want += (i ? " " : "") + std::to_string(c.want[i]);
    EXPECT_EQ(seen, want) << c.name << " (" << c.ops << ")";
  }
}

// A full list drops a further text: entries 0 to 14 keep theirs and "e15" replaces none of them.
TYPED_TEST(Listas, DieciseisAppendsIgnoranElUltimo) {
  TypeParam l(0, 0);
  Poblar(l, 16);
  for (int i = 0; i < LIST_SIZE; ++i) EXPECT_STREQ(Entrada(l, i), kEntradas[i]) << "entry " << i;
}

// The current entry on a frame of (150,150,255) with the arrow column, the
// text at (x + 20, y + 2) and the colour left black.
TYPED_TEST(Listas, DibujaLaEntradaActual) {
  const int x = 30, y = 40;
  // An even and an odd height, since 25 does not split into equal halves for the two arrows.
  for (int height : {24, 25}) {
    TypeParam l(x, y, 80, height);
    Poblar(l, 3);
    // Moves off the first entry, so a box that drew entry 0 regardless would fail.
    l.Increm();
    const Puntos arrows = Flechas(x, y, y + height);
    Poner(kPrevio);
    l.Dibujar();
    Imagen want;
    Marco(want, x, y, x + 80, y + height, kRelleno);
    Pintar(want, arrows, kNegro);
    Pintar(want, TintaEn("e1", x + 20, y + 2), kTinta);
    EXPECT_EQ(Diferencias(want), "") << "height " << height << ", entry 1 of 3";
    EXPECT_EQ(Actual(), kNegro) << "height " << height;
  }
}

// Entries beyond the list, and indexes naming no entry at all, draw nothing
// and read nothing outside the entries.
TYPED_TEST(Listas, IndiceSinEntradaNoDibuja) {
  // With three entries, 3 is the first unfilled place; with fifteen, 15 is the first index past
  // the array. The int limits catch a bounds check that looks at one end only.
  struct Caso {
    int entries, value;
  };
  const Caso casos[] = {{3, 5},   {3, 3},        {15, 15},      {15, 1000},
                        {15, -1}, {15, INT_MIN}, {15, INT_MAX}, {0, 0}};
  for (const Caso &c : casos) {
    TypeParam l(10, 20);
    Poblar(l, c.entries);
    // SetValue stores the number unclamped, so Dibujar has to check the index itself.
    l.SetValue(c.value);
    l.Dibujar();
    EXPECT_EQ(Distintos(screen, kFondo).size(), 0u)
        << c.entries << " entries, value " << c.value << ": expected nothing drawn";
    // Dibujar must give up before it sets any colour, not merely before the text.
    EXPECT_EQ(Actual(), kPrevio) << c.entries << " entries, value " << c.value;
    EXPECT_EQ(l.GetValue(), c.value) << "drawing must not change the value";
  }
}

// The statement gives 70,24 as the size whatever the box measures, 100x24 and 300x40 alike, and
// mentions neither the entries nor the current value.
TYPED_TEST(Listas, MoverYSentencia) {
  const std::string clase = std::is_same<TypeParam, SpinBoxS>::value ? "SpinBoxS" : "SpinBoxD";
  TypeParam l(5, 6);
  EXPECT_EQ(l.x2, 105);
  EXPECT_EQ(l.y2, 30);
  EXPECT_EQ(l.Valor(), cadena);
  EXPECT_EQ(std::string(l.Valor()), "new " + clase + "(5,6,70,24);");
  l.Move(100, 100);
  EXPECT_EQ(l.x2, 200);
  EXPECT_EQ(l.y2, 124);
  EXPECT_EQ(l.ValorX(), 100);
  EXPECT_EQ(l.ValorY(), 100);
  EXPECT_EQ(std::string(l.Valor()), "new " + clase + "(100,100,70,24);");
  TypeParam grande(-1, -2, 300, 40);
  Poblar(grande, 4);
  grande.SetValue(2);
  EXPECT_EQ(std::string(grande.Valor()), "new " + clase + "(-1,-2,70,24);");
}

using ListaD = Widgets;

TEST_F(ListaD, TextoLargoGuardado19) {
  SpinBoxD l(10, 20);
  l.Append("ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_STREQ(l.items[0], "ABCDEFGHIJKLMNOPQRS");
  const Puntos arrows = Flechas(10, 20, 44);
  l.Dibujar();
  Imagen want;
  Marco(want, 10, 20, 110, 44, kRelleno);
  Pintar(want, arrows, kNegro);
  Pintar(want, TintaEn("ABCDEFGHIJKLMNOPQRS", 30, 22), kTinta);
  EXPECT_EQ(Diferencias(want), "") << "the 19 stored characters are shown";
}

// In SpinBoxD an empty text looks the same as a free place, so it does not count and the following
// Append takes that place.
TEST_F(ListaD, TextoVacioDejaLaEntradaVacia) {
  SpinBoxD l(0, 0);
  l.Append("a");
  l.Append("");
  EXPECT_EQ(l.items[1][0], '\0');
  l.Append("b");
  EXPECT_STREQ(l.items[1], "b") << "the next Append fills the entry left empty";
  EXPECT_EQ(l.items[2][0], '\0');
  l.Increm();
  // The second step finds no further entry: the value goes from 0 to 1 and stays there.
  l.Increm();
  EXPECT_EQ(l.GetValue(), 1) << "two entries";
}

// The copy is the widget's own: the caller's text may change after Append.
TEST_F(ListaD, CopiaPropia) {
  char texto[] = "uno";
  SpinBoxD l(0, 0);
  l.Append(texto);
  std::strcpy(texto, "dos");
  EXPECT_STREQ(l.items[0], "uno");
}

using ListaS = Widgets;

// SpinBoxS tells a free place by its null pointer, so here, unlike in SpinBoxD, an empty text is
// an entry that can be reached.
TEST_F(ListaS, TextoVacioCuentaYDibujaSinTexto) {
  SpinBoxS l(10, 20);
  l.Append("a");
  l.Append("");
  l.Append("b");
  l.Increm();
  l.Increm();
  EXPECT_EQ(l.GetValue(), 2) << "the empty text is an entry";
  l.Decrem();
  const Puntos arrows = Flechas(10, 20, 44);
  l.Dibujar();
  Imagen want;
  Marco(want, 10, 20, 110, 44, kRelleno);
  Pintar(want, arrows, kNegro);
  EXPECT_EQ(Diferencias(want), "") << "entry 1, empty text: frame and arrows only";
  // Black, not the earlier colour: the frame was drawn, which sets this case apart from an index
  // without an entry.
  EXPECT_EQ(Actual(), kNegro);
}

// A null pointer is what marks a free place, so appending one changes nothing.
TEST_F(ListaS, PunteroNuloNoCuenta) {
  SpinBoxS l(0, 0);
  l.Append("a");
  l.Append(nullptr);
  EXPECT_EQ(l.items[1], nullptr);
  l.Append("b");
  EXPECT_STREQ(l.items[1], "b") << "the next Append fills the entry left empty";
  l.Increm();
  l.Increm();
  EXPECT_EQ(l.GetValue(), 1) << "two entries";
}

// A long caller's text is shown cut to 19 characters and left as it was;
// a change to it shows at the next drawing, since only the pointer is kept.
TEST_F(ListaS, TextoDelLlamador) {
  char texto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
  ASSERT_EQ(std::strlen(texto), 30u);
  SpinBoxS l(10, 20);
  l.Append(texto);
  EXPECT_EQ(l.items[0], texto) << "the pointer itself is stored";
  const Puntos arrows = Flechas(10, 20, 44);
  // Kept without text, as the common base for the pictures expected before and after the change.
  Imagen frame;
  Marco(frame, 10, 20, 110, 44, kRelleno);
  Pintar(frame, arrows, kNegro);

  l.Dibujar();
  Imagen want = frame;
  Pintar(want, TintaEn("ABCDEFGHIJKLMNOPQRS", 30, 22), kTinta);
  EXPECT_EQ(Diferencias(want), "") << "a 30-character text is shown as its first 19";
  EXPECT_STREQ(texto, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd") << "the caller's text must stay";

  // No new Append follows; the stored pointer alone must lead the next drawing to the new letters.
  std::strcpy(texto, "nuevo");
  Llenar(screen, kFondo);
  l.Dibujar();
  want = frame;
  Pintar(want, TintaEn("nuevo", 30, 22), kTinta);
  EXPECT_EQ(Diferencias(want), "") << "a change to the caller's text shows at the next drawing";
}

}  // namespace
