// F5's real run, the part of it that is rules on text: the compiler's
// command line, the first error it reports and the widget that error
// lies in. The processes themselves are the window's (ejecutar.cpp).
// No SDL here.
#ifndef EJECUCION_H
#define EJECUCION_H

#include <string>
#include <vector>

#include "diseno.h"
#include "fuente.h"

namespace disenador {

// How a window is built against the toolkit: the compiler's name, looked
// up in PATH, the flags before the source and the libraries after it.
struct Herramientas {
  std::string compilador;
  std::vector<std::string> banderas, bibliotecas;
};

// The words of a flags line as pkg-config prints them, split at spacing.
std::vector<std::string> Palabras(const std::string &linea);

// The compiler's argv for `fuente` built into `programa`: no optimising
// and no debug information, which makes a window of the designer's size
// build fastest, and diagnostics without colours, for the status line.
std::vector<std::string> OrdenCompilar(const Herramientas &h, const std::string &fuente,
                                       const std::string &programa);

// The first error of the compiler's output, as the status line shows it.
// `linea` is the line of `fuente` it names, or 0 when it names none (the
// linker's); `texto` is the message after the position.
struct ErrorCompilador {
  int linea = 0;
  std::string texto;
};
// The first line that reports an error ("error:", "fatal error:", or the
// linker's "undefined reference"); false when there is none.
bool PrimerError(const std::string &salida, const std::string &fuente, ErrorCompilador &e);

// The widget whose own pieces (pointer, statement, handler, its lines in
// the event and redraw routines, entries, typing) hold line `linea` of the
// joined source; its index in `widgets`, or -1.
int WidgetDeLinea(const Fuente &f, const std::vector<Widget> &widgets, int linea);

}  // namespace disenador

#endif
