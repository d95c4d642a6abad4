// The clock face: hand end points, angles, readouts and the dial.
#include <climits>
#include <cstring>

#include "reloj_fixture.h"

namespace {

struct tm Hora(int h, int m, int s) {
  struct tm t;
  std::memset(&t, 0, sizeof t);
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  t.tm_mday = 1;
  return t;
}

// The pixels that a line from the centre to the given end sets.
Puntos Trazo(int ex, int ey) {
  Llenar(screen, kNegro);
  setcolor(255, 255, 255);
  line(370, 90, ex, ey);
  return Distintos(screen, kNegro);
}

Puntos Aguja(int grados, int largo) {
  Llenar(screen, kNegro);
  setcolor(255, 255, 255);
  Agujas(370, 90, grados, largo);
  return Distintos(screen, kNegro);
}

}  // namespace

// The second hand at whole seconds; 5 s and 25 s are not mirror images
// because the offsets are truncated, not rounded, and at 35 s (60 degrees)
// the cosine comes out just under one half: 39 pixels across, not 40.
TEST_F(EnPantalla, SecondHandEnds) {
  const struct {
    int sec, ex, ey;
  } cases[] = {{0, 370, 10},   {5, 409, 21},   {15, 450, 90}, {25, 410, 159},
               {30, 370, 170}, {35, 331, 159}, {45, 290, 90}};
  for (const auto &c : cases) {
    EXPECT_EQ(Aguja(270 - 6 * c.sec, 80), Trazo(c.ex, c.ey))
        << "second hand at " << c.sec << " s should end at (" << c.ex << ", " << c.ey << ")";
  }
}

TEST_F(EnPantalla, HandAnglesAndEnds) {
  const struct {
    int h, m, s;
    int gS, gM, gH;
    int hourX, hourY;
  } cases[] = {
      {0, 0, 0, 270, 270, 270, 370, 40}, {12, 0, 0, 270, 270, -90, 370, 40},
      {9, 45, 30, 90, -3, -22, 324, 72}, {23, 59, 59, -84, -89, -449, 370, 41},
      {6, 30, 0, 270, 90, 75, 358, 138}, {0, 0, 60, -90, 264, 270, 370, 40},
  };
  for (const auto &c : cases) {
    Llenar(screen, kNegro);
    LecturaAgujas(Hora(c.h, c.m, c.s));
    const std::string when =
        std::to_string(c.h) + ":" + std::to_string(c.m) + ":" + std::to_string(c.s);
    EXPECT_EQ(gradosS, c.gS) << when;
    EXPECT_EQ(gradosM, c.gM) << when;
    EXPECT_EQ(gradosH, c.gH) << when;
    // The hour hand is drawn last, so its end shows its own colour.
    EXPECT_EQ(Pixel(c.hourX, c.hourY), (Rgb{0, 2, 2})) << "hour hand end at " << when;
    EXPECT_EQ(Aguja(c.gH, 50), Trazo(c.hourX, c.hourY)) << "hour hand path at " << when;
  }
}

TEST_F(EnPantalla, HandsAtMidnightInTheirColours) {
  LecturaAgujas(Hora(0, 0, 0));
  EXPECT_EQ(Pixel(370, 10), (Rgb{0, 0, 200})) << "second hand beyond the minute hand";
  EXPECT_EQ(Pixel(370, 20), (Rgb{255, 0, 0})) << "minute hand beyond the hour hand";
  EXPECT_EQ(Pixel(370, 40), (Rgb{0, 2, 2})) << "hour hand drawn over both";
  EXPECT_EQ(Pixel(370, 9), kNegro) << "nothing past the second hand";
}

TEST_F(EnPantalla, Readouts) {
  struct tm t = Hora(9, 5, 7);
  t.tm_mday = 5;
  t.tm_mon = 2;
  t.tm_year = 2027 - 1900;
  LecturaHora(t);
  EXPECT_STREQ(cadenaTmp, "09:05:07\n");
  EXPECT_FALSE(DeColor(screen, {255, 7, 7}).empty()) << "the time is drawn in red";
  LecturaFecha(t);
  EXPECT_STREQ(cadenaTmp, "05/03/2027\n");
  for (const Punto &p : DeColor(screen, {0, 0, 200})) {
    EXPECT_GE(p.first, 30) << "date ink left of its corner at " << p;
    EXPECT_GE(p.second, 45) << "date ink above its corner at " << p;
  }
  EXPECT_FALSE(DeColor(screen, {0, 0, 200}).empty()) << "the date is drawn in blue";
}

