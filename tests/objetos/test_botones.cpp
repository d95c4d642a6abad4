// Push and toggle buttons: rectangles, hit tests, moving, the two bevelled
// faces, the centred label and the construction statements.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "objetos.h"
#include "pantalla.h"
#include "widgets.h"

namespace {

using namespace widgets;

// Two corners, not a corner and a size: a button built from (100, 140) with size 100 x 24 is {100,
// 140, 200, 164} here.
struct Rect {
  int x, y, x2, y2;
};

// A template, so that each button type's corner fields are read directly; the result is a copy and
// outlives a temporary button.
template <class B>
Rect RectDe(const B &b) {
  return {b.x, b.y, b.x2, b.y2};
}

std::string Texto(const Rect &r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.x2) +
         ", " + std::to_string(r.y2) + ")";
}

// The far corner must be the near one plus the size, and the short forms take 100 x 24:
// CBoton(-50, -60) ends at (50, -36). A negative size is neither swapped nor clamped, so its far
// corner lies left of and above the near one.
TEST(Botones, RectanguloDeAmbasFormas) {
  struct Caso {
    const char *name;
    // A function rather than a ready Rect, so that one table can hold different button classes and
    // each is built when its case runs.
    std::function<Rect()> build;
    Rect want;
  };
  const Caso casos[] = {
      {"Boton full (100,140,100,24)",
       [] { return RectDe(Boton(100, 140, 100, 24, "EXIT")); },
       {100, 140, 200, 164}},
      {"Boton short (10,20)", [] { return RectDe(Boton(10, 20, "a")); }, {10, 20, 110, 44}},
      {"CBoton full (5,6,30,40)", [] { return RectDe(CBoton(5, 6, 30, 40, "a")); }, {5, 6, 35, 46}},
      {"CBoton short (-50,-60)", [] { return RectDe(CBoton(-50, -60, "a")); }, {-50, -60, 50, -36}},
      {"Xboton negative size kept",
       [] { return RectDe(Xboton(50, 50, -10, -5, "a")); },
       {50, 50, 40, 45}},
  };
  for (const Caso &c : casos) {
    const Rect r = c.build();
    EXPECT_TRUE(r.x == c.want.x && r.y == c.want.y && r.x2 == c.want.x2 && r.y2 == c.want.y2)
        << c.name << ": expected " << Texto(c.want) << ", got " << Texto(r);
  }
}

TEST(Botones, AccesoresYValorInicial) {
  EnBasura<CBoton> c(7, 8, "a");
  EXPECT_EQ(c->ValorX(), 7);
  EXPECT_EQ(c->ValorY(), 8);
  // Compares two addresses, not their text, so an equal copy of the label would fail.
  EXPECT_EQ(c->ValorS(), c->label) << "ValorS must give the field itself, not a copy";
  EXPECT_FALSE(c->GetValue()) << "a new CBoton must be off";
  c->SetValue(true);
  EXPECT_TRUE(c->GetValue());
  c->SetValue(false);
  EXPECT_FALSE(c->GetValue());
}

// Strict on all four sides; neither visibility nor toggle state matters.
TEST(Botones, PruebaDeAciertoEstricta) {
  struct Pt {
    int px, py;
    bool hit;
  };
  // For the rectangle (10,20)-(110,44) a hit needs x from 11 to 109 and y from 21 to 43. The
  // points come in pairs on and just inside an edge, such as (60, 20) and (60, 21), so that a
  // loosened comparison shows up.
  const Pt puntos[] = {
      {10, 30, false}, {110, 30, false}, {11, 21, true},  {109, 43, true},  {11, 30, true},
      {109, 30, true}, {60, 21, true},   {60, 43, true},  {60, 20, false},  {60, 44, false},
      {9, 30, false},  {111, 30, false}, {10, 20, false}, {110, 44, false}, {60, 0, false},
  };
  Boton visible(10, 20, "a");
  Boton oculto(10, 20, "a");
  oculto.Visible(false);
  CBoton on(10, 20, "a"), off(10, 20, "a");
  on.SetValue(true);
  CBoton ocultoC(10, 20, "a");
  ocultoC.Visible(false);
  // Pointers to the common base let one loop put the same points to both classes in each state.
  const std::pair<const char *, const Xboton *> botones[] = {
      {"visible Boton", &visible}, {"hidden Boton", &oculto},   {"CBoton on", &on},
      {"CBoton off", &off},        {"hidden CBoton", &ocultoC},
  };
  for (const auto &b : botones)
    for (const Pt &p : puntos)
      EXPECT_EQ(b.second->get(p.px, p.py), p.hit)
          << b.first << " (10,20)-(110,44), get(" << p.px << ", " << p.py << "): expected "
          << (p.hit ? "hit" : "miss");
}

