// The edit's shared middle without a window: a command is done only when
// it changes something and leaves a statement the reader takes, and Ctrl+Z
// goes back through the commands and then through the layer below.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "editor.h"

using namespace disenador;

namespace {

// A FILE that is not there: the designer opens a new window for it.
std::string Nuevo() {
  return (std::filesystem::temp_directory_path() /
          ("editor-" + std::to_string(getpid()) + "-no-existe.cpp"))
      .string();
}

TEST(Editor, AplicarDeshacerYCapas) {
  ed = Editor{};
  std::string error;
  ASSERT_TRUE(AbrirDiseno(Nuevo(), error)) << error;
  const std::string vacia = ed.fuente.Unir();
  EXPECT_FALSE(ed.cambios);

  Aplicar(
      Colocar(ed.fuente, NombreNuevo(ed.fuente, Clase::Boton), NuevosValores(Clase::Boton, 5, 6)));
  ASSERT_EQ(ed.widgets.size(), 1u);
  EXPECT_TRUE(ed.cambios);
  const std::string conBoton = ed.fuente.Unir();

  // A move to where it is changes nothing: no step of the history.
  Aplicar(Mover(ed.widgets[0], 5, 6));
  EXPECT_EQ(ed.historia.Hechas().size(), 1u);

  // A statement the reader would refuse is never written.
  Orden rota{"romper",
             {{ed.widgets[0].id, ed.fuente.De(ed.widgets[0].id).texto, "  Bboton1 = 3;\n"}}};
  Aplicar(rota);
  EXPECT_EQ(ed.fuente.Unir(), conBoton);
  EXPECT_EQ(ed.aviso.rfind("no se aplica: la sentencia no se leería", 0), 0u) << ed.aviso;

  // A new source is one step more: Ctrl+Z takes it back, then the button.
  Fuente otra;
  ASSERT_TRUE(Cortar(vacia, ed.archivo, otra, error)) << error;
  Cambiar(otra, "leer otra vez");
  EXPECT_TRUE(ed.widgets.empty());
  Deshacer();
  EXPECT_EQ(ed.fuente.Unir(), conBoton);
  Deshacer();
  EXPECT_EQ(ed.fuente.Unir(), vacia);
  EXPECT_FALSE(ed.cambios);
  Deshacer();
  EXPECT_EQ(ed.aviso, "nada que deshacer");
  Rehacer();
  EXPECT_EQ(ed.fuente.Unir(), conBoton);
}

}  // namespace
