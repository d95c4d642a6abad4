// The key table is the one list of the designer's keys: each key reaches
// one row, and the manual page and the README list exactly its rows.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "teclas.h"

namespace disenador {
namespace {

// A file that won't open is recorded with EXPECT, since ASSERT cannot be used in a function that
// returns a value; the reading goes on and gives an empty string.
std::string Leido(const std::string &ruta) {
  std::ifstream f(ruta);
  EXPECT_TRUE(f) << ruta;
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lineas(const std::string &texto) {
  std::vector<std::string> lineas;
  std::istringstream in(texto);
  for (std::string l; std::getline(in, l);) lineas.push_back(l);
  return lineas;
}

// A line of roff as it reads: the font macros' words joined as they print
// (.B and .I with spaces, the alternating ones without), \- a hyphen.
std::string Llano(std::string l) {
  // This runs before the macros are looked at, so hyphens inside macro arguments are converted
  // too. Each pass shortens the line, so the loop ends.
  for (size_t i; (i = l.find("\\-")) != std::string::npos;) l.replace(i, 2, "-");
  if (l.rfind(".B ", 0) == 0 || l.rfind(".I ", 0) == 0) return l.substr(3);
  // The size check comes first so that l[3] exists. ".BR Ctrl +S" passes and reads "Ctrl+S".
  if (l.size() > 4 && l[0] == '.' && l[3] == ' ' &&
      std::string("BIR").find(l[1]) != std::string::npos &&
      std::string("BIR").find(l[2]) != std::string::npos) {
    std::istringstream in(l.substr(4));
    std::string junto;
    for (std::string palabra; in >> palabra;) junto += palabra;
    return junto;
  }
  return l;
}

// The manual page's KEYS section: each .TP entry's keys and its text.
std::vector<std::pair<std::string, std::string>> TeclasDelManual(const std::string &man) {
  std::vector<std::pair<std::string, std::string>> entradas;
  bool dentro = false;
  // True only between a .TP and the line after it, which holds the entry's keys.
  bool nombre = false;
  for (const std::string &l : Lineas(man)) {
    if (l.rfind(".SH", 0) == 0) {
      dentro = l == ".SH KEYS";
      continue;
    }
    if (!dentro) continue;
    if (l == ".TP") {
      entradas.emplace_back();
      nombre = true;
    } else if (l.rfind(".PP", 0) == 0) {
      // A .PP ends the list, so the paragraphs after it are not added to the last key's text.
      dentro = false;
    } else if (nombre) {
      entradas.back().first = Llano(l);
      // Text before the first .TP is skipped, as there is no entry yet to take it; later lines are
      // joined with one space.
      nombre = false;
    } else if (!entradas.empty()) {
      std::string &texto = entradas.back().second;
      texto += (texto.empty() ? "" : " ") + Llano(l);
    }
  }
  return entradas;
}

// The README's designer key table: `| keys | what it does |` rows.
std::vector<std::pair<std::string, std::string>> TeclasDelLeame(const std::string &leame) {
  std::vector<std::pair<std::string, std::string>> filas;
  bool dentro = false;
  for (const std::string &l : Lineas(leame)) {
    if (l == "| Key | What it does |") {
      dentro = true;
    } else if (dentro && l.rfind("| ", 0) == 0) {
      const size_t medio = l.find(" | ");
      // The 5 is the separator's three characters and the closing " |". In "| F5 | Test |", 13
      // long, medio is 4: the keys are the 2 characters from 2, the text the 4 from 7.
      filas.emplace_back(l.substr(2, medio - 2), l.substr(medio + 3, l.size() - medio - 5));
    } else if (dentro && l.rfind("|---", 0) != 0) {
      dentro = false;
    }
  }
  return filas;
}

// The table's phrase as the manual page writes it: "save the file" becomes "Save the file."
std::string Frase(std::string que) {
  que[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(que[0])));
  return que + ".";
}

// A combination's modifiers are a mask, so it is split into single states, and insert reports a
// pair already seen. A repeat within one row fails as well.
TEST(Teclas, CadaCombinacionLlevaAUnaSolaFila) {
  std::set<std::pair<int, unsigned>> vistas;
  for (const Tecla &t : Teclas())
    for (const Combinacion &c : t.combinaciones)
      for (unsigned m : {kSolo, kConShift, kConCtrl, kConCtrlShift}) {
        if (c.modificadores & m) {
          EXPECT_TRUE(vistas.insert({c.tecla, m}).second)
              << t.nombre << ": key " << c.tecla << " with modifiers " << m << " is another row's";
        }
      }
}

TEST(Teclas, ElManualYElLeameListanLaTabla) {
  const auto manual = TeclasDelManual(Leido(CLOCK_SOURCE_DIR "/packaging/clock-disenador.1"));
  const auto leame = TeclasDelLeame(Leido(CLOCK_SOURCE_DIR "/README.md"));
  // These stop the test on a mismatch, because the loop indexes all three lists by the same i. The
  // order of the rows must match too.
  ASSERT_EQ(manual.size(), Teclas().size());
  ASSERT_EQ(leame.size(), Teclas().size());
  for (size_t i = 0; i < Teclas().size(); ++i) {
    const Tecla &t = Teclas()[i];
    EXPECT_EQ(leame[i].first, t.nombre);
    EXPECT_EQ(leame[i].second, t.que);
    EXPECT_EQ(manual[i].first, t.nombre);
    // The page may say more after the table's phrase, never something else.
    EXPECT_EQ(manual[i].second.substr(0, Frase(t.que).size()), Frase(t.que)) << t.nombre;
  }
}

TEST(Teclas, LaTeclaPulsadaEligeSuFila) {
  struct Caso {
    SDLKey tecla;
    int mod;
    const Tecla *fila;
  };
  // Rows are compared by address, so TeclaDe must return the table's own row, not a copy.
  auto de = [](Accion a) {
    for (const Tecla &t : Teclas())
      if (t.accion == a) return &t;
    // The cast gives both returns one type, which the lambda's deduced return type requires.
    return static_cast<const Tecla *>(nullptr);
  };
  // Left and right modifiers count alike and Alt does not stop F5, but Ctrl+G and a plain S reach
  // no row.
  const Caso casos[] = {
      {SDLK_s, KMOD_LCTRL, de(Accion::Guardar)},
      {SDLK_s, KMOD_RCTRL | KMOD_LSHIFT, de(Accion::GuardarComo)},
      {SDLK_z, KMOD_LCTRL, de(Accion::Deshacer)},
      {SDLK_z, KMOD_LCTRL | KMOD_RSHIFT, de(Accion::Rehacer)},
      {SDLK_y, KMOD_LCTRL, de(Accion::Rehacer)},
      {SDLK_g, KMOD_NONE, de(Accion::Rejilla)},
      {SDLK_g, KMOD_LCTRL, nullptr},
      {SDLK_s, KMOD_NONE, nullptr},
      {SDLK_TAB, KMOD_LSHIFT, de(Accion::Siguiente)},
      {SDLK_F5, KMOD_LALT, de(Accion::Prueba)},
  };
  for (const Caso &c : casos) {
    // Zeroed, so that only the key and its modifiers differ between cases.
    SDL_keysym k{};
    k.sym = c.tecla;
    k.mod = static_cast<SDLMod>(c.mod);
    EXPECT_EQ(TeclaDe(k), c.fila) << "key " << c.tecla << " with " << c.mod;
  }
}

}  // namespace
}  // namespace disenador