// Move gives the new near corner and must carry the far one along: (100, 140) with size 100 x 24,
// moved to (-30, 500), ends at (-30 + 100, 500 + 24) = (70, 524). With the negative size -20 x -10
// the far corner stays up and left, at (80, 90).
TEST(Botones, MoverConservaElTamano) {
  struct Caso {
    int x, y, w, h, nx, ny;
    Rect want;
  };
  const Caso casos[] = {
      {100, 140, 100, 24, 0, 0, {0, 0, 100, 24}},
      {100, 140, 100, 24, -30, 500, {-30, 500, 70, 524}},
      {5, 5, -20, -10, 100, 100, {100, 100, 80, 90}},
  };
  for (const Caso &c : casos) {
    Boton b(c.x, c.y, c.w, c.h, "a");
    b.Move(c.nx, c.ny);
    const Rect r = RectDe(b);
    EXPECT_TRUE(r.x == c.want.x && r.y == c.want.y && r.x2 == c.want.x2 && r.y2 == c.want.y2)
        << "Boton(" << c.x << "," << c.y << "," << c.w << "," << c.h << ") Move(" << c.nx << ","
        << c.ny << "): expected " << Texto(c.want) << ", got " << Texto(r);
    EXPECT_EQ(b.ValorX(), c.nx);
    EXPECT_EQ(b.ValorY(), c.ny);
  }
}

// The face of a 100 x 24 button at (20, 30) with an empty label, which
// renders to nothing and so leaves the face bare.
constexpr int X = 20, Y = 30, X2 = 120, Y2 = 54;

// The raised face: a light fill inside three nested outlines, each one pixel further in than the
// last. The outlines share no pixels, so only the fill has to come first; black, the outermost, is
// also the colour the button must leave current.
Imagen Elevada() {
  Imagen im;
  Rellenar(im, X, Y, X2, Y2, Gris(230));
  Contorno(im, X + 2, Y + 2, X2 - 2, Y2 - 2, Gris(150));
  Contorno(im, X + 1, Y + 1, X2 - 1, Y2 - 1, Gris(100));
  Contorno(im, X, Y, X2, Y2, kNegro);
  return im;
}

// The sunk face has a darker fill and lighter inner outlines. Gris(200), the innermost, is the
// colour expected to stay current after this face.
Imagen Hundida() {
  Imagen im;
  Rellenar(im, X, Y, X2, Y2, Gris(150));
  Contorno(im, X, Y, X2, Y2, kNegro);
  Contorno(im, X + 1, Y + 1, X2 - 1, Y2 - 1, Gris(250));
  Contorno(im, X + 2, Y + 2, X2 - 2, Y2 - 2, Gris(200));
  return im;
}

using Caras = Widgets;

