// The toolkit's widget classes as the designer knows them: one entry a
// class, in the palette's order, saying everything the reader, the model,
// the commands and the panel ask of a class. A new class is an entry here
// and an alternative of diseno.h's Control at the same place; the rooms ask
// the entry, never the class's place. No SDL here.
#ifndef CLASES_H
#define CLASES_H

#include <cstddef>

namespace disenador {

enum class Clase { Boton, CBoton, Chequeo, TextoE, TextoS, SpinBox, SpinBoxS, SpinBoxD };
constexpr int NUM_CLASES = 8;

struct DatosClase {
  Clase clase;
  const char *nombre;      // as the toolkit spells it
  const char *prefijo;     // of the names the designer gives it (Bboton1)
  const char *prefijoFun;  // of its handler's name: the clock's EXIT is Bboton1, FunBoton1
  // The argument lists of its constructors, N a number and T the text; a
  // new widget is written in the first.
  const char *formas[2];
  // A new widget's numbers after its corner, as many as its first form has.
  int nuevos[5];
  bool lista;     // it holds entries, each an Append line after its statement
  bool campo;     // a text field: it takes typing through the window's Teclado
  bool giro;      // a spin box: its get answers which arrow, 0 for none
  bool pulsador;  // a push button: drawn raised; labelled EXIT, it ends the window
  // What a new widget's handler does, as test mode imitates it: its body,
  // @ standing for the widget's name and \n for the file's line end. A push
  // button labelled EXIT gets the body that ends the window instead.
  const char *manejador;
};

// A handler that changes nothing, and those that step, toggle and mark.
inline constexpr const char *kNada = "{}";
inline constexpr const char *kGirar =
    "{\n"
    "  if (@->get(mouse_x, mouse_y) == 1) @->Increm();\n"
    "  if (@->get(mouse_x, mouse_y) == 2) @->Decrem();\n"
    "}";
inline constexpr const char *kConmutar = "{ @->SetValue(!@->GetValue()); }";
inline constexpr const char *kMarcar = "{ @->set(!@->value()); }";

// clang-format off
inline constexpr DatosClase kClases[NUM_CLASES] = {
//   clase            nombre      prefijo     prefijoFun  formas                nuevos
//   lista  campo  giro   pulsador  manejador
    {Clase::Boton,    "Boton",    "Bboton",   "Boton",    {"NNNNT", "NNT"},     {100, 24},
     false, false, false, true,     kNada},
    {Clase::CBoton,   "CBoton",   "Cboton",   "Cboton",   {"NNNNT", "NNT"},     {100, 24},
     false, false, false, false,    kConmutar},
    {Clase::Chequeo,  "Chequeo",  "Chequeo",  "Chequeo",  {"NNT", nullptr},     {},
     false, false, false, false,    kMarcar},
    {Clase::TextoE,   "TextoE",   "TextoE",   "TextoE",   {"NNT", "NNNNT"},     {},
     false, true,  false, false,    kNada},
    {Clase::TextoS,   "TextoS",   "TextoS",   "TextoS",   {"NNT", nullptr},     {},
     false, false, false, false,    kNada},
    {Clase::SpinBox,  "SpinBox",  "SpinBox",  "SpinBox",  {"NNNNNNN", "NN"},    {50, 24, 0, 100, 1},
     false, false, true,  false,    kGirar},
    {Clase::SpinBoxS, "SpinBoxS", "SpinBoxS", "SpinBoxS", {"NNNN", "NN"},       {70, 24},
     true,  false, true,  false,    kGirar},
    {Clase::SpinBoxD, "SpinBoxD", "SpinBoxD", "SpinBoxD", {"NNNN", "NN"},       {70, 24},
     true,  false, true,  false,    kGirar},
};
// clang-format on

constexpr const DatosClase &Datos(Clase c) { return kClases[static_cast<size_t>(c)]; }

// Each entry at its class's place, so Datos(c) is c's.
constexpr bool EnSuSitio() {
  for (int i = 0; i < NUM_CLASES; ++i)
    if (static_cast<int>(kClases[i].clase) != i) return false;
  return true;
}
static_assert(EnSuSitio());

}  // namespace disenador

#endif
