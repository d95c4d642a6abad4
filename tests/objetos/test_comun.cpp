// What all widgets share: the truncating text copy of every constructor and
// setter, the one statement buffer, and rectangle arithmetic that wraps at
// the ends of the int range instead of overflowing; and the pictures the
// widget tests leave when one fails.
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "objetos.h"
#include "pantalla.h"
#include "widgets.h"

namespace {

using namespace widgets;

constexpr char kLargo[] = "ZYXWVUTSRQPONMLKJIHGFEDCBA";  // replaced by the setters' text

// Each way of storing a text: a widget built over garbage, given the text
// (setters after a long text of other letters), and its field read back.
struct Escritor {
  const char *name;
  std::function<Campo(const char *)> store;
};

const Escritor kEscritores[] = {
    {"Boton full form", [](const char *t) { return Bytes(EnBasura<Boton>(0, 0, 9, 9, t)->label); }},
    {"CBoton short form", [](const char *t) { return Bytes(EnBasura<CBoton>(0, 0, t)->label); }},
    {"Xboton::SetLabel",
     [](const char *t) {
       EnBasura<Xboton> b(0, 0, kLargo);
       b->SetLabel(t);
       return Bytes(b->label);
     }},
    {"Chequeo short form", [](const char *t) { return Bytes(EnBasura<Chequeo>(0, 0, t)->text); }},
    {"Chequeo full form",
     [](const char *t) { return Bytes(EnBasura<Chequeo>(0, 0, t, true)->text); }},
    {"Chequeo::Text",
     [](const char *t) {
       EnBasura<Chequeo> c(0, 0, kLargo);
       c->Text(t);
       return Bytes(c->text);
     }},
    {"TextoE short form", [](const char *t) { return Bytes(EnBasura<TextoE>(0, 0, t)->text); }},
    {"TextoE full form",
     [](const char *t) { return Bytes(EnBasura<TextoE>(0, 0, 5, 5, t)->text); }},
    {"TextoE::Text",
     [](const char *t) {
       EnBasura<TextoE> e(0, 0, kLargo);
       e->Text(t);
       return Bytes(e->text);
     }},
    {"TextoE::Value(text)",
     [](const char *t) {
       EnBasura<TextoE> e(0, 0, kLargo);
       e->Value(t);
       return Bytes(e->text);
     }},
    {"TextoS", [](const char *t) { return Bytes(EnBasura<TextoS>(0, 0, t)->text); }},
    {"TextoS::Text",
     [](const char *t) {
       EnBasura<TextoS> s(0, 0, kLargo);
       s->Text(t);
       return Bytes(s->text);
     }},
    {"SpinBoxD::Append",
     [](const char *t) {
       EnBasura<SpinBoxD> d(0, 0);
       d->Append(t);
       return Bytes(d->items[0]);
     }},
};

std::string Ver(const Campo &c) {
  std::string out;
  for (char ch : c) out += ch ? std::string(1, ch) : std::string("\\0");
  return out;
}

// The first 19 bytes of the source, every other byte of the field zero.
TEST(Textos, CopiaTruncadaYRellenaDeCeros) {
  const char *const fuentes[] = {
      "ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRS", "ab", "a\"b", ""};
  for (const Escritor &e : kEscritores)
    for (const char *f : fuentes) {
      char fuente[32];
      std::strcpy(fuente, f);
      const Campo got = e.store(fuente);
      Campo want{};
      std::strncpy(want.data(), f, TEXT_SIZE - 1);
      EXPECT_EQ(Ver(got), Ver(want)) << e.name << " given \"" << f << "\"";
      EXPECT_STREQ(fuente, f) << e.name << ": the source must not change";
    }
}

TEST(Textos, ValorSEsElCampo) {
  Boton b(0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXY");
  EXPECT_EQ(b.ValorS(), b.label);
  EXPECT_EQ(std::strlen(b.ValorS()), 19u);
  b.ValorS()[0] = 'z';
  EXPECT_EQ(b.label[0], 'z') << "ValorS gives the field, not a copy";
}

TEST(Sentencias, UnSoloBufferCompartido) {
  Boton b(100, 140, 100, 24, "EXIT");
  SpinBox s(10, 20);
  char *primero = b.Valor();
  char *segundo = s.Valor();
  EXPECT_EQ(primero, cadena);
  EXPECT_EQ(segundo, cadena);
  EXPECT_STREQ(primero, "new SpinBox(10,20,50,24,0,100,1);")
      << "the first pointer shows the latest statement";
}

using Extremos = EnPantalla;

// Rectangles at the ends of the int range: x2 and y2 wrap modulo 2^32, Move
// keeps the wrapped size, and neither drawing nor hit-testing overflows
// (the sanitizer build reports any overflow or out-of-bounds access).
TEST_F(Extremos, RectangulosEnLosExtremos) {
  struct Caso {
    int at, size;       // x = y = at, width = height = size
    int end;            // at + size, wrapped
    int to;             // Move(to, to)
    int endMoved;       // to + size, wrapped
    int box, boxMoved;  // the Chequeo's at + 16 and to + 16, wrapped
  };
  const Caso casos[] = {
      {INT_MAX - 5, 100, INT_MIN + 94, INT_MIN, INT_MIN + 100, INT_MIN + 10, INT_MIN + 16},
      {INT_MIN, -100, INT_MAX - 99, INT_MAX, INT_MAX - 100, INT_MIN + 16, INT_MIN + 15},
      {0, INT_MIN, INT_MIN, INT_MAX, -1, 16, INT_MIN + 15},
      {INT_MIN, INT_MIN, 0, 0, INT_MIN, INT_MIN + 16, 16},
      {INT_MAX, INT_MAX, -2, INT_MIN, -1, INT_MIN + 15, INT_MIN + 16},
  };
  for (const Caso &c : casos) {
    const std::string name = "at " + std::to_string(c.at) + ", size " + std::to_string(c.size);
    Boton b(c.at, c.at, c.size, c.size, "EXIT");
    CBoton cb(c.at, c.at, c.size, c.size, "On");
    TextoE e(c.at, c.at, c.size, c.size, "t");
    SpinBox n(c.at, c.at, c.size, c.size, 0, 10, 1);
    SpinBoxS s(c.at, c.at, c.size, c.size);
    s.Append("s");
    SpinBoxD d(c.at, c.at, c.size, c.size);
    d.Append("d");
    Chequeo k(c.at, c.at, "k", true);
    TextoS t(c.at, c.at, "t");
    auto rects = [&](int end, int box, const char *when) {
      struct Fin {
        const char *cls;
        const int &x2, &y2;
      };
      const Fin ends[] = {
          {"Boton", b.x2, b.y2},   {"CBoton", cb.x2, cb.y2}, {"TextoE", e.x2, e.y2},
          {"SpinBox", n.x2, n.y2}, {"SpinBoxS", s.x2, s.y2}, {"SpinBoxD", d.x2, d.y2},
      };
      for (const Fin &f : ends) {
        EXPECT_EQ(f.x2, end) << name << ", " << when << ": " << f.cls << " x2";
        EXPECT_EQ(f.y2, end) << name << ", " << when << ": " << f.cls << " y2";
      }
      EXPECT_EQ(k.x2, box) << name << ", " << when << ": Chequeo x2";
      EXPECT_EQ(k.y2, box) << name << ", " << when << ": Chequeo y2";
    };
    auto everything = [&] {
      b.Dibujar(false);
      b.Dibujar(true);
      cb.Dibujar();
      e.Dibujar();
      n.Dibujar();
      s.Dibujar();
      d.Dibujar();
      k.Dibujar();
      t.Dibujar();
      t.DibujarColor();
      for (int p : {INT_MIN, -1, 0, 1, INT_MAX}) {
        b.get(p, p);
        e.get(p, p);
        n.get(p, p);
        s.get(p, p);
        d.get(p, p);
        k.get(p, p);
        t.get(p, p);
      }
      b.Valor();
      cb.Valor();
      e.Valor();
      n.Valor();
    };
    rects(c.end, c.box, "built");
    Salida(everything);
    b.Move(c.to, c.to);
    cb.Move(c.to, c.to);
    e.Move(c.to, c.to);
    n.Move(c.to, c.to);
    s.Move(c.to, c.to);
    d.Move(c.to, c.to);
    k.Move(c.to, c.to);
    t.Move(c.to, c.to);
    rects(c.endMoved, c.boxMoved, "moved");
    Salida(everything);
    const std::string size = std::to_string(c.size);
    EXPECT_EQ(std::string(b.Valor()), "new Boton(" + std::to_string(c.to) + "," +
                                          std::to_string(c.to) + "," + size + "," + size +
                                          ",(char*)\"EXIT\");")
        << name << ": the size survives the wrap";
  }

  // Moved from the top end to the bottom one, a 100 x 24 button hits again.
  Boton b(INT_MAX - 5, INT_MAX - 5, 100, 24, "a");
  EXPECT_FALSE(b.get(INT_MAX - 4, INT_MAX - 4)) << "a wrapped rectangle contains nothing";
  b.Move(INT_MIN, INT_MIN);
  EXPECT_TRUE(b.get(INT_MIN + 1, INT_MIN + 1));
  EXPECT_TRUE(b.get(INT_MIN + 99, INT_MIN + 23));
  EXPECT_FALSE(b.get(INT_MIN + 100, INT_MIN + 1));
  SpinBox n(INT_MIN, INT_MIN, 50, 24, 0, 10, 1);
  EXPECT_EQ(n.get(INT_MIN + 1, INT_MIN + 1), 1);
  EXPECT_EQ(n.get(INT_MIN + 1, INT_MIN + 23), 2);
  SpinBox m(INT_MAX - 50, INT_MAX - 24, 50, 24, 0, 10, 1);
  EXPECT_EQ(m.get(INT_MAX - 49, INT_MAX - 23), 1);
  EXPECT_EQ(m.get(INT_MAX - 49, INT_MAX - 1), 2);
}

// A picture test that fails leaves the expected picture, the screen as it
// was and a diff, in which exactly the differing pixels are magenta.
TEST_F(Widgets, UnaImagenFallidaDejaLaEsperadaLaObtenidaYLaDiferencia) {
  Imagen want;
  Rellenar(want, 10, 20, 12, 21, kNegro);  // the screen keeps kFondo there
  const std::string what = Diferencias(want);
  ASSERT_EQ(what.compare(0, 15, "6 pixels differ"), 0) << what;
  const size_t from = what.find("pictures: ") + 10, to = what.find(".{expected");
  ASSERT_LT(from, to) << what;
  const std::string stem = what.substr(from, to - from);
  Puntos differ;
  for (const auto &p : want) differ.insert(p.first);
  // Each picture, and the pixels in the given colour there: in the expected
  // one and the diff the differing pixels alone, on the actual one all.
  const struct {
    const char *suffix;
    Rgb colour;
    bool everywhere;
  } pictures[] = {{".expected.bmp", kNegro, false},
                  {".actual.bmp", kFondo, true},
                  {".diff.bmp", {255, 0, 255}, false}};
  for (const auto &pic : pictures) {
    const std::string path = stem + pic.suffix;
    SDL_Surface *read = SDL_LoadBMP(path.c_str());
    ASSERT_NE(read, nullptr) << path << ": " << SDL_GetError();
    EXPECT_EQ(read->w, 480) << path;
    EXPECT_EQ(read->h, 180) << path;
    const Puntos seen = DeColor(read, pic.colour);
    if (pic.everywhere) {
      EXPECT_EQ(seen.size(), 480u * 180u) << path << " in " << pic.colour;
    } else {
      EXPECT_TRUE(seen == differ) << path << " in " << pic.colour << ": "
                                  << DescribirDiferencia(differ, seen);
    }
    SDL_FreeSurface(read);
    std::remove(path.c_str());
  }
}

}  // namespace
