/*
 * Holds the designer's key bindings in one table and answers both key presses and the help text
 * from it. A press goes through TeclaDe, which walks the rows and asks Cual for the matching
 * combination, and Cual tests each one with Coincide. ListaDeTeclas lays out the same rows as
 * wrapped text, so the bindings and their description cannot list different rows. Nothing here
 * carries an action out: callers get a row, or an index within it.
 */
#include "teclas.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace disenador {

// The table is built on the first call and not changed afterwards, so the row pointers TeclaDe
// hands out stay good while the program runs.
const std::vector<Tecla> &Teclas() {
  // Within a row the order of the combinations matters, as Cual returns a position in it:
  // reordering the keys of Alinear would change which index each letter gives. No two rows accept
  // the same key with the same modifiers; plain H is in Alinear and Shift+H in Repartir. A row
  // that leaves out the last value has cierraCampo false.
  static const std::vector<Tecla> teclas = {
      {Accion::Siguiente,
       {{SDLK_TAB, kCualquiera}},
       "Tab / Shift+Tab",
       "selects the next / previous widget in creation order (the first when none is selected)"},
      {Accion::SeleccionarTodo, {{SDLK_a, kConCtrl}}, "Ctrl+A", "selects every widget"},
      {Accion::Mover,
       {{SDLK_LEFT, kSinCtrl}, {SDLK_RIGHT, kSinCtrl}, {SDLK_UP, kSinCtrl}, {SDLK_DOWN, kSinCtrl}},
       "arrows / Shift+arrows",
       "move the selection by 1 / 10 pixels, with the grid on to the next grid line / ten lines "
       "on, inside the window"},
      {Accion::Estirar,
       {{SDLK_LEFT, kCtrl}, {SDLK_RIGHT, kCtrl}, {SDLK_UP, kCtrl}, {SDLK_DOWN, kCtrl}},
       "Ctrl+arrows / Ctrl+Shift+arrows",
       "move the right or bottom edge of each selected widget that has a size as the arrows move "
       "a corner"},
      {Accion::Alinear,
       {{SDLK_l, kSolo},
        {SDLK_r, kSolo},
        {SDLK_t, kSolo},
        {SDLK_b, kSolo},
        {SDLK_h, kSolo},
        {SDLK_v, kSolo}},
       "L / R / T / B / H / V",
       "line the selection up on its leftmost left edge / rightmost right edge / topmost top edge "
       "/ bottommost bottom edge / middle across / middle down"},
      {Accion::Repartir,
       {{SDLK_h, kConShift}, {SDLK_v, kConShift}},
       "Shift+H / Shift+V",
       "spread three or more selected widgets across / down with equal gaps, the outer ones "
       "staying"},
      {Accion::Borrar, {{SDLK_DELETE, kCualquiera}}, "Delete", "deletes the selection"},
      {Accion::Duplicar,
       {{SDLK_d, kCtrl}},
       "Ctrl+D",
       "duplicates the selection, with fresh names and a list spin box's entries"},
      {Accion::Copiar, {{SDLK_c, kCtrl}}, "Ctrl+C", "copies the selection, entries too"},
      {Accion::Pegar, {{SDLK_v, kCtrl}}, "Ctrl+V", "pastes the copies, with fresh names"},
      {Accion::Rejilla,
       {{SDLK_g, kSinCtrl}},
       "G",
       "a grid of 8 pixels on or off, which placing, moving and resizing snap to"},
      {Accion::AbrirTexto,
       {{SDLK_RETURN, kCualquiera}},
       "Enter",
       "opens the widget's text; in an open field, applies it"},
      {Accion::Escape,
       {{SDLK_ESCAPE, kCualquiera}},
       "Escape",
       "closes a field, lets a chosen class go, clears the selection, or leaves (twice with "
       "unsaved changes)"},
      {Accion::Deshacer, {{SDLK_z, kConCtrl}}, "Ctrl+Z", "undoes", true},
      {Accion::Rehacer,
       {{SDLK_y, kCtrl}, {SDLK_z, kConCtrlShift}},
       "Ctrl+Shift+Z, Ctrl+Y",
       "redoes",
       true},
      {Accion::Guardar,
       {{SDLK_s, kConCtrl}},
       "Ctrl+S",
       "writes FILE; refused once when another program changed FILE, a second Ctrl+S writes over "
       "it"},
      {Accion::GuardarComo,
       {{SDLK_s, kConCtrlShift}},
       "Ctrl+Shift+S",
       "Save As: a name typed in the status line, Enter writes there (it is FILE from then on), "
       "Escape lets it go",
       true},
      {Accion::Recargar,
       {{SDLK_l, kCtrl}},
       "Ctrl+L",
       "reads FILE again from the disk, one step that Ctrl+Z undoes",
       true},
      {Accion::Recuperar,
       {{SDLK_r, kCtrl}},
       "Ctrl+R",
       "takes the recovery file offered at open, one step that Ctrl+Z undoes",
       true},
      {Accion::ALatin1,
       {{SDLK_e, kCtrl}},
       "Ctrl+E",
       "writes the selection's UTF-8 texts (every widget's with none selected) as Latin-1 escapes",
       true},
      {Accion::Prueba,
       {{SDLK_F5, kCualquiera}},
       "F5",
       "builds the source in hand and runs the real window over the designer, F5 again ends it; "
       "test mode where no compiler or toolkit is found",
       true},
      {Accion::Subir,
       {{SDLK_PAGEUP, kCualquiera}},
       "Page Up",
       "raises the selected widget past the next one: later in the source, drawn over it"},
      {Accion::Bajar,
       {{SDLK_PAGEDOWN, kCualquiera}},
       "Page Down",
       "lowers the selected widget past the previous one: earlier in the source, drawn under it"},
      {Accion::Renombrar,
       {{SDLK_F2, kCualquiera}},
       "F2",
       "opens the selected widget's name; Enter renames it everywhere the compiler reads it",
       true},
      {Accion::Lista,
       {{SDLK_F3, kCualquiera}},
       "F3",
       "the panel lists every widget (name, class, corner; * locked), or shows the properties "
       "again",
       true},
  };
  return teclas;
}