// The two classes read their state in opposite ways: a Boton drawn with true is sunk, while a
// CBoton switched on is raised and a new one, being off, is sunk. Hiding a CBoton does not stop it
// drawing, unlike a hidden Boton.
TEST_F(Caras, ElevadaYHundida) {
  struct Caso {
    const char *name;
    bool toggle;              // a CBoton, else a Boton
    bool pressed;             // Boton::Dibujar's argument
    bool hidden;              // Visible(false) first
    std::vector<bool> turns;  // the CBoton's SetValue calls, in order
    bool raised;
  };
  const Caso casos[] = {
      {"Boton Dibujar(false)", false, false, false, {}, true},
      {"Boton Dibujar(true)", false, true, false, {}, false},
      {"new CBoton (off)", true, false, false, {}, false},
      {"CBoton SetValue(true)", true, false, false, {true}, true},
      {"CBoton SetValue(true) then SetValue(false)", true, false, false, {true, false}, false},
      {"hidden CBoton on", true, false, true, {true}, true},
      {"hidden CBoton off", true, false, true, {}, false},
  };
  for (const Caso &c : casos) {
    // Screen and current colour are reset for each case, so that neither the pixels nor the colour
    // left by the previous case can pass for this one's.
    Llenar(screen, kFondo);
    Poner(kPrevio);
    const std::string out = Salida([&] {
      if (c.toggle) {
        EnBasura<CBoton> b(X, Y, 100, 24, "");
        if (c.hidden) b->Visible(false);
        for (bool on : c.turns) b->SetValue(on);
        b->Dibujar();
      } else {
        Boton(X, Y, 100, 24, "").Dibujar(c.pressed);
      }
    });
    EXPECT_EQ(Diferencias(c.raised ? Elevada() : Hundida()), "")
        << c.name << ": expected the " << (c.raised ? "raised" : "sunk") << " face";
    // The current colour outlives the call and tells which outline was drawn last: black for the
    // raised face, Gris(200) for the sunk one.
    EXPECT_EQ(Actual(), c.raised ? kNegro : Gris(200)) << c.name << ": colour left current";
    EXPECT_EQ(out, "") << c.name << ": nothing should be printed";
  }
}

// Hidden means no effect at all: besides leaving the pixels alone, Dibujar must return without
// touching the current colour or printing, whichever face is asked for.
TEST_F(Caras, BotonOcultoNoDibujaNada) {
  Boton b(X, Y, 100, 24, "EXIT");
  b.Visible(false);
  for (bool pressed : {false, true}) {
    const std::string out = Salida([&] { b.Dibujar(pressed); });
    EXPECT_TRUE(Distintos(screen, kFondo).empty())
        << "hidden Boton Dibujar(" << pressed << ") drew " << Distintos(screen, kFondo).size()
        << " pixels";
    EXPECT_EQ(Actual(), kPrevio) << "hidden Boton Dibujar(" << pressed << ") changed the colour";
    EXPECT_EQ(out, "");
  }
  // Hiding is reversible, and this also proves that the empty results above came from the flag and
  // not from a button that cannot draw.
  b.Visible(true);
  b.Dibujar(false);
  EXPECT_FALSE(Distintos(screen, kFondo).empty()) << "Visible(true) should draw again";
}

using Etiquetas = Widgets;

// The label starts at x + (width / 2 - text width / 2), never left of x,
// and 2 pixels below the top whatever the height.
TEST_F(Etiquetas, DesplazamientoCentrado) {
  struct Caso {
    const char *name;
    bool toggle;
    int w, h;
    // Zero in the rows that give their own label, where it is not used.
    int textWidth;      // a label of this measured width is searched for...
    const char *label;  // ...unless one is given
    int offset;
  };
  const Caso casos[] = {
      {"Boton 100 wide, text 45", false, 100, 24, 45, nullptr, 28},
      {"Boton 101 wide, text 40", false, 101, 24, 40, nullptr, 30},
      {"Boton 99 wide, text 45", false, 99, 24, 45, nullptr, 27},
      {"Boton 100 x 60, text 45, still y + 2", false, 100, 60, 45, nullptr, 28},
      {"CBoton 100 wide, text 45", true, 100, 24, 45, nullptr, 28},
      {"CBoton 101 wide, text 40", true, 101, 24, 40, nullptr, 30},
      {"Boton 20 wide, EXIT wider than it", false, 20, 24, 0, "EXIT", 0},
      {"Boton -40 wide", false, -40, 24, 0, "EXIT", 0},
  };
  const int x = 30, y = 40;
  for (const Caso &c : casos) {
    // Searching by measured width keeps the arithmetic in the table fixed without tying it to
    // particular words; an empty result means no text of that width was found.
    const std::string label = c.label ? c.label : TextoDeAncho(c.textWidth);
    ASSERT_FALSE(label.empty()) << c.name << ": no short text measures " << c.textWidth << " px";
    // The label's ink on its own is the reference: moved to the expected place, it must equal the
    // button's ink pixel for pixel.
    const Puntos shape = Tinta(label.c_str());
    ASSERT_FALSE(shape.empty()) << c.name << ": label \"" << label << "\" renders no ink";
    Llenar(screen, kFondo);
    const std::string out = Salida([&] {
      if (c.toggle)
        CBoton(x, y, c.w, c.h, label.c_str()).Dibujar();
      else
        Boton(x, y, c.w, c.h, label.c_str()).Dibujar(false);
    });
    // Picking out the ink colour leaves the face and outlines aside, so this test depends on the
    // label alone.
    const Puntos seen = DeColor(screen, kTinta);
    EXPECT_TRUE(seen == Trasladar(shape, x + c.offset, y + 2))
        << c.name << ", label \"" << label << "\": expected at offset (" << c.offset
        << ", 2), ink landed at " << Posicion(Trasladar(seen, -x, -y), shape);
    EXPECT_EQ(out, "") << c.name;
  }
}

