// Fuzz target for the designer's model: an input is the mutations of a
// window and a run of edits on it, as tests/support/ediciones.h reads them,
// the body test_disenador's property test runs as well. A property that
// does not hold aborts, which libFuzzer reports as a crash, once the window
// read and the edited bytes are on standard error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ediciones.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const std::vector<std::string> &ventanas = Ventanas(CLOCK_VENTANA);
  const Ensayo e = Ensayar(ventanas, data, size);
  if (e.fallo.empty()) return 0;
  std::fprintf(stderr, "ediciones: %s\n--- la ventana leída:\n%s\n--- editada:\n%s\n",
               e.fallo.c_str(), e.original.c_str(), e.editada.c_str());
  std::abort();
}
