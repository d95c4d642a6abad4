// The raster primitives: the bytes putpixel stores on every pixel size, the
// exact pixels (and, where the memory can show it, the order) of line, box
// and bar on the 480 x 180 display, and calls with coordinates at the ends
// of the int range, which must stay on the surface and free of overflow.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "pantalla.h"

namespace {

using Secuencia = std::vector<Punto>;

const Rgb kPluma{12, 200, 77};  // the colour every primitive draws in here

Puntos ComoConjunto(const Secuencia &q) { return Puntos(q.begin(), q.end()); }

// n points from (x, y), each one step (px, py) from the one before.
Secuencia Tramo(int x, int y, int px, int py, int n) {
  Secuencia q;
  for (int i = 0; i < n; ++i) q.push_back({x + i * px, y + i * py});
  return q;
}

Secuencia Seguidos(std::initializer_list<Secuencia> partes) {
  Secuencia q;
  for (const Secuencia &p : partes) q.insert(q.end(), p.begin(), p.end());
  return q;
}

enum class Figura { kLinea, kCaja, kBarra };

struct Llamada {
  Figura figura;
  int x1, y1, x2, y2;
};

void Dibujar(const Llamada &c) {
  switch (c.figura) {
    case Figura::kLinea:
      line(c.x1, c.y1, c.x2, c.y2);
      break;
    case Figura::kCaja:
      box(c.x1, c.y1, c.x2, c.y2);
      break;
    case Figura::kBarra:
      bar(c.x1, c.y1, c.x2, c.y2);
      break;
  }
}

std::string Describir(const Llamada &c) {
  const char *nombre = c.figura == Figura::kLinea  ? "line"
                       : c.figura == Figura::kCaja ? "box"
                                                   : "bar";
  char texto[96];
  std::snprintf(texto, sizeof texto, "%s(%d, %d, %d, %d)", nombre, c.x1, c.y1, c.x2, c.y2);
  return texto;
}

// The pixels that a call changes on the cleared display, all in the current colour.
Puntos Trazar(const Llamada &c) {
  Llenar(screen, kNegro);
  Poner(kPluma);
  Dibujar(c);
  return Distintos(screen, kNegro);
}

// A surface over memory of our own: guard bytes before and after it and a
// few spare bytes past every row, so that a byte written off the surface is
// seen. A pitch below the row's width makes the rows overlap in memory.
class Lienzo {
 public:
  static constexpr Uint8 kRelleno = 0x5A;

  Lienzo(int w, int h, int depth, int pitch, Uint32 rm, Uint32 gm, Uint32 bm, Uint32 am)
      : w_(w), h_(h), bytes_(depth / 8), pitch_(pitch),
        guarda_(2 * static_cast<size_t>(pitch) + 64) {
    const size_t tramo = static_cast<size_t>(h - 1) * pitch + static_cast<size_t>(w) * bytes_;
    memoria_.assign(guarda_ + tramo + guarda_, kRelleno);
    sup_ = SDL_CreateRGBSurfaceFrom(memoria_.data() + guarda_, w, h, depth, pitch, rm, gm, bm, am);
  }
  ~Lienzo() { SDL_FreeSurface(sup_); }
  Lienzo(const Lienzo &) = delete;
  Lienzo &operator=(const Lienzo &) = delete;

  SDL_Surface *sup() const { return sup_; }
  const std::vector<Uint8> &memoria() const { return memoria_; }
  std::vector<Uint8> Intacta() const { return std::vector<Uint8>(memoria_.size(), kRelleno); }
  size_t Direccion(int x, int y) const {
    return guarda_ + static_cast<size_t>(y) * pitch_ + static_cast<size_t>(x) * bytes_;
  }

  // The pixels whose bytes were written (rows must not overlap).
  Puntos Cambiados() const {
    Puntos s;
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        for (int i = 0; i < bytes_; ++i)
          if (memoria_[Direccion(x, y) + i] != kRelleno) {
            s.insert({x, y});
            break;
          }
    return s;
  }

  // The first changed byte that belongs to no pixel, or -1 (rows must not overlap).
  long FueraCambiado() const {
    std::vector<bool> dentro(memoria_.size(), false);
    for (int y = 0; y < h_; ++y)
      for (size_t i = 0; i < static_cast<size_t>(w_) * bytes_; ++i)
        dentro[Direccion(0, y) + i] = true;
    for (size_t i = 0; i < memoria_.size(); ++i)
      if (!dentro[i] && memoria_[i] != kRelleno) return static_cast<long>(i);
    return -1;
  }

