// The designer's keys as one table: what each does, the keys that do it,
// and the words --help, the manual page and the README list it with. The
// window carries the actions out (disenador.cpp); the table alone decides
// which key is which, so a key added here is documented by the same row.
#ifndef DISENADOR_TECLAS_H
#define DISENADOR_TECLAS_H

#include <SDL.h>

#include <string>
#include <vector>

namespace disenador {

enum class Accion {
  Siguiente,
  SeleccionarTodo,
  Mover,
  Estirar,
  Alinear,
  Repartir,
  Borrar,
  Duplicar,
  Copiar,
  Pegar,
  Rejilla,
  AbrirTexto,
  Escape,
  Deshacer,
  Rehacer,
  Guardar,
  GuardarComo,
  Recargar,
  Recuperar,
  ALatin1,
  Prueba,
  Subir,
  Bajar,
  Renombrar,
  Lista,
};

// The modifiers a key is taken with, as a set: alone, with Shift, with
// Ctrl, with both. Alt and the locks are not looked at.
enum Modificadores : unsigned {
  kSolo = 1,
  kConShift = 2,
  kConCtrl = 4,
  kConCtrlShift = 8,
  kSinCtrl = kSolo | kConShift,
  kCtrl = kConCtrl | kConCtrlShift,
  kCualquiera = kSinCtrl | kCtrl,
};

struct Combinacion {
  SDLKey tecla;
  unsigned modificadores;
};

struct Tecla {
  Accion accion;
  std::vector<Combinacion> combinaciones;
  const char *nombre;  // as the docs write the keys: "Ctrl+Shift+Z, Ctrl+Y"
  const char *que;     // what it does, a lower-case phrase without a full stop
  // Whether an open field of the panel is let go first; the other keys
  // leave it open, as typing in the field has taken its own keys by then.
  bool cierraCampo = false;
};

const std::vector<Tecla> &Teclas();
// The row a key press belongs to, or null.
const Tecla *TeclaDe(const SDL_keysym &k);
// Which of the row's combinations the key press is, counted in the order
// its keys are named ("L / R / T ..."): a row of several commands tells
// them apart by it. The number of combinations when it is none.
size_t Cual(const Tecla &t, const SDL_keysym &k);
// The table as --help lists it, a key and its phrase a line.
std::string ListaDeTeclas();

}  // namespace disenador

#endif
