// The edit's shared middle without a window: a command is done only when
// it changes something and leaves a statement the reader takes, and Ctrl+Z
// goes back through the commands and then through the layer below.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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

namespace {

// Three push buttons, 100 by 24, in the new window of 480 by 240.
void TresBotones() {
  ed = Editor{};
  std::string error;
  ASSERT_TRUE(AbrirDiseno(Nuevo(), error)) << error;
  for (const auto &[x, y] : {std::pair{5, 6}, std::pair{200, 6}, std::pair{5, 100}})
    Aplicar(Colocar(ed.fuente, NombreNuevo(ed.fuente, Clase::Boton),
                    NuevosValores(Clase::Boton, x, y)));
  ASSERT_EQ(ed.widgets.size(), 3u);
}

std::vector<int> Corners(int numero) {
  std::vector<int> v;
  for (const Widget &w : ed.widgets) v.push_back(w.valores.numeros[numero]);
  return v;
}

TEST(Seleccion, UnoVariosTodosONinguno) {
  TresBotones();
  Seleccionar(1);
  EXPECT_EQ(ed.seleccion, std::vector<int>{1});
  EXPECT_EQ(Seleccionado(), &ed.widgets[1]);
  // Shift+click takes one in, in list order, and out again.
  Alternar(0);
  EXPECT_EQ(ed.seleccion, (std::vector<int>{0, 1}));
  EXPECT_EQ(Seleccionado(), nullptr) << "two selected are not the one selected";
  Alternar(1);
  EXPECT_EQ(Seleccionado(), &ed.widgets[0]);
  SeleccionarTodos();
  EXPECT_EQ(ed.seleccion, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(SoltarSeleccion());
  EXPECT_TRUE(ed.seleccion.empty());
  EXPECT_FALSE(SoltarSeleccion()) << "Escape with nothing selected goes on to its other duties";
  // The band takes the widgets wholly inside it: not the one it cuts.
  SeleccionarEn(Area{0, 0, 250, 130});
  EXPECT_EQ(ed.seleccion, (std::vector<int>{0, 2}));
  SeleccionarEn(Area{0, 0, 105, 130});
  EXPECT_EQ(ed.seleccion, (std::vector<int>{0, 2}));
  // With Shift the band adds to the selection.
  Seleccionar(1);
  SeleccionarEn(Area{0, 90, 105, 130}, true);
  EXPECT_EQ(ed.seleccion, (std::vector<int>{1, 2}));
  SeleccionarEn(Area{0, 0, 104, 130});
  EXPECT_EQ(ed.seleccion, (std::vector<int>{}));
  Seleccionar(-1);
  EXPECT_TRUE(ed.seleccion.empty());
}

// A command keeps the selection on its widgets, wherever they are in the list.
TEST(Seleccion, SigueASusWidgets) {
  TresBotones();
  const int dos = ed.widgets[1].id, tres = ed.widgets[2].id;
  Elegir({1, 2});
  Aplicar(Borrar(ed.fuente, ed.widgets[0]));
  ASSERT_EQ(ed.widgets.size(), 2u);
  EXPECT_EQ(ed.seleccion, (std::vector<int>{0, 1}));
  EXPECT_EQ(ed.widgets[0].id, dos);
  EXPECT_EQ(ed.widgets[1].id, tres);
}

// The selection moves as one: as far as its first widget to meet the
// window's edge lets it, in one step of the history.
TEST(Seleccion, SeMueveJunta) {
  TresBotones();
  Elegir({0, 1});
  const size_t pasos = ed.historia.Hechas().size();
  MoverSeleccion(300, -50);
  EXPECT_EQ(Corners(0), (std::vector<int>{185, 380, 5}));
  EXPECT_EQ(Corners(1), (std::vector<int>{0, 0, 100}));
  MoverSeleccion(0, 10);
  EXPECT_EQ(Corners(1), (std::vector<int>{10, 10, 100}));
  ASSERT_EQ(ed.historia.Hechas().size(), pasos + 2);
  EXPECT_EQ(ed.historia.Hechas().back().nombre, "mover 2 widgets");
  // Against the edge, nothing moves and nothing is a step.
  MoverSeleccion(1, 0);
  EXPECT_EQ(ed.historia.Hechas().size(), pasos + 2);
  Deshacer();
  Deshacer();
  EXPECT_EQ(Corners(0), (std::vector<int>{5, 200, 5}));
  EXPECT_EQ(Corners(1), (std::vector<int>{6, 6, 100}));
  // One widget outside the window comes back in at once, as it always did.
  Seleccionar(2);
  Aplicar(Mover(ed.widgets[2], 900, 100));
  MoverSeleccion(-1, 0);
  EXPECT_EQ(Corners(0)[2], 380);
}

// A locked widget is in the selection, never moved; the status line says so.
TEST(Seleccion, UnBloqueadoSeQueda) {
  const std::string ruta = (std::filesystem::temp_directory_path() /
                            ("editor-" + std::to_string(getpid()) + "-bloqueo.cpp"))
                               .string();
  std::string fuente = FuenteVacia();
  const std::string fin = "void Creacion() {\n";
  ASSERT_NE(fuente.find(fin), std::string::npos);
  fuente.insert(fuente.find(fin) + fin.size(),
                "  Bboton1 = new Boton(10, 10, 100, 24, \"Uno\");\n#ifdef GRANDE\n"
                "  Bboton2 = new Boton(10, 50, 100, 24, \"Dos\");\n#endif\n");
  fuente.insert(fuente.find("void Creacion"),
                "Boton *Bboton1 = nullptr;\nBoton *Bboton2 = nullptr;\n");
  {
    std::ofstream f(ruta, std::ios::binary);
    f << fuente;
  }
  ed = Editor{};
  std::string error;
  ASSERT_TRUE(AbrirDiseno(ruta, error)) << error;
  std::filesystem::remove(ruta);
  ASSERT_EQ(ed.widgets.size(), 2u);
  ASSERT_TRUE(Bloqueado(ed.widgets[1]));
  SeleccionarTodos();
  MoverSeleccion(5, 0);
  EXPECT_EQ(Corners(0), (std::vector<int>{15, 10}));
  EXPECT_EQ(ed.aviso, "bloqueados, quedan como están: Bboton2");
  Seleccionar(1);
  MoverSeleccion(5, 0);
  EXPECT_EQ(Corners(0), (std::vector<int>{15, 10}));
  EXPECT_EQ(ed.aviso.rfind("no se aplica: sentencia bloqueada, ", 0), 0u) << ed.aviso;
}

// How far an arrow moves an edge: pixels with the grid off, to the grid's
// lines with it on, either side of the window's corner.
TEST(Seleccion, LasFlechasYLaRejilla) {
  struct Caso {
    int v, sentido, lineas;
    bool rejilla;
    int paso;
  };
  const Caso casos[] = {
      {13, 1, 1, false, 1},  {13, -1, 10, false, -10}, {13, 1, 1, true, 3},
      {16, 1, 1, true, 8},   {16, -1, 1, true, -8},    {13, -1, 1, true, -5},
      {13, 1, 10, true, 75}, {13, -1, 10, true, -77},  {-3, 1, 1, true, 3},
      {-3, -1, 1, true, -5}, {0, -1, 1, true, -8},     {-8, -1, 1, true, -8},
  };
  for (const Caso &c : casos)
    EXPECT_EQ(Avance(c.v, c.sentido, c.lineas, c.rejilla), c.paso)
        << c.v << " by " << c.sentido << " x" << c.lineas << (c.rejilla ? " on the grid" : "");
}

}  // namespace