 private:
  int w_, h_, bytes_, pitch_;
  size_t guarda_;
  std::vector<Uint8> memoria_;
  SDL_Surface *sup_ = nullptr;
};

// The first byte where two memory images differ, described, or "" when equal.
std::string PrimeraDiferencia(const std::vector<Uint8> &esperada, const std::vector<Uint8> &vista) {
  for (size_t i = 0; i < esperada.size(); ++i) {
    if (esperada[i] == vista[i]) continue;
    char texto[96];
    std::snprintf(texto, sizeof texto, "byte %zu: expected 0x%02X, saw 0x%02X", i, esperada[i],
                  vista[i]);
    return texto;
  }
  return "";
}

// ---------------------------------------------------------------- putpixel

struct Formato {
  const char *nombre;
  int depth;
  Uint32 rm, gm, bm, am;
  SDL_Color color;           // its fourth byte is set, and must not matter
  std::vector<Uint8> bytes;  // what lands at the pixel, lowest address first
};

const std::vector<Formato> &Formatos() {
  // clang-format off
  static const std::vector<Formato> tabla = {
      {"1 byte, 3-3-2 palette", 8, 0xE0, 0x1C, 0x03, 0, {255, 0, 0, 0x77}, {0xE0}},
      {"2 bytes, 5-6-5", 16, 0xF800, 0x07E0, 0x001F, 0, {255, 255, 0, 0x77}, {0xE0, 0xFF}},
      {"3 bytes, red high", 24, 0xFF0000, 0xFF00, 0xFF, 0, {0x11, 0x22, 0x33, 0x77}, {0x33, 0x22, 0x11}},
      {"3 bytes, red low", 24, 0xFF, 0xFF00, 0xFF0000, 0, {0x11, 0x22, 0x33, 0x77}, {0x11, 0x22, 0x33}},
      {"4 bytes", 32, 0xFF0000, 0xFF00, 0xFF, 0, {0x11, 0x22, 0x33, 0x77}, {0x33, 0x22, 0x11, 0x00}},
      {"4 bytes with alpha", 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000, {0x11, 0x22, 0x33, 0x77},
       {0x33, 0x22, 0x11, 0xFF}},
  };
  // clang-format on
  return tabla;
}

constexpr int kAncho = 5;
constexpr int kAlto = 4;

// A 5 x 4 surface of the given format whose rows are 3 bytes longer than its pixels.
struct LienzoDe : Lienzo {
  explicit LienzoDe(const Formato &f)
      : Lienzo(kAncho, kAlto, f.depth, kAncho * (f.depth / 8) + 3, f.rm, f.gm, f.bm, f.am) {}
};

TEST_F(EnPantalla, PutpixelWritesTheMappedBytesAtTheRowAndColumn) {
  const Punto posiciones[] = {
      {0, 0}, {kAncho - 1, kAlto - 1}, {2, 1}, {kAncho - 1, 0}, {0, kAlto - 1}};
  for (const Formato &f : Formatos()) {
    for (const Punto &p : posiciones) {
      LienzoDe lienzo(f);
      ASSERT_NE(lienzo.sup(), nullptr) << f.nombre << ": " << SDL_GetError();
      {
        PantallaPrestada prestada(lienzo.sup());
        putpixel(p.first, p.second, f.color);
      }
      std::vector<Uint8> esperada = lienzo.Intacta();
      for (size_t i = 0; i < f.bytes.size(); ++i)
        esperada[lienzo.Direccion(p.first, p.second) + i] = f.bytes[i];
      EXPECT_EQ(PrimeraDiferencia(esperada, lienzo.memoria()), "")
          << f.nombre << ", putpixel at " << p << " (pixel at byte "
          << lienzo.Direccion(p.first, p.second) << ")";
    }
  }
}

TEST_F(EnPantalla, PutpixelOffTheSurfaceWritesNothing) {
  const Punto posiciones[] = {{-1, 0},      {kAncho, 0},  {0, -1},
                              {0, kAlto},   {-1, -1},     {kAncho, kAlto},
                              {INT_MIN, 0}, {0, INT_MAX}, {INT_MAX, INT_MIN}};
  for (const Formato &f : Formatos()) {
    for (const Punto &p : posiciones) {
      LienzoDe lienzo(f);
      ASSERT_NE(lienzo.sup(), nullptr) << f.nombre << ": " << SDL_GetError();
      {
        PantallaPrestada prestada(lienzo.sup());
        putpixel(p.first, p.second, f.color);
      }
      EXPECT_EQ(PrimeraDiferencia(lienzo.Intacta(), lienzo.memoria()), "")
          << f.nombre << ", putpixel at " << p << " must write nothing";
    }
  }
}

// -------------------------------------------------------------------- line

struct CasoLinea {
  int x1, y1, x2, y2;
  Secuencia orden;  // the pixels on the surface, in the order they are plotted
};

const std::vector<CasoLinea> &Lineas() {
  static const std::vector<CasoLinea> tabla = {
      {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {4, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {0, 2, 4, 0, {{4, 0}, {3, 0}, {2, 1}, {1, 1}, {0, 2}}},
      {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
      {0, 0, 6, 4, {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {6, 4}}},
      {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
      // The minor coordinate moves when the error reaches the whole major difference.
      {0, 0, 10, 1, Seguidos({Tramo(0, 0, 1, 0, 10), {{10, 1}}})},
      {5, 5, 5, 5, {{5, 5}}},
      {5, -7, 5, 3, Tramo(5, 0, 0, 1, 4)},
      {5, 3, 5, -7, Tramo(5, 0, 0, 1, 4)},
      // The far end is limited at the surface's edge.
      {100, 100, 100, 500, Tramo(100, 100, 0, 1, 80)},
      {100, 100, 900, 100, Tramo(100, 100, 1, 0, 380)},
      // A first end point off the surface is moved onto its edge, not clipped.
      {-5, -5, 10, 10, Tramo(0, 0, 1, 1, 11)},
      {-5, 10, -5, 20, {{0, 10}, {0, 11}}},
      {10,
       10,
       -5,
       20,
       {{10, 10},
        {9, 10},
        {8, 11},
        {7, 12},
        {6, 12},
        {5, 13},
        {4, 14},
        {3, 14},
        {2, 15},
        {1, 16},
        {0, 16}}},
      {10, 20, -5, 5, Tramo(0, 10, 1, 1, 11)},
  };
  return tabla;
}

// Packed surfaces of 1 and 4 bits per pixel hold several pixels in a byte;
// putpixel leaves them alone rather than writing a byte per pixel past the row.
TEST_F(EnPantalla, PutpixelLeavesPackedSurfacesAlone) {
  for (int bits : {1, 4}) {
    const int w = 5, h = 2;
    SDL_Surface *probe = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bits, 0, 0, 0, 0);
    ASSERT_NE(probe, nullptr) << bits << " bits";
    const int pitch = probe->pitch;
    SDL_FreeSurface(probe);
    // Exactly the rows' bytes, so that AddressSanitizer sees a write past them.
    std::vector<Uint8> memoria(static_cast<size_t>(pitch) * h, 0x5A);
    SDL_Surface *packed = SDL_CreateRGBSurfaceFrom(memoria.data(), w, h, bits, pitch, 0, 0, 0, 0);
    ASSERT_NE(packed, nullptr) << bits << " bits";
    {
      PantallaPrestada prestada(packed);
      for (int x = 0; x < w; ++x) putpixel(x, 0, {255, 255, 255, 0});
      line(0, 1, w - 1, 1);
    }
    SDL_FreeSurface(packed);
    EXPECT_EQ(std::count(memoria.begin(), memoria.end(), 0x5A), pitch * h)
        << bits << "-bit surface: a byte changed";
  }
}

TEST_F(EnPantalla, LineSetsExactlyItsPixelsInTheCurrentColour) {
  for (const CasoLinea &c : Lineas()) {
    const Llamada llamada{Figura::kLinea, c.x1, c.y1, c.x2, c.y2};
    const Puntos esperado = ComoConjunto(c.orden);
    const Puntos visto = Trazar(llamada);
    EXPECT_TRUE(visto == esperado)
        << Describir(llamada) << ": " << DescribirDiferencia(esperado, visto);
    const Puntos tintados = DeColor(screen, kPluma);
    EXPECT_TRUE(tintados == visto) << Describir(llamada) << " must draw in " << kPluma << ": "
                                   << DescribirDiferencia(visto, tintados);
  }
}

// The order shows in memory when pixels overlap: on a surface of 4-byte
// pixels whose rows are 1 byte apart, a pixel overlaps the one below it and
// the ones diagonally down-left, so the bytes they share keep the later write.
// Replaying the expected order over untouched memory must give the same image.
// A case whose image is the same in either order has no overlap to show it.
// SDL 1.2 promises no surface with rows closer than a row of pixels (classic
// SDL makes one, sdl12-compat refuses it): SDL makes the surface with whole
// rows, and putpixel, which reads only the surface's fields, draws through a
// copy of them whose rows are 1 byte apart, over the same memory.
TEST_F(EnPantalla, LinePlotsFromTheUpperEndWhereMemoryShowsTheOrder) {
  constexpr int kFilaSolapada = 1;
  int mostrados = 0;
  for (const CasoLinea &c : Lineas()) {
    Lienzo lienzo(480, 180, 32, 480 * 4, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    ASSERT_NE(lienzo.sup(), nullptr) << SDL_GetError();
    SDL_Surface solapada = *lienzo.sup();
    solapada.pitch = kFilaSolapada;
    const Uint32 valor = SDL_MapRGB(solapada.format, 0x11, 0x22, 0x33);
    auto repetir = [&](const Secuencia &q) {
      std::vector<Uint8> m = lienzo.Intacta();
      for (const Punto &p : q)
        for (int i = 0; i < 4; ++i)
          m[lienzo.Direccion(0, 0) + p.second * kFilaSolapada + p.first * 4 + i] =
              static_cast<Uint8>(valor >> (8 * i));
      return m;
    };
    const std::vector<Uint8> enOrden = repetir(c.orden);
    if (enOrden == repetir(Secuencia(c.orden.rbegin(), c.orden.rend()))) continue;
    ++mostrados;
    {
      PantallaPrestada prestada(&solapada);
      setcolor(0x11, 0x22, 0x33);
      line(c.x1, c.y1, c.x2, c.y2);
    }
    EXPECT_EQ(PrimeraDiferencia(enOrden, lienzo.memoria()), "")
        << Describir({Figura::kLinea, c.x1, c.y1, c.x2, c.y2})
        << ": memory differs from plotting the expected pixels from the first listed to the last";
  }
  // The upward diagonals and the y-major lines overlap: (0, 2, 4, 0) among them.
  EXPECT_GE(mostrados, 8) << "too few cases show their order in memory";
}

// For end points on the surface, after i steps along the major axis the minor
// coordinate has moved floor(i * minor / major), counted from the upper end;
// the same pixels come out whichever end is given first.
Puntos LineaEsperada(Punto a, Punto b) {
  if (a.second > b.second || (a.second == b.second && a.first > b.first)) std::swap(a, b);
  const int dx = std::abs(b.first - a.first);
  const int dy = b.second - a.second;
  const int paso = b.first >= a.first ? 1 : -1;
  const int mayor = dx > dy ? dx : dy;
  Puntos s = {a};
  for (int i = 1; i <= mayor; ++i) {
    if (dx > dy)
      s.insert({a.first + paso * i, a.second + i * dy / dx});
    else
      s.insert({a.first + paso * (i * dx / dy), a.second + i});
  }
  return s;
}

TEST_F(EnPantalla, LineBetweenAnyTwoPointsMovesItsMinorCoordinateByTheFloor) {
  const Punto puntos[] = {{0, 0},  {7, 0},  {0, 7},   {3, 5},  {11, 2}, {2, 11},  {9, 9},
                          {16, 3}, {5, 16}, {23, 23}, {13, 8}, {1, 19}, {22, 14}, {17, 17}};
  SDL_Surface *chica = SDL_CreateRGBSurface(SDL_SWSURFACE, 24, 24, 32, 0xFF0000, 0xFF00, 0xFF, 0);
  ASSERT_NE(chica, nullptr) << SDL_GetError();
  PantallaPrestada prestada(chica);
  setcolor(255, 255, 255);
  for (const Punto &a : puntos) {
    for (const Punto &b : puntos) {
      Llenar(chica, kNegro);
      line(a.first, a.second, b.first, b.second);
      const Puntos esperado = LineaEsperada(a, b);
      const Puntos visto = Distintos(chica, kNegro);
      EXPECT_TRUE(visto == esperado)
          << Describir({Figura::kLinea, a.first, a.second, b.first, b.second}) << ": "
          << DescribirDiferencia(esperado, visto);
    }
  }
  SDL_FreeSurface(chica);
}

// ------------------------------------------------------------- box and bar

struct CasoRectangulo {
  int x1, y1, x2, y2;
  Puntos caja, barra;
};

const std::vector<CasoRectangulo> &Rectangulos() {
  static const std::vector<CasoRectangulo> tabla = {
      {10, 10, 13, 12, Unir({Fila(10, 10, 13), Fila(12, 10, 13), {{10, 11}, {13, 11}}}),
       Rectangulo(10, 10, 13, 11)},
      {10, 10, 10, 10, {{10, 10}}, {}},
      {10, 10, 13, 10, Fila(10, 10, 13), {}},
      {5, 20, 5, 25, Columna(5, 20, 25), Columna(5, 20, 24)},
      // Negative corners move onto the edge: the whole outline is drawn there.
      {-5, -5, 2, 2, Contorno(0, 0, 2, 2), Rectangulo(0, 0, 2, 1)},
      // Past the far edges the box loses its far sides; bar fills up to the
      // last column but stops a row short of the last row.
      {470, 170, 490, 190, Unir({Fila(170, 470, 479), Columna(470, 170, 179)}),
       Rectangulo(470, 170, 479, 178)},
      {0, 0, 1000, 1000, Unir({Fila(0, 0, 479), Columna(0, 0, 179)}), Rectangulo(0, 0, 479, 178)},
      {0, 0, 479, 179, Contorno(0, 0, 479, 179), Rectangulo(0, 0, 479, 178)},
  };
  return tabla;
}

// The four ways of naming the same two opposite corners.
std::vector<Llamada> Esquinas(Figura f, const CasoRectangulo &c) {
  return {{f, c.x1, c.y1, c.x2, c.y2},
          {f, c.x2, c.y2, c.x1, c.y1},
          {f, c.x2, c.y1, c.x1, c.y2},
          {f, c.x1, c.y2, c.x2, c.y1}};
}

TEST_F(EnPantalla, BoxAndBarSetTheirPixelsWhicheverCornersComeFirst) {
  for (const CasoRectangulo &c : Rectangulos()) {
    for (Figura f : {Figura::kCaja, Figura::kBarra}) {
      const Puntos &esperado = f == Figura::kCaja ? c.caja : c.barra;
      for (const Llamada &llamada : Esquinas(f, c)) {
        const Puntos visto = Trazar(llamada);
        EXPECT_TRUE(visto == esperado)
            << Describir(llamada) << ": " << DescribirDiferencia(esperado, visto);
      }
    }
  }
}

// The widgets frame a face with bar and then box on the same corners: the
// box's bottom row is the row that bar leaves out.
TEST_F(EnPantalla, BarThenBoxCoverTheClosedRectangle) {
  const Llamada casos[] = {{Figura::kBarra, 10, 10, 13, 12},   {Figura::kBarra, 13, 12, 10, 10},
                           {Figura::kBarra, 5, 20, 5, 25},     {Figura::kBarra, 30, 7, 3, 7},
                           {Figura::kBarra, 100, 50, 100, 50}, {Figura::kBarra, 0, 179, 479, 0}};
  for (const Llamada &c : casos) {
    Llenar(screen, kNegro);
    setcolor(200, 200, 200);
    bar(c.x1, c.y1, c.x2, c.y2);
    setcolor(90, 90, 90);
    box(c.x1, c.y1, c.x2, c.y2);
    const Puntos esperado = Rectangulo(std::min(c.x1, c.x2), std::min(c.y1, c.y2),
                                       std::max(c.x1, c.x2), std::max(c.y1, c.y2));
    const Puntos visto = Distintos(screen, kNegro);
    EXPECT_TRUE(visto == esperado) << "bar and box on (" << c.x1 << ", " << c.y1 << ", " << c.x2
                                   << ", " << c.y2 << "): " << DescribirDiferencia(esperado, visto);
  }
}

// ------------------------------------------------------ extreme coordinates

struct CasoExtremo {
  Llamada llamada;
  Puntos esperado;
};

const std::vector<CasoExtremo> &Extremos() {
  const Puntos arriba = Fila(0, 0, 479);
  const Puntos izquierda = Columna(0, 0, 179);
  static const std::vector<CasoExtremo> tabla = {
      {{Figura::kLinea, INT_MIN, INT_MIN, INT_MAX, INT_MAX}, ComoConjunto(Tramo(0, 0, 1, 1, 180))},
      {{Figura::kLinea, INT_MAX, INT_MAX, INT_MIN, INT_MIN}, {}},
      {{Figura::kLinea, INT_MIN, INT_MAX, INT_MAX, INT_MIN}, {}},
      {{Figura::kLinea, 0, 0, INT_MAX, 0}, arriba},
      {{Figura::kLinea, INT_MAX, 0, INT_MIN, 0}, arriba},
      {{Figura::kLinea, 0, 0, 0, INT_MAX}, izquierda},
      {{Figura::kLinea, 7, INT_MAX, 7, INT_MIN}, Columna(7, 0, 179)},
      {{Figura::kLinea, -1, INT_MIN, 0, INT_MAX}, izquierda},
      {{Figura::kLinea, -100000, 50, 100000, 50}, Fila(50, 0, 479)},
      {{Figura::kLinea, INT_MAX, 5, INT_MAX, INT_MIN}, {}},
      {{Figura::kLinea, INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX}, {}},
      {{Figura::kLinea, INT_MIN, 10, INT_MAX, 20}, Fila(10, 0, 479)},
      {{Figura::kLinea, INT_MAX, 10, INT_MIN, 20}, {}},
      // Differences, error and count wrap at 65536.
      {{Figura::kLinea, 5, 5, 5 + 65536, 6}, {{5, 5}, {5, 6}}},
      {{Figura::kLinea, 0, 0, 4, 2 + 65536}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {{Figura::kLinea, 0, 0, 4, 65536}, Fila(0, 0, 4)},
      {{Figura::kLinea, 0, 0, 65536, 65536}, {{0, 0}}},
      {{Figura::kLinea, 0, 0, 70000, 3}, arriba},
      {{Figura::kLinea, INT_MIN + 1, 0, INT_MIN, 1}, {{0, 0}, {0, 1}}},
      {{Figura::kCaja, INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Unir({arriba, izquierda})},
      {{Figura::kCaja, INT_MAX, INT_MAX, INT_MIN, INT_MIN}, Unir({arriba, izquierda})},
      {{Figura::kCaja, INT_MAX, INT_MIN, INT_MIN, INT_MAX}, Unir({arriba, izquierda})},
      {{Figura::kCaja, INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {}},
      {{Figura::kCaja, 0, 0, 65536, 65541}, Unir({arriba, izquierda})},
      {{Figura::kBarra, INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Rectangulo(0, 0, 479, 178)},
      {{Figura::kBarra, INT_MAX, INT_MAX, INT_MIN, INT_MIN}, Rectangulo(0, 0, 479, 178)},
      {{Figura::kBarra, INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {}},
      {{Figura::kBarra, INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {}},
      {{Figura::kBarra, INT_MAX, 0, INT_MIN, 10}, Rectangulo(0, 0, 479, 9)},
      {{Figura::kBarra, INT_MIN, 100, INT_MIN, 105}, Columna(0, 100, 104)},
  };
  return tabla;
}

TEST_F(EnPantalla, ExtremeCoordinatesStayOnTheSurface) {
  for (const CasoExtremo &c : Extremos()) {
    Lienzo lienzo(480, 180, 32, 480 * 4 + 8, 0xFF0000, 0xFF00, 0xFF, 0);
    ASSERT_NE(lienzo.sup(), nullptr) << SDL_GetError();
    {
      PantallaPrestada prestada(lienzo.sup());
      setcolor(255, 255, 255);
      Dibujar(c.llamada);
    }
    EXPECT_EQ(lienzo.FueraCambiado(), -1)
        << Describir(c.llamada) << " wrote a byte off the surface";
    const Puntos visto = lienzo.Cambiados();
    EXPECT_TRUE(visto == c.esperado)
        << Describir(c.llamada) << ": " << DescribirDiferencia(c.esperado, visto);
  }
}

}  // namespace
