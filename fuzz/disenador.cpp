// Fuzz target for the designer's model: an input is the mutations of a
// window and a run of edits on it, as tests/support/ediciones.h reads them,
// the body test_disenador's property test runs as well. A property that
// does not hold aborts, which libFuzzer reports as a crash, once the window
// read and the edited bytes are on standard error. At the end of a run, one
// line tells how many windows the reader took and how many the edits changed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ediciones.h"

namespace {

long entradas = 0, abiertas = 0, cambiadas = 0, ediciones = 0;

void Cuentas() {
  std::fprintf(
      stderr, "fuzz_disenador: %ld entradas, %ld ventanas abiertas, %ld cambiadas, %ld ediciones\n",
      entradas, abiertas, cambiadas, ediciones);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  std::atexit(Cuentas);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::vector<std::string> &ventanas = Ventanas(CLOCK_VENTANA);
  const Ensayo e = Ensayar(ventanas, data, size);
  ++entradas;
  abiertas += e.abierta ? 1 : 0;
  cambiadas += e.abierta && e.editada != e.original ? 1 : 0;
  ediciones += e.ediciones;
  if (e.fallo.empty()) return 0;
  std::fprintf(stderr, "ediciones: %s\n--- la ventana leída:\n%s\n--- editada:\n%s\n",
               e.fallo.c_str(), e.original.c_str(), e.editada.c_str());
  std::abort();
}