// A year past the int range still formats, and the readout stays in its buffer.
TEST_F(EnPantalla, ReadoutOfAFarYearStaysBounded) {
  struct tm t = Hora(23, 59, 59);
  t.tm_mday = 31;
  t.tm_mon = 11;
  t.tm_year = INT_MAX;
  LecturaFecha(t);
  EXPECT_STREQ(cadenaTmp, "31/12/2147485547\n");
}

TEST_F(EnPantalla, DialMarks) {
  setcolor(255, 255, 255);
  Esfera(370, 90, 80);
  const Puntos marks = Distintos(screen, kNegro);
  for (int x = 290; x <= 300; ++x)
    EXPECT_EQ(marks.count({x, 90}), 1u) << "0-degree mark at x " << x;
  for (int y = 160; y <= 170; ++y)
    EXPECT_EQ(marks.count({370, y}), 1u) << "90-degree mark at y " << y;
  for (const Punto &p : marks) {
    const int dx = p.first - 370, dy = p.second - 90;
    const int r2 = dx * dx + dy * dy;
    EXPECT_TRUE(r2 >= 68 * 68 && r2 <= 81 * 81) << "mark pixel " << p << " off the ring";
  }
  // Twelve marks of 11 pixels at most each.
  EXPECT_LE(marks.size(), 12u * 11u);
  EXPECT_GE(marks.size(), 12u * 9u);
}

// Hands of any length or angle draw without undefined behaviour (the
// sanitizer build checks the calls) and leave the layer as it was.
TEST_F(EnPantalla, ExtremeHandsLeaveNoHarm) {
  const int cases[][4] = {{370, 90, INT_MAX, INT_MAX},
                          {INT_MIN, INT_MIN, 45, INT_MAX},
                          {INT_MAX, INT_MAX, 135, INT_MAX},
                          {0, 0, INT_MIN, -INT_MAX}};
  for (const auto &c : cases) Agujas(c[0], c[1], c[2], c[3]);
  Esfera(INT_MAX, INT_MIN, INT_MAX);
  EXPECT_EQ(Aguja(270, 80), Trazo(370, 10));
}

TEST_F(EnReloj, RepaintComposesTheWholeFrame) {
  Repaint();
  ASSERT_NE(fecha, nullptr);
  EXPECT_TRUE(Repintado()) << "background";
  EXPECT_FALSE(DeColor(screen, {255, 7, 7}).empty()) << "time readout";
  EXPECT_FALSE(DeColor(screen, {0, 0, 200}).empty()) << "date readout and second hand";
  EXPECT_EQ(Pixel(370, 90), (Rgb{0, 2, 2})) << "the hour hand drawn last at the centre";
  EXPECT_EQ(Pixel(105, 150), (Rgb{230, 230, 230})) << "EXIT's raised face";
  EXPECT_EQ(Pixel(100, 150), kNegro) << "EXIT's outline";
}

// Run by a test entry of its own, under a clock set far past the years that
// localtime can break down: the frame keeps its background and controls.
TEST_F(EnReloj, DISABLED_RepaintWithoutLocalTime) {
  Repaint();
  EXPECT_EQ(fecha, nullptr);
  EXPECT_TRUE(Repintado()) << "background";
  EXPECT_TRUE(DeColor(screen, {255, 7, 7}).empty()) << "no time readout";
  EXPECT_TRUE(DeColor(screen, {0, 0, 200}).empty()) << "no date, no second hand";
  EXPECT_EQ(Pixel(370, 90), kFondoReloj) << "no hands";
  EXPECT_EQ(Pixel(105, 150), (Rgb{230, 230, 230})) << "EXIT's raised face";
}