namespace {

bool Coincide(const Combinacion &c, const SDL_keysym &k) {
  const bool ctrl = (k.mod & KMOD_CTRL) != 0, shift = (k.mod & KMOD_SHIFT) != 0;
  // Exactly one bit is set, so the test below asks whether the row's set holds this state.
  // Ctrl+Shift+Z gives 8, which misses the 4 of Deshacer and meets the 8 of Rehacer.
  const unsigned pulsados = ctrl ? (shift ? kConCtrlShift : kConCtrl) : (shift ? kConShift : kSolo);
  return c.tecla == k.sym && (c.modificadores & pulsados) != 0;
}

}  // namespace

// The first matching row wins, so a new row that overlaps an earlier one would be hidden by it.
// Shift+L, for one, belongs to no row and gives null.
const Tecla *TeclaDe(const SDL_keysym &k) {
  for (const Tecla &t : Teclas())
    if (Cual(t, k) < t.combinaciones.size()) return &t;
  return nullptr;
}

// In Alinear, plain R gives 1 and a key of another row gives 6, the size; check for that before
// using the result as an index.
size_t Cual(const Tecla &t, const SDL_keysym &k) {
  size_t i = 0;
  while (i < t.combinaciones.size() && !Coincide(t.combinaciones[i], k)) ++i;
  return i;
}

// Each phrase beside its keys, its words wrapped under it within 79 columns.
std::string ListaDeTeclas() {
  constexpr size_t kColumnas = 79;
  size_t ancho = 0;
  for (const Tecla &t : Teclas()) ancho = std::max(ancho, std::strlen(t.nombre));
  // Two spaces before the name and at least two after it. The longest name has 31 characters, so
  // phrases start after 35 columns and have 44 left.
  const size_t sangria = ancho + 4;
  std::string lista;
  for (const Tecla &t : Teclas()) {
    std::string linea =
        "  " + std::string(t.nombre) + std::string(sangria - 2 - std::strlen(t.nombre), ' ');
    std::istringstream palabras(t.que);
    bool primera = true;
    for (std::string p; palabras >> p; primera = false) {
      // The first word stays beside its keys whatever its length. After that, a line of 75
      // characters still takes a word of three, reaching 79, while a word of four wraps.
      if (!primera && linea.size() + 1 + p.size() > kColumnas) {
        lista += linea + "\n";
        linea = std::string(sangria, ' ') + p;
      } else {
        linea += (primera ? "" : " ") + p;
      }
    }
    // The loop stores a line only when the next word overflows it, so the last one is still
    // pending here.
    lista += linea + "\n";
  }
  return lista;
}

}  // namespace disenador
