// F5's real run as rules on text: the compiler's argv, its first error, and
// the widget whose lines that error names.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ejecucion.h"
#include "fuente.h"

namespace disenador {
namespace {

// Pins down the text rules around compiling a window, on literal strings, with no compiler run.
// Palabras splits flag text into words and OrdenCompilar arranges them into an argv. PrimerError
// then picks one error out of a compiler's output, and WidgetDeLinea turns a line number of the
// source into an index in the list Widgets returns. The line number links the last two: 0 means
// the error names no line of the source, and WidgetDeLinea must answer -1 for it.
TEST(Ejecucion, ElCompiladorTomaLasBanderasLaFuenteYLuegoLasBibliotecas) {
  // Double spaces, a tab and the final newline all separate words, so none of them may leave an
  // empty word behind.
  const Herramientas h = {"c++", Palabras("-m32  -I/usr/include/objetos\t-D_REENTRANT\n"),
                          Palabras(" -L/usr/lib/i386-linux-gnu -lobjetos -lSDL\n")};
  EXPECT_EQ(h.banderas,
            (std::vector<std::string>{"-m32", "-I/usr/include/objetos", "-D_REENTRANT"}));
  // Order matters here. A linker may resolve from left to right, so the -l words follow the source
  // that needs them. The last -O given wins, so -O0 overrides one among the flags. Colour is off
  // because escape sequences would end up in the text PrimerError reads.
  EXPECT_EQ(OrdenCompilar(h, "/tmp/d/ventana.cpp", "/tmp/d/ventana"),
            (std::vector<std::string>{"c++", "-m32", "-I/usr/include/objetos", "-D_REENTRANT",
                                      "-O0", "-g0", "-fdiagnostics-color=never",
                                      "/tmp/d/ventana.cpp", "-o", "/tmp/d/ventana",
                                      "-L/usr/lib/i386-linux-gnu", "-lobjetos", "-lSDL"}));
  // Blank text gives no words at all; a single empty word would reach the compiler as an empty
  // argument.
  EXPECT_TRUE(Palabras(" \n").empty());
}

// One compiler output and what must be read from it. When hay is false, linea and texto are not
// compared.
struct Salida {
  const char *que, *salida;
  bool hay;
  // Counted from 1, or 0 when the error is the linker's or lies in another file.
  int linea;
  const char *texto;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Salida.
void PrintTo(const Salida &s, std::ostream *os) { *os << s.que; }

class PrimerErrorDe : public testing::TestWithParam<Salida> {};

TEST_P(PrimerErrorDe, EsLaPrimeraLineaDeError) {
  ErrorCompilador e;
  // An ASSERT, because the checks below read e, which means something only if an error was found.
  ASSERT_EQ(PrimerError(GetParam().salida, "/tmp/d/ventana.cpp", e), GetParam().hay);
  if (!GetParam().hay) return;
  EXPECT_EQ(e.linea, GetParam().linea);
  // For a line of the source, the text starts at "error:" or "fatal error:", without path and
  // position; otherwise the whole line is kept, path included.
  EXPECT_EQ(e.texto, GetParam().texto);
}

INSTANTIATE_TEST_SUITE_P(
    Compiladores, PrimerErrorDe,
    testing::Values(
        Salida{"gcc, after the function it is in and before its caret",
               "/tmp/d/ventana.cpp: In function 'void FunTextoS1()':\n"
               "/tmp/d/ventana.cpp:32:29: error: expected primary-expression before '}' token\n"
               "   32 | void FunTextoS1() { int x = }\n      |                             ^\n"
               "/tmp/d/ventana.cpp:40:1: error: second\n",
               true, 32, "error: expected primary-expression before '}' token"},
        Salida{"a warning first is not the error",
               "/tmp/d/ventana.cpp:3:7: warning: unused variable 'y'\n"
               "/tmp/d/ventana.cpp:9:2: error: 'z' was not declared in this scope\n",
               true, 9, "error: 'z' was not declared in this scope"},
        Salida{"a missing header",
               "/tmp/d/ventana.cpp:4:10: fatal error: bucle.h: No such file or directory\n", true,
               4, "fatal error: bucle.h: No such file or directory"},
        Salida{"no column, CRLF output", "/tmp/d/ventana.cpp:12: error: expected ';'\r\n", true, 12,
               "error: expected ';'"},
        Salida{"the linker's names no line",
               "/usr/bin/ld: /tmp/ccemC5pH.o: in function `main':\n"
               "ventana.cpp:(.text+0x5): undefined reference to `f()'\n"
               "collect2: error: ld returned 1 exit status\n",
               true, 0, "ventana.cpp:(.text+0x5): undefined reference to `f()'"},
        Salida{"a header's error names no line of the source",
               "/usr/include/objetos/objetos.h:7:3: error: 'Uint8' does not name a type\n", true, 0,
               "/usr/include/objetos/objetos.h:7:3: error: 'Uint8' does not name a type"},
        Salida{"another file whose name starts as the source's",
               "/tmp/d/ventana.cpp.h:5:1: error: x\n", true, 0,
               "/tmp/d/ventana.cpp.h:5:1: error: x"},
        Salida{"warnings only", "/tmp/d/ventana.cpp:3:7: warning: unused variable 'y'\n", false, 0,
               ""},
        Salida{"nothing", "", false, 0, ""}),
    [](const testing::TestParamInfo<Salida> &i) { return "caso" + std::to_string(i.index); });

// A window of two widgets and a routine of the user's, in which each line
// is the widget it names or none: two pointers share a line, which is the
// first one's, a comment after a statement is on its line, and the
// statement split over two lines is both.
const char *const kVentana =
    "#include \"objetos.h\"\n"                                                // 1
    "Boton *Bboton1 = nullptr; SpinBoxS *SpinBoxS2 = nullptr;\n"              // 2
    "int mio = 0;\n"                                                          // 3
    "void Creacion() {\n"                                                     // 4
    "  Bboton1 = new Boton(360, 196, 100, 24, (char*)\"EXIT\");  // salir\n"  // 5
    "  SpinBoxS2 = new SpinBoxS(20, 20,\n"                                    // 6
    "                           70, 24);\n"                                   // 7
    "  SpinBoxS2->Append((char*)\"uno\");\n"                                  // 8
    "}\n"                                                                     // 9
    "void FunBoton1() { Fquit = 1 }\n"                                        // 10
    "void FunSpinBoxS2() {}\n"                                                // 11
    "void Eventos() {\n"                                                      // 12
    "  if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();\n"                    // 13
    "  if (SpinBoxS2->get(mouse_x, mouse_y)) FunSpinBoxS2();\n"               // 14
    "}\n"                                                                     // 15
    "void Redibujado() {\n"                                                   // 16
    "  Bboton1->Dibujar(false);\n"                                            // 17
    "  SpinBoxS2->Dibujar();\n"                                               // 18
    "}\n"                                                                     // 19
    "int main() { mio = 1; }\n";                                              // 20

// The parameter is the line end that replaces each newline of kVentana.
class LineaDeWidget : public testing::TestWithParam<const char *> {};

TEST_P(LineaDeWidget, CadaLineaEsDeSuWidget) {
  // The same source with other line ends: CRLF, and a lone CR.
  std::string bytes;
  for (const char *c = kVentana; *c != '\0'; ++c)
    bytes += *c == '\n' ? GetParam() : std::string(1, *c);
  Fuente f;
  std::string error;
  ASSERT_TRUE(Cortar(bytes, "ventana.cpp", f, error)) << error;
  const std::vector<Widget> ws = Widgets(f);
  // Index 0 is Bboton1 and 1 is SpinBoxS2; the expected values below rely on that order.
  ASSERT_EQ(ws.size(), 2u);
  const int esperado[] = {-1, -1, 0, -1, -1, 0,  1, 1, 1,  -1, 0,
                          1,  -1, 0, 1,  -1, -1, 0, 1, -1, -1, -1};
  // Runs past both ends of the 20 lines: 0 is before the first and 21 after the last. The bound
  // has to match the 22 entries of the array.
  for (int linea = 0; linea <= 21; ++linea)
    EXPECT_EQ(WidgetDeLinea(f, ws, linea), esperado[linea]) << "line " << linea;
}

INSTANTIATE_TEST_SUITE_P(FinesDeLinea, LineaDeWidget, testing::Values("\n", "\r\n", "\r"),
                         [](const testing::TestParamInfo<const char *> &i) {
                           // Names go by position, so they must keep the order of the values
                           // above; the line ends themselves cannot appear in a test name.
                           return std::string(i.index == 0 ? "LF" : i.index == 1 ? "CRLF" : "CR");
                         });

}  // namespace
}  // namespace disenador