// A copy of the font whose glyph outlines are garbage: it opens, but no
// glyph loads, so the label can neither be measured nor rendered.
std::string FuenteRota() {
  std::FILE *in = std::fopen(CLOCK_ASSETS "/setam.ttf", "rb");
  if (in == nullptr) return "";
  std::vector<unsigned char> d;
  for (int ch; (ch = std::fgetc(in)) != EOF;) d.push_back(static_cast<unsigned char>(ch));
  std::fclose(in);
  // Font files store numbers with the high byte first. The bytes at to at + 3 must exist, which
  // the callers below ensure by checking the size beforehand.
  auto be32 = [&](size_t at) {
    return static_cast<size_t>(d[at]) << 24 | static_cast<size_t>(d[at + 1]) << 16 |
           static_cast<size_t>(d[at + 2]) << 8 | d[at + 3];
  };
  // The header takes 12 bytes, and the table count is read from bytes 4 and 5 of it.
  if (d.size() < 12) return "";
  const size_t tables = static_cast<size_t>(d[4]) << 8 | d[5];
  bool done = false;
  // Directory entries are 16 bytes each and follow the header, so entry 2 starts at 12 + 32 = 44.
  // The second condition stops at the last entry that fits whole, whatever count the header
  // claims.
  for (size_t i = 0; i < tables && 12 + 16 * i + 16 <= d.size(); ++i) {
    const size_t e = 12 + 16 * i;
    if (d[e] != 'g' || d[e + 1] != 'l' || d[e + 2] != 'y' || d[e + 3] != 'f') continue;
    // An entry holds tag, checksum, offset and length, four bytes each, hence 8 and 12.
    const size_t off = be32(e + 8), len = be32(e + 12);
    if (off + len > d.size()) return "";
    std::fill(d.begin() + static_cast<long>(off), d.begin() + static_cast<long>(off + len), 0xFF);
    done = true;
  }
  // Without that table the copy would be an undamaged font, and the test would not reach the
  // failure it is meant for.
  if (!done) return "";
  // The process number keeps test programs running at the same time from sharing one file.
  const std::string path = testing::TempDir() + "roto_" + std::to_string(getpid()) + ".ttf";
  std::FILE *out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return "";
  std::fwrite(d.data(), 1, d.size(), out);
  std::fclose(out);
  return path;
}

