// The designer's window sources: what it reads back from a creation routine,
// what it writes, and the lines it refuses, each named by file and line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "diseno.h"

namespace {

// The toolkit's window pattern as a person writes it by hand: spaced
// arguments, a text without the cast, a handler with a body.
const char kAMano[] = R"(#include "objetos.h"

Boton *Bboton1 = nullptr;
SpinBox *SpinBox2 = nullptr;

void Creacion() {
  Bboton1 = new Boton(100, 140, 100, 24, "EXIT");
  SpinBox2 = new SpinBox(20, 20, 50, 24, 0, 100, 1);
}

void FunBoton1() { Fquit = 1; }
void FunSpinBox2() {
  if (SpinBox2->get(mouse_x, mouse_y) == 1) SpinBox2->Increm();
  if (SpinBox2->get(mouse_x, mouse_y) == 2) SpinBox2->Decrem();
}

void Eventos() {
  if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();
  if (SpinBox2->get(mouse_x, mouse_y) != 0) FunSpinBox2();
}

void Redibujado() {
  Bboton1->Dibujar(false);
  SpinBox2->Dibujar();
}
)";

// A creation routine around the given lines, and nothing else.
std::string Fuente(const std::string &lineas) { return "void Creacion() {\n" + lineas + "}\n"; }

struct Ida {
  const char *caso;
  std::string fuente;
  std::vector<std::string> creacion;  // NAME = STATEMENT, as the design holds them
};

void PrintTo(const Ida &c, std::ostream *os) { *os << c.caso; }

std::vector<std::string> Creacion(Diseno &d) {
  std::vector<std::string> lineas;
  for (Pieza &p : d.piezas) lineas.push_back(p.nombre + " = " + SentenciaDe(p.control));
  return lineas;
}

class IdaYVuelta : public ::testing::TestWithParam<Ida> {};

// Read, written, read again and written again: the second writing is the
// first byte for byte, and the widgets are those of the source, in its order.
TEST_P(IdaYVuelta, GuardarLoLeidoNoCambiaNingunByte) {
  const Ida &c = GetParam();
  Diseno d;
  std::string error;
  ASSERT_TRUE(Leer(c.fuente, "ventana.cpp", d, error)) << error;
  EXPECT_EQ(Creacion(d), c.creacion);
  const std::string escrito = Escribir(d);
  Diseno otra;
  ASSERT_TRUE(Leer(escrito, "ventana.cpp", otra, error)) << error << "\n" << escrito;
  EXPECT_EQ(Creacion(otra), c.creacion);
  EXPECT_EQ(Escribir(otra), escrito);
}

INSTANTIATE_TEST_SUITE_P(
    Fuentes, IdaYVuelta,
    ::testing::Values(
        Ida{"AMano",
            kAMano,
            {"Bboton1 = new Boton(100,140,100,24,(char*)\"EXIT\");",
             "SpinBox2 = new SpinBox(20,20,50,24,0,100,1);"}},
        Ida{"Vacia", Fuente(""), {}},
        Ida{"CadaClase",
            Fuente("  Salir = new Boton(360,196,100,24,(char*)\"EXIT\");\n"
                   "  Cboton2 = new CBoton(170,120,100,24,(char*)\"Conmutar\");\n"
                   "  Chequeo3 = new Chequeo(20,124,(char*)\"Marcar\");\n"
                   "  TextoE4 = new TextoE(320,120,(char*)\"---\");\n"
                   "  TextoS5 = new TextoS(20,12,(char*)\"Galeria\");\n"
                   "  SpinBox6 = new SpinBox(-20,60,50,24,0,100,1);\n"
                   "  SpinBoxS7 = new SpinBoxS(170,60,70,24);\n"
                   "  SpinBoxD8 = new SpinBoxD(320,60,70,24);\n"),
            {"Salir = new Boton(360,196,100,24,(char*)\"EXIT\");",
             "Cboton2 = new CBoton(170,120,100,24,(char*)\"Conmutar\");",
             "Chequeo3 = new Chequeo(20,124,(char*)\"Marcar\");",
             "TextoE4 = new TextoE(320,120,(char*)\"---\");",
             "TextoS5 = new TextoS(20,12,(char*)\"Galeria\");",
             "SpinBox6 = new SpinBox(-20,60,50,24,0,100,1);",
             "SpinBoxS7 = new SpinBoxS(170,60,70,24);", "SpinBoxD8 = new SpinBoxD(320,60,70,24);"}},
        // Nineteen characters, the most a text holds; blank lines and
        // spacing inside the routine are read past.
        Ida{"TextoLargoYBlancos",
            Fuente("\n  TextoS1 =   new TextoS( 0 , 0 , (char*) \"1234567890123456789\" ) ;\n\n"),
            {"TextoS1 = new TextoS(0,0,(char*)\"1234567890123456789\");"}}),
    [](const auto &info) { return std::string(info.param.caso); });

