#include "teclas.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace disenador {

const std::vector<Tecla> &Teclas() {
  static const std::vector<Tecla> teclas = {
      {Accion::Siguiente,
       {{SDLK_TAB, kCualquiera}},
       "Tab / Shift+Tab",
       "selects the next / previous widget in creation order (the first when none is selected)"},
      {Accion::Mover,
       {{SDLK_LEFT, kCualquiera},
        {SDLK_RIGHT, kCualquiera},
        {SDLK_UP, kCualquiera},
        {SDLK_DOWN, kCualquiera}},
       "arrows / Shift+arrows",
       "move the selected widget by 1 / 10 pixels, inside the window"},
      {Accion::Borrar, {{SDLK_DELETE, kCualquiera}}, "Delete", "deletes the selected widget"},
      {Accion::Duplicar,
       {{SDLK_d, kCtrl}},
       "Ctrl+D",
       "duplicates it, with a fresh name and a list spin box's entries"},
      {Accion::Copiar, {{SDLK_c, kCtrl}}, "Ctrl+C", "copies it, entries too"},
      {Accion::Pegar, {{SDLK_v, kCtrl}}, "Ctrl+V", "pastes the copy, with a fresh name"},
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
       "closes a field, lets a chosen class go, or leaves (twice with unsaved changes)"},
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
  };
  return teclas;
}

const Tecla *TeclaDe(const SDL_keysym &k) {
  const bool ctrl = (k.mod & KMOD_CTRL) != 0, shift = (k.mod & KMOD_SHIFT) != 0;
  const unsigned pulsados = ctrl ? (shift ? kConCtrlShift : kConCtrl) : (shift ? kConShift : kSolo);
  for (const Tecla &t : Teclas())
    if (std::any_of(t.combinaciones.begin(), t.combinaciones.end(), [&](const Combinacion &c) {
          return c.tecla == k.sym && (c.modificadores & pulsados) != 0;
        }))
      return &t;
  return nullptr;
}

// Each phrase beside its keys, its words wrapped under it within 79 columns.
std::string ListaDeTeclas() {
  constexpr size_t kColumnas = 79;
  size_t ancho = 0;
  for (const Tecla &t : Teclas()) ancho = std::max(ancho, std::strlen(t.nombre));
  const size_t sangria = ancho + 4;
  std::string lista;
  for (const Tecla &t : Teclas()) {
    std::string linea =
        "  " + std::string(t.nombre) + std::string(sangria - 2 - std::strlen(t.nombre), ' ');
    std::istringstream palabras(t.que);
    bool primera = true;
    for (std::string p; palabras >> p; primera = false) {
      if (!primera && linea.size() + 1 + p.size() > kColumnas) {
        lista += linea + "\n";
        linea = std::string(sangria, ' ') + p;
      } else {
        linea += (primera ? "" : " ") + p;
      }
    }
    lista += linea + "\n";
  }
  return lista;
}

}  // namespace disenador
