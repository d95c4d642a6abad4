// The table of widget classes against the toolkit: each class's entry
// builds a widget of that class, and a new widget's statement reads back as
// the values it was written from.
#include <gtest/gtest.h>

#include <string>
#include <variant>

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

}  // namespace
