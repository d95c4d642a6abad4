// The table of widget classes against the toolkit: each class's entry
// builds a widget of that class, and a new widget's statement reads back as
// the values it was written from.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "diseno.h"
#include "ordenes.h"

using namespace disenador;

namespace {

TEST(Clases, CadaClaseConstruyeUnWidgetDeSuClase) {
  for (const DatosClase &d : kClases) {
    const Valores v = NuevosValores(d.clase, 3, 4);
    Control c = Construir(v);
    const std::string escrita = std::visit([](auto &w) { return std::string(w.Valor()); }, c);
    EXPECT_EQ(escrita.rfind(std::string("new ") + d.nombre + "(3,4", 0), 0u) << escrita;
  }
}

TEST(Clases, LaSentenciaDeUnWidgetNuevoSeLeeComoSusValores) {
  Fuente f;
  std::string error;
  ASSERT_TRUE(Cortar(FuenteVacia(), "v.cpp", f, error)) << error;
  for (const DatosClase &d : kClases) {
    const Valores v = NuevosValores(d.clase, 3, 4);
    const Lineas l = LineasNuevas(f, NombreNuevo(f, d.clase), v);
    const std::optional<Llamada> llamada = Partir(l.sentencia);
    ASSERT_TRUE(llamada) << l.sentencia;
    Valores leidos;
    ASSERT_TRUE(LeerValores(*llamada, leidos, error)) << error;
    EXPECT_EQ(leidos.clase, d.clase) << l.sentencia;
    EXPECT_EQ(leidos.numeros, v.numeros) << l.sentencia;
    EXPECT_EQ(leidos.argTexto, v.argTexto) << l.sentencia;
    EXPECT_EQ(leidos.texto, v.texto) << l.sentencia;
  }
}

// Only a text field takes typing: placed in a new window, it alone gets
// its line in Teclado.
TEST(Clases, SoloUnCampoDeTextoTomaLasTeclas) {
  for (const DatosClase &d : kClases) {
    Fuente f;
    std::string error;
    ASSERT_TRUE(Cortar(FuenteVacia(), "v.cpp", f, error)) << error;
    Historia h;
    h.Hacer(f, Colocar(f, NombreNuevo(f, d.clase), NuevosValores(d.clase, 3, 4)));
    const bool tecla = f.Ultimo(Papel::Tecla) != nullptr;
    EXPECT_EQ(tecla, d.clase == Clase::TextoE) << d.nombre << "\n" << f.Unir();
  }
}

// A new widget's handler, per class: it does what test mode does on a
// press, so the window built behaves as F5 showed it.
struct Manejador {
  Clase clase;
  const char *lineas;  // "\n" the file's line end
};

// clang-format off
const Manejador kManejadores[] = {
    {Clase::Boton,    "void FunBoton1() {}\n"},
    {Clase::CBoton,   "void FunCboton1() { Cboton1->SetValue(!Cboton1->GetValue()); }\n"},
    {Clase::Chequeo,  "void FunChequeo1() { Chequeo1->set(!Chequeo1->value()); }\n"},
    {Clase::TextoE,   "void FunTextoE1() {}\n"},
    {Clase::TextoS,   "void FunTextoS1() {}\n"},
    {Clase::SpinBox,  "void FunSpinBox1() {\n"
                      "  if (SpinBox1->get(mouse_x, mouse_y) == 1) SpinBox1->Increm();\n"
                      "  if (SpinBox1->get(mouse_x, mouse_y) == 2) SpinBox1->Decrem();\n"
                      "}\n"},
    {Clase::SpinBoxS, "void FunSpinBoxS1() {\n"
                      "  if (SpinBoxS1->get(mouse_x, mouse_y) == 1) SpinBoxS1->Increm();\n"
                      "  if (SpinBoxS1->get(mouse_x, mouse_y) == 2) SpinBoxS1->Decrem();\n"
                      "}\n"},
    {Clase::SpinBoxD, "void FunSpinBoxD1() {\n"
                      "  if (SpinBoxD1->get(mouse_x, mouse_y) == 1) SpinBoxD1->Increm();\n"
                      "  if (SpinBoxD1->get(mouse_x, mouse_y) == 2) SpinBoxD1->Decrem();\n"
                      "}\n"},
};
// clang-format on
static_assert(std::size(kManejadores) == NUM_CLASES);

std::string ConFin(const std::string &s, const std::string &fin) {
  std::string r;
  for (char c : s) r += c == '\n' ? fin : std::string(1, c);
  return r;
}

Fuente Abierta(const std::string &s) {
  Fuente f;
  std::string error;
  EXPECT_TRUE(Cortar(s, "v.cpp", f, error)) << error;
  return f;
}

// Placed in a new window of each line end, the widget's handler is its
// class's, in the file's line ends; read again it is the widget's own, and
// deleting the widget takes it out with the rest: the file is as before.
TEST(Clases, ElManejadorDeUnWidgetNuevoEsElDeSuClaseYSeVaConEl) {
  for (const std::string fin : {"\n", "\r\n", "\r"}) {
    const std::string vacia = ConFin(FuenteVacia(), fin);
    for (const Manejador &m : kManejadores) {
      const DatosClase &d = Datos(m.clase);
      Fuente f = Abierta(vacia);
      const std::string nombre = NombreNuevo(f, m.clase);
      Historia h;
      h.Hacer(f, Colocar(f, nombre, NuevosValores(m.clase, 3, 4)));
      const Trozo *t = f.Buscar(Papel::Manejador, nombre);
      ASSERT_NE(t, nullptr) << d.nombre;
      EXPECT_EQ(t->texto, ConFin(m.lineas, fin)) << d.nombre;
      Fuente leida = Abierta(f.Unir());
      const Trozo *otra = leida.Buscar(Papel::Manejador, nombre);
      ASSERT_NE(otra, nullptr) << d.nombre << ": the handler read again is no widget's";
      EXPECT_EQ(otra->texto, t->texto) << d.nombre;
      h.Hacer(leida, Borrar(leida, Widgets(leida)[0]));
      EXPECT_EQ(leida.Unir(), vacia) << d.nombre << " deleted left:\n" << leida.Unir();
    }
  }
}

// A handler the user has written in stays, commented out, when the widget
// goes; one only spaced otherwise, as a formatter leaves it, goes with it.
TEST(Clases, UnManejadorQueElUsuarioCambioQuedaAlBorrar) {
  for (const Manejador &m : kManejadores) {
    for (const bool escrito : {true, false}) {
      Fuente f = Abierta(FuenteVacia());
      const std::string nombre = NombreNuevo(f, m.clase);
      Historia h;
      h.Hacer(f, Colocar(f, nombre, NuevosValores(m.clase, 3, 4)));
      const Trozo &t = *f.Buscar(Papel::Manejador, nombre);
      std::string suyo = t.texto;
      suyo.insert(suyo.find('{') + 1, escrito ? "veces++;" : "\n    ");
      h.Hacer(f, Orden{"escribir", {{t.id, t.texto, suyo}}});
      h.Hacer(f, Borrar(f, Widgets(f)[0]));
      const std::string primera = suyo.substr(0, suyo.find('\n') + 1);
      EXPECT_EQ(f.Unir().find("borrado; su manejador era:\n// " + primera) != std::string::npos,
                escrito)
          << Datos(m.clase).nombre << ":\n"
          << f.Unir();
      if (!escrito) {
        EXPECT_EQ(f.Unir(), FuenteVacia()) << Datos(m.clase).nombre;
      }
    }
  }
}

}  // namespace