// The handlers' bodies survive the writing; a handler is written empty for a
// widget that had none.
TEST(Escribir, GuardaElCuerpoDeCadaManejador) {
  Diseno d;
  std::string error;
  ASSERT_TRUE(Leer(kAMano, "ventana.cpp", d, error)) << error;
  d.piezas.push_back({"TextoS3", NuevoControl(4, 5, 6)});
  const std::string escrito = Escribir(d);
  for (const char *cuerpo :
       {"void FunBoton1() { Fquit = 1; }\n",
        "void FunSpinBox2() {\n  if (SpinBox2->get(mouse_x, mouse_y) == 1) SpinBox2->Increm();\n"
        "  if (SpinBox2->get(mouse_x, mouse_y) == 2) SpinBox2->Decrem();\n}\n",
        "void FunTextoS3() {}\n", "  if (TextoS3->get(mouse_x, mouse_y)) FunTextoS3();\n",
        "  if (SpinBox2->get(mouse_x, mouse_y) != 0) FunSpinBox2();\n",
        "  Bboton1->Dibujar(false);\n"})
    EXPECT_NE(escrito.find(cuerpo), std::string::npos) << "missing:\n"
                                                       << cuerpo << "\nin:\n"
                                                       << escrito;
}

struct Mala {
  const char *caso;
  std::string fuente;
  std::string error;  // the whole message
};

void PrintTo(const Mala &c, std::ostream *os) { *os << c.caso; }

class Malas : public ::testing::TestWithParam<Mala> {};

TEST_P(Malas, DiceLaLineaQueNoLee) {
  const Mala &c = GetParam();
  Diseno d;
  std::string error;
  EXPECT_FALSE(Leer(c.fuente, "ventana.cpp", d, error));
  EXPECT_EQ(error, c.error);
}

const char kNoEntiende[] = "ventana.cpp:2: no se entiende la línea: ";

INSTANTIATE_TEST_SUITE_P(
    Fuentes, Malas,
    ::testing::Values(
        Mala{"SinCreacion", "int main() {}\n",
             "ventana.cpp: no tiene rutina de creación (void Creacion() {)"},
        Mala{"SinFin", "void Creacion() {\n  TextoS1 = new TextoS(0,0,(char*)\"a\");\n",
             "ventana.cpp: la rutina de creación no termina (})"},
        Mala{"TextoDe20", Fuente("  TextoS1 = new TextoS(0,0,(char*)\"12345678901234567890\");\n"),
             "ventana.cpp:2: texto de más de 19 caracteres: TextoS1 = new "
             "TextoS(0,0,(char*)\"12345678901234567890\");"},
        Mala{"ClaseDesconocida", Fuente("  Lista1 = new Lista(0,0,10,10);\n"),
             std::string(kNoEntiende) + "Lista1 = new Lista(0,0,10,10);"},
        Mala{"ArgumentosDeMenos", Fuente("  Bboton1 = new Boton(0,0,100,(char*)\"EXIT\");\n"),
             std::string(kNoEntiende) + "Bboton1 = new Boton(0,0,100,(char*)\"EXIT\");"},
        Mala{"TextoDeMas", Fuente("  SpinBoxS1 = new SpinBoxS(0,0,70,24,(char*)\"x\");\n"),
             std::string(kNoEntiende) + "SpinBoxS1 = new SpinBoxS(0,0,70,24,(char*)\"x\");"},
        // A spin box's size and range are its own: its statement always says 50 by 24, 0 to 100.
        Mala{"NoEsSuValor", Fuente("  SpinBox1 = new SpinBox(0,0,50,24,-5,5,2);\n"),
             std::string(kNoEntiende) + "SpinBox1 = new SpinBox(0,0,50,24,-5,5,2);"},
        Mala{"SinPuntoYComa", Fuente("  TextoS1 = new TextoS(0,0,(char*)\"a\")\n"),
             std::string(kNoEntiende) + "TextoS1 = new TextoS(0,0,(char*)\"a\")"},
        Mala{"Comentario", Fuente("  // the title\n"), std::string(kNoEntiende) + "// the title"},
        Mala{"OtraSentencia", Fuente("  Fquit = 0;\n"), std::string(kNoEntiende) + "Fquit = 0;"},
        Mala{"NumeroEnorme", Fuente("  TextoS1 = new TextoS(99999999999,0,(char*)\"a\");\n"),
             std::string(kNoEntiende) + "TextoS1 = new TextoS(99999999999,0,(char*)\"a\");"},
        Mala{"NombreRepetido",
             "\nvoid Creacion() {\n  TextoS1 = new TextoS(0,0,(char*)\"a\");\n"
             "  TextoS1 = new TextoS(0,30,(char*)\"b\");\n}\n",
             "ventana.cpp:4: nombre repetido: TextoS1"},
        // Bboton1's handler is FunBoton1, as a widget named Boton1's is.
        Mala{"ManejadorRepetido",
             Fuente("  Bboton1 = new Boton(0,0,100,24,(char*)\"a\");\n"
                    "  Boton1 = new TextoS(0,30,(char*)\"b\");\n"),
             "ventana.cpp:3: nombre repetido: FunBoton1"},
        Mala{"NombreDeRutina", Fuente("  main = new TextoS(0,0,(char*)\"a\");\n"),
             "ventana.cpp:2: nombre de una rutina de la ventana: main"}),
    [](const auto &info) { return std::string(info.param.caso); });

}  // namespace