TEST_F(Etiquetas, MedidaFallidaAvisaYDibujaLaCara) {
  const std::string path = FuenteRota();
  ASSERT_FALSE(path.empty()) << "could not write a damaged copy of the font";
  TTF_Font *roto = TTF_OpenFont(path.c_str(), 20);
  // Removed before the assertion, so that a font that fails to open leaves no file behind; the
  // open font can still read its data after the name is gone.
  std::remove(path.c_str());
  ASSERT_NE(roto, nullptr);
  int w, h;
  // Establishes the premise: if measuring succeeded, the button would have no error to report.
  ASSERT_NE(TTF_SizeText(roto, "EXIT", &w, &h), 0) << "the damaged font still measures";
  TTF_Font *bueno = font;
  // The button takes its font from this global, so the damaged one is swapped in for a single
  // draw. The good one goes back before the damaged one is closed, or the global would point to a
  // closed font for later tests.
  font = roto;
  const std::string out = Salida([] { Boton(X, Y, 100, 24, "EXIT").Dibujar(false); });
  font = bueno;
  TTF_CloseFont(roto);
  // The two escaped bytes are the UTF-8 form of the letter n with a tilde. The message has no line
  // end, and it must appear exactly once.
  EXPECT_EQ(out, "Error tama\xc3\xb1o texto");
  EXPECT_EQ(Diferencias(Elevada()), "") << "the face is drawn whatever the label";
}

// The statement gives the size, not the far corner, and follows Move: the button moved to (0, 0)
// still reads 100,24. Visibility and toggle state leave no trace in it, quotes are not escaped,
// and labels are cut to 19 characters.
TEST(Botones, Sentencias) {
  struct Caso {
    const char *name;
    std::function<const char *()> valor;
    const char *want;
  };
  const Caso casos[] = {
      {"EXIT button", [] { return Boton(100, 140, 100, 24, "EXIT").Valor(); },
       "new Boton(100,140,100,24,(char*)\"EXIT\");"},
      {"short form", [] { return Boton(10, 20, "Ok").Valor(); },
       "new Boton(10,20,100,24,(char*)\"Ok\");"},
      {"negative numbers", [] { return Boton(-5, -6, -7, -8, "a").Valor(); },
       "new Boton(-5,-6,-7,-8,(char*)\"a\");"},
      {"after Move",
       [] {
         Boton b(100, 140, 100, 24, "EXIT");
         b.Move(0, 0);
         return b.Valor();
       },
       "new Boton(0,0,100,24,(char*)\"EXIT\");"},
      {"hidden",
       [] {
         Boton b(1, 2, 3, 4, "h");
         b.Visible(false);
         return b.Valor();
       },
       "new Boton(1,2,3,4,(char*)\"h\");"},
      {"CBoton off", [] { return CBoton(1, 2, 3, 4, "On").Valor(); },
       "new CBoton(1,2,3,4,(char*)\"On\");"},
      {"CBoton on",
       [] {
         CBoton c(1, 2, 3, 4, "On");
         c.SetValue(true);
         return c.Valor();
       },
       "new CBoton(1,2,3,4,(char*)\"On\");"},
      {"double quote unchanged", [] { return Boton(0, 0, "a\"b").Valor(); },
       "new Boton(0,0,100,24,(char*)\"a\"b\");"},
      {"25-char label cut to 19", [] { return Boton(0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXY").Valor(); },
       "new Boton(0,0,100,24,(char*)\"ABCDEFGHIJKLMNOPQRS\");"},
      // Four 11-character numbers and a 19-character label: 89 characters.
      {"longest statement",
       [] { return CBoton(INT_MIN, INT_MIN, INT_MIN, INT_MIN, "ABCDEFGHIJKLMNOPQRS").Valor(); },
       "new "
       "CBoton(-2147483648,-2147483648,-2147483648,-2147483648,(char*)\"ABCDEFGHIJKLMNOPQRS\");"},
  };
  for (const Caso &c : casos) {
    // The buttons are temporaries, yet the pointer stays valid because it leads to the shared
    // buffer cadena. The next Valor writes there too, so each text is compared before another
    // call.
    const char *got = c.valor();
    EXPECT_EQ(got, cadena) << c.name << ": Valor must return cadena";
    EXPECT_STREQ(got, c.want) << c.name;
  }
  // Ten characters for "new Boton(", 15 for the numbers and their commas, 7 for the cast, 6 for
  // the quoted label and 2 to close: 40.
  EXPECT_EQ(std::strlen(Boton(100, 140, 100, 24, "EXIT").Valor()), 40u);
  EXPECT_EQ(std::strlen(CBoton(INT_MIN, INT_MIN, INT_MIN, INT_MIN, "ABCDEFGHIJKLMNOPQRS").Valor()),
            89u);
}

}  // namespace
