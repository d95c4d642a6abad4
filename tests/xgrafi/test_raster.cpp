#include "pantalla.h"

TEST_F(EnPantalla, LineaCorta) {
  setcolor(255, 255, 255);
  line(0, 0, 4, 2);
  EXPECT_EQ(Distintos(screen, {0, 0, 0}), (Puntos{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
}
