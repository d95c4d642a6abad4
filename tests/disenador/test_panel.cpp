// What the property panel refuses of a typed number, and where Tab and
// Shift+Tab take the selection: the rules the designer's window applies to
// a user's keys, here without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diseno.h"

using namespace disenador;

namespace {

// A number typed for one argument of a new widget, in a window of 200 x 100:
// accepted (""), or the reason it is refused.
struct Numero {
  const char *caso;
  Clase clase;
  size_t i;  // its place among the numbers: x, y, width, height, min, max, step
  int n;
  const char *rechazo;
};

TEST(Panel, LoQueRechazaDeUnNumero) {
  // A push button is 100 x 24, a spin box 50 x 24 with min 0, max 100, step 1.
  const Tamano ventana = {200, 100};
  const Numero casos[] = {
      {"touching the right edge", Clase::Boton, 0, 100, ""},
      {"touching the bottom edge", Clase::Boton, 1, 76, ""},
      {"at the corner", Clase::Boton, 0, 0, ""},
      {"one past the right edge", Clase::Boton, 0, 101, "quedaría fuera de la ventana"},
      {"one past the bottom edge", Clase::Boton, 1, 77, "quedaría fuera de la ventana"},
      {"left of the window", Clase::Boton, 0, -1, "quedaría fuera de la ventana"},
      {"above the window", Clase::Boton, 1, -1, "quedaría fuera de la ventana"},
      {"as wide as the window", Clase::Boton, 2, 200, ""},
      {"wider than the window", Clase::Boton, 2, 201, "quedaría fuera de la ventana"},
      {"as tall as the window", Clase::Boton, 3, 100, ""},
      {"width 1", Clase::Boton, 2, 1, ""},
      {"width 0", Clase::Boton, 2, 0, "ancho debe ser 1 o más"},
      {"height 0", Clase::Boton, 3, 0, "alto debe ser 1 o más"},
      {"height -5", Clase::SpinBox, 3, -5, "alto debe ser 1 o más"},
      {"step 1", Clase::SpinBox, 6, 1, ""},
      {"step 0", Clase::SpinBox, 6, 0, "el paso debe ser 1 o más"},
      {"min equal to max", Clase::SpinBox, 4, 100, ""},
      {"min above max", Clase::SpinBox, 4, 101, "min debe ser como mucho max"},
      {"max equal to min", Clase::SpinBox, 5, 0, ""},
      {"max below min", Clase::SpinBox, 5, -1, "min debe ser como mucho max"},
      {"a label touching the right edge", Clase::TextoS, 0, 176, ""},
      {"a label one past it", Clase::TextoS, 0, 177, "quedaría fuera de la ventana"},
  };
  for (const Numero &c : casos) {
    EXPECT_EQ(Rechazo(NuevosValores(c.clase, 0, 0), c.i, c.n, ventana), c.rechazo) << c.caso;
  }
}

// A list typed with | between its entries: the entries, or why it is refused.
TEST(Panel, UnaListaEscrita) {
  const std::string larga(TEXT_SIZE - 1, 'x');
  // The list full: "0|1|...|14", and one entry more.
  std::vector<std::string> llena;
  std::string quince;
  for (int i = 0; i < LIST_SIZE; ++i) {
    llena.push_back(std::to_string(i));
    quince += (i ? "|" : "") + llena.back();
  }
  const struct {
    const char *caso;
    std::string escrito;
    std::vector<std::string> entradas;
    const char *error;  // "" when accepted
  } casos[] = {
      {"two", "rojo|verde", {"rojo", "verde"}, ""},
      {"one", "rojo", {"rojo"}, ""},
      {"none", "", {}, ""},
      {"empty ones left out", "|rojo||verde|", {"rojo", "verde"}, ""},
      {"only bars", "|||", {}, ""},
      {"spaces are an entry's", " a | b", {" a ", " b"}, ""},
      {"an entry as long as a text holds", larga + "|b", {larga, "b"}, ""},
      {"an entry one longer", "a|" + larga + "y", {}, "lista: una entrada de más de 19 caracteres"},
      {"as many as the list holds", quince, llena, ""},
      {"one more", quince + "|15", {}, "lista: más de 15 entradas"},
  };
  for (const auto &c : casos) {
    std::vector<std::string> entradas = {"antes"};
    std::string error;
    const bool bien = EntradasEscritas(c.escrito, entradas, error);
    EXPECT_EQ(bien, *c.error == '\0') << c.caso;
    EXPECT_EQ(error, c.error) << c.caso;
    if (bien) {
      EXPECT_EQ(entradas, c.entradas) << c.caso;
    }
  }
}

// Tab steps forward round the widgets, Shift+Tab back; from nothing
// selected either selects the first.
struct Tab {
  int seleccion, n;
  bool atras;
  int despues;
};

TEST(Teclas, TabYShiftTab) {
  const Tab casos[] = {
      {-1, 3, false, 0}, {-1, 3, true, 0}, {0, 3, false, 1}, {2, 3, false, 0}, {0, 3, true, 2},
      {2, 3, true, 1},   {1, 3, true, 0},  {0, 1, true, 0},  {0, 1, false, 0}, {-1, 0, false, -1},
  };
  for (const Tab &c : casos) {
    EXPECT_EQ(Tabulado(c.seleccion, c.n, c.atras), c.despues)
        << "from " << c.seleccion << " of " << c.n << (c.atras ? ", Shift+Tab" : ", Tab");
  }
}

}  // namespace
