/*
 * Draws one hand at 270 degrees, expecting its end straight up.
 */
#include "pantalla.h"
#include "reloj.h"

TEST_F(EnPantalla, SegunderoALasCero) {
  setcolor(255, 255, 255);
  Agujas(370, 90, 270, 80);
  EXPECT_EQ(Pixel(370, 10), (Rgb{255, 255, 255}));
}
