// The designer's model under random edits (tests/support/ediciones.h): a
// fixed run of random inputs, the fuzz target's seeds and the inputs it once
// failed on; and, on a ctest of its own since compiling is slow, a compile
// of a sample of edited windows against the toolkit's headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "abierta.h"
#include "diseno.h"
#include "ediciones.h"
#include "fuente.h"
#include "ordenes.h"

using namespace disenador;

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> &LasVentanas() {
  return Ventanas(CLOCK_TEST_DATA "/disenador/ventana.cpp");
}

std::vector<uint8_t> AlAzar(std::mt19937 &azar) {
  std::vector<uint8_t> datos(16 + azar() % 400);
  for (uint8_t &d : datos) d = static_cast<uint8_t>(azar());
  return datos;
}

std::string Leido(const fs::path &ruta) {
  std::ifstream in(ruta, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Escribir(const fs::path &ruta, const std::string &bytes) {
  std::ofstream(ruta, std::ios::binary) << bytes;
}

// An input that fails is kept where the fuzz target can replay it.
std::string Guardada(const std::vector<uint8_t> &datos, int caso) {
  const fs::path ruta = fs::path(CLOCK_TEST_OUT) / ("ediciones-" + std::to_string(caso));
  Escribir(ruta, std::string(datos.begin(), datos.end()));
  return ruta.string();
}

// A fixed run of random inputs: each decoded into mutations and edits.
// Most windows open and take edits, or the run would test little.
TEST(EdicionesAlAzar, AlAzarCadaEdicionSeLeeYSeDeshace) {
  constexpr int kCasos = 100;
  std::mt19937 azar(24);
  int abiertas = 0, ediciones = 0;
  for (int caso = 0; caso < kCasos; ++caso) {
    const std::vector<uint8_t> datos = AlAzar(azar);
    const Ensayo e = Ensayar(LasVentanas(), datos.data(), datos.size());
    abiertas += e.abierta ? 1 : 0;
    ediciones += e.ediciones;
    EXPECT_EQ(e.fallo, "") << "input " << Guardada(datos, caso) << "\n--- window read:\n"
                           << e.original << "\n--- edited:\n"
                           << e.editada;
  }
  EXPECT_GT(abiertas, kCasos / 2);
  EXPECT_GT(ediciones, kCasos * 10);
}

// The fuzz target's seeds and every input it once failed on.
TEST(EdicionesAlAzar, LasSemillasYLasRegresiones) {
  int vistas = 0;
  for (const char *carpeta : {"corpus/fuzz_disenador", "regressions/fuzz_disenador"}) {
    const fs::path ruta = fs::path(CLOCK_FUZZ_DIR) / carpeta;
    if (!fs::exists(ruta)) continue;
    for (const fs::directory_entry &d : fs::directory_iterator(ruta)) {
      const std::string bytes = Leido(d.path());
      const Ensayo e =
          Ensayar(LasVentanas(), reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
      EXPECT_EQ(e.fallo, "") << d.path() << "\n--- window read:\n"
                             << e.original << "\n--- edited:\n"
                             << e.editada;
      ++vistas;
    }
  }
  EXPECT_GT(vistas, 0) << "no seeds in " << CLOCK_FUZZ_DIR "/corpus/fuzz_disenador";
}

// Whether the compiler reads the source against the toolkit's headers; its
// messages in `error`. The file stays in `ruta`.
bool Compila(const fs::path &ruta, const std::string &fuente, std::string &error) {
  Escribir(ruta, fuente);
  const fs::path mensajes = ruta.string() + ".txt";
  const std::string orden = std::string(CLOCK_COMPILAR) + " -x c++ '" + ruta.string() + "' 2> '" +
                            mensajes.string() + "'";
  const int estado = std::system(orden.c_str());
  error = Leido(mensajes);
  return estado == 0;
}

// A sample of 20 windows that opened and were edited, from a fixed seed:
// each one whose window compiled compiles edited. Most of the sample's
// windows compile, or it would test little.
TEST(EdicionesAlAzar, DISABLED_LoEditadoCompilaSiLaVentanaCompilaba) {
  const fs::path carpeta = fs::path(CLOCK_TEST_OUT) / "compiladas";
  fs::create_directories(carpeta);
  std::map<std::string, bool> compilaba;  // by the window's bytes: the sample shares windows
  std::mt19937 azar(2027);
  int muestra = 0, compilables = 0;
  for (int caso = 0; muestra < 20 && caso < 2000; ++caso) {
    const std::vector<uint8_t> datos = AlAzar(azar);
    const Ensayo e = Ensayar(LasVentanas(), datos.data(), datos.size());
    if (!e.abierta || e.ediciones == 0 || !e.fallo.empty()) continue;
    ++muestra;
    const std::string nombre = "caso" + std::to_string(caso);
    auto [antes, nueva] = compilaba.try_emplace(e.original, false);
    std::string error;
    if (nueva) antes->second = Compila(carpeta / (nombre + "-leida.cpp"), e.original, error);
    if (!antes->second) continue;
    ++compilables;
    const fs::path editada = carpeta / (nombre + "-editada.cpp");
    EXPECT_TRUE(Compila(editada, e.editada, error))
        << editada << " does not compile, its window did (input " << Guardada(datos, caso) << "):\n"
        << error;
  }
  EXPECT_EQ(muestra, 20);
  EXPECT_GE(compilables, 10);
}

}  // namespace

// A window with lone CR line ends, as old Mac editors write them: the
// designer's new lines take them, and reads its own lines by them too.
std::string Cr(std::string s) {
  std::replace(s.begin(), s.end(), '\n', '\r');
  return s;
}

// A list's entries, written on lines of their own, are each an entry.
TEST(FinesCr, CadaEntradaEsUnaLinea) {
  Fuente f = Abierta(Cr(FuenteVacia()));
  Historia h;
  h.Hacer(f, Colocar(f, "SpinBoxS1", NuevosValores(Clase::SpinBoxS, 10, 10)));
  h.Hacer(f, PonerEntradas(f, Widgets(f)[0], {"uno", "dos", "tres"}));
  EXPECT_EQ(Widgets(f)[0].entradas, (std::vector<std::string>{"uno", "dos", "tres"}));
}

// A deleted widget's handler is commented out line by line, not its first
// only: one the user made their own, a line added to the one the designer
// writes for a new spin box.
TEST(FinesCr, ElManejadorBorradoQuedaComentadoEntero) {
  std::string fuente = Leido(CLOCK_TEST_DATA "/disenador/ventana.cpp");
  const std::string decrem = "SpinBox2->Decrem();\n";
  fuente.insert(fuente.find(decrem) + decrem.size(), "  ++pasos;\n");
  Fuente f = Abierta(Cr(fuente));
  Historia h;
  for (const Widget &w : Widgets(f))
    if (w.Nombre() == "SpinBox2") h.Hacer(f, Borrar(f, w));
  EXPECT_NE(f.Unir().find(Cr("// SpinBox2 (SpinBox) borrado; su manejador era:\n"
                             "// void FunSpinBox2() {\n"
                             "//   if (SpinBox2->get(mouse_x, mouse_y) == 1) SpinBox2->Increm();\n"
                             "//   if (SpinBox2->get(mouse_x, mouse_y) == 2) SpinBox2->Decrem();\n"
                             "//   ++pasos;\n"
                             "// }\n")),
            std::string::npos)
      << f.Unir();
}

// A locked list spin box's entries are the user's, as its statement is:
// setting them writes nothing, not even new Append lines after it.
TEST(Bloqueadas, SusEntradasNoSeEscriben) {
  std::string s = FuenteVacia();
  s.insert(s.find("void Creacion() {\n") + 18,
           "#ifdef PRUEBA\n  SpinBoxS1 = new SpinBoxS(10,10,70,24);\n#endif\n");
  Fuente f = Abierta(s);
  const std::vector<Widget> ws = Widgets(f);
  ASSERT_EQ(ws.size(), 1u);
  ASSERT_NE(f.Bloqueado(ws[0].id), nullptr);
  Historia h;
  h.Hacer(f, PonerEntradas(f, ws[0], {"uno"}));
  EXPECT_EQ(f.Unir(), s);
}
