#include "objetos.h"
#include "pantalla.h"

TEST(Boton, SentenciaDelBotonExit) {
  Boton b(100, 140, 100, 24, "EXIT");
  EXPECT_STREQ(b.Valor(), "new Boton(100,140,100,24,(char*)\"EXIT\");");
}
