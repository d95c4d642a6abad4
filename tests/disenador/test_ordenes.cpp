// The designer's edits on a source: each changes only the lines it is
// about, new lines take the file's line end, a deleted widget's own code
// stays commented out, and every edit is undone and redone byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "abierta.h"
#include "diseno.h"
#include "fuente.h"
#include "ordenes.h"
#include "texto.h"

using namespace disenador;

namespace {

const char kVentana[] = R"src(#include "objetos.h"

Boton *Bboton1 = nullptr;
SpinBox *SpinBox2 = nullptr;
TextoS *TextoS3 = nullptr;

void Creacion() {
  // the exit first
  Bboton1 = new Boton( 20, 20 ,100,24, "EXIT" );  // salir
  SpinBox2 = new SpinBox(200, 70, 50, 24,
                         0, 10, 1);
  TextoS3 = new TextoS(10,200,(char*)"Hola");
  Preparar();
}

void FunBoton1() { Fquit = 1; }
void FunSpinBox2() {
  SpinBox2->Increm();
}
void FunTextoS3() {}

void Eventos() {
  if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();
  if (SpinBox2->get(mouse_x, mouse_y) != 0) FunSpinBox2();
  if (TextoS3->get(mouse_x, mouse_y)) FunTextoS3();
}

void Redibujado() {
  Bboton1->Dibujar(false);
  SpinBox2->Dibujar();
  TextoS3->Dibujar();
}
)src";

// A button whose lines in Eventos and Redibujado hold code of the user's,
// and a check box whose lines are the designer's own, in other spacing.
const char kSusLineas[] = R"src(#include "objetos.h"

int pulsaciones = 0;
Boton *Bboton2 = NULL;
Chequeo *Chequeo3 = 0;

void Creacion() {
  Bboton2 = new Boton(20, 20, 100, 24, "Pulsa");
  Chequeo3 = new Chequeo(20, 60, "Ver");
}

void FunBoton2() {}
void FunChequeo3() {}

void Eventos() {
  if (Bboton2->get(mouse_x, mouse_y)) { FunBoton2(); pulsaciones++; }
  if (Chequeo3->get( mouse_x,mouse_y ))  FunChequeo3();
}

void Redibujado() {
    Bboton2->Dibujar(pulsaciones % 2 == 1);
  Chequeo3->Dibujar( ) ;
}
)src";

// Texts written in UTF-8: a label's, a list spin box's entry, and a button's
// in Latin-1 already; a comment in UTF-8 beside one of them.
const char kUtf8[] = R"src(#include "objetos.h"

TextoS *TextoS1 = nullptr;
SpinBoxS *SpinBoxS2 = nullptr;
Boton *Bboton3 = nullptr;

void Creacion() {
  TextoS1 = new TextoS(10, 10, (char *) "Año \"nuevo\"");  // año
  SpinBoxS2 = new SpinBoxS(10, 40, 70, 24);
  SpinBoxS2->Append("Lunes");
  SpinBoxS2->Append( "Sábado" );
  // el día
  Bboton3 = new Boton(10, 80, 100, 24, "S\355");
}

void FunTextoS1() {}
void FunSpinBoxS2() {}
void FunBoton3() {}

void Eventos() {
  if (TextoS1->get(mouse_x, mouse_y)) FunTextoS1();
  if (SpinBoxS2->get(mouse_x, mouse_y) != 0) FunSpinBoxS2();
  if (Bboton3->get(mouse_x, mouse_y)) FunBoton3();
}

void Redibujado() {
  TextoS1->Dibujar();
  SpinBoxS2->Dibujar();
  Bboton3->Dibujar(false);
}
)src";

std::string Crlf(const std::string &s) {
  std::string r;
  for (char c : s) r += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return r;
}

// What an edit did to the lines: those only in the input, those only in the
// output, in order. A longest common subsequence: the sources are small.
struct Cambio {
  std::vector<std::string> quitadas, puestas;
};
Cambio Diferencia(const std::string &a, const std::string &b) {
  const std::vector<std::string> x = LineasDe(a), y = LineasDe(b);
  std::vector<std::vector<int>> t(x.size() + 1, std::vector<int>(y.size() + 1, 0));
  for (size_t i = x.size(); i-- > 0;)
    for (size_t j = y.size(); j-- > 0;)
      t[i][j] = x[i] == y[j] ? t[i + 1][j + 1] + 1 : std::max(t[i + 1][j], t[i][j + 1]);
  Cambio c;
  size_t i = 0, j = 0;
  while (i < x.size() || j < y.size()) {
    if (i < x.size() && j < y.size() && x[i] == y[j]) {
      ++i;
      ++j;
    } else if (j < y.size() && (i == x.size() || t[i][j + 1] >= t[i + 1][j])) {
      c.puestas.push_back(y[j++]);
    } else {
      c.quitadas.push_back(x[i++]);
    }
  }
  return c;
}

const Widget &De(const std::vector<Widget> &ws, const std::string &nombre) {
  for (const Widget &w : ws)
    if (w.Nombre() == nombre) return w;
  // gtest takes the exception for the test's failure.
  throw std::runtime_error("no widget " + nombre);
}

// Each edit of the table, on the LF source and on its CRLF twin: the lines it
// takes out and puts in, and that undo gives the input back and redo the result.
struct Edicion {
  const char *caso;
  Orden (*hacer)(Fuente &f);
  std::vector<std::string> quitadas, puestas;  // with "\n" as the line end
  const char *fuente = kVentana;
};

void PrintTo(const Edicion &e, std::ostream *os) { *os << e.caso; }

Orden MoverBoton(Fuente &f) { return Mover(De(Widgets(f), "Bboton1"), 40, 30); }
Orden MoverPartida(Fuente &f) { return Mover(De(Widgets(f), "SpinBox2"), 7, 8); }
Orden MaximoSpin(Fuente &f) { return PonerNumero(De(Widgets(f), "SpinBox2"), 5, 200); }
Orden Texto(Fuente &f) {
  return PonerTexto(f, De(Widgets(f), "TextoS3"),
                    "a\"b\\c\xe9"
                    "1");
}
// The left handle: only the corner's x and the width change, and only they are written.
Orden EstirarPartida(Fuente &f) {
  return Redimensionar(De(Widgets(f), "SpinBox2"), Area{190, 70, 250, 94});
}
Orden BorrarVacio(Fuente &f) { return Borrar(f, De(Widgets(f), "TextoS3")); }
Orden BorrarConCodigo(Fuente &f) { return Borrar(f, De(Widgets(f), "Bboton1")); }
Orden BorrarSusLineas(Fuente &f) { return Borrar(f, De(Widgets(f), "Bboton2")); }
Orden BorrarLlanas(Fuente &f) { return Borrar(f, De(Widgets(f), "Chequeo3")); }
Orden ALatin1Todos(Fuente &f) {
  std::string sinLatin1;
  Orden o = ALatin1(f, Widgets(f), sinLatin1);
  EXPECT_EQ(sinLatin1, "");
  return o;
}
Orden ColocarBoton(Fuente &f) {
  return Colocar(f, NombreNuevo(f, Clase::Boton), NuevosValores(Clase::Boton, 5, 6));
}
// A copy of a list spin box, as Ctrl+D and Ctrl+V make it: its entries too.
Orden ColocarCopia(Fuente &f) {
  return Colocar(f, NombreNuevo(f, Clase::SpinBoxS), NuevosValores(Clase::SpinBoxS, 5, 6),
                 {"uno", "d\"os"});
}

class Ediciones : public ::testing::TestWithParam<std::tuple<Edicion, bool>> {};

TEST_P(Ediciones, CambiaSoloSusLineasYSeDeshace) {
  const auto &[e, crlf] = GetParam();
  auto fin = [crlf = crlf](std::vector<std::string> ls) {
    for (std::string &l : ls)
      if (crlf) l = Crlf(l);
    return ls;
  };
  const std::string entrada = crlf ? Crlf(e.fuente) : e.fuente;
  Fuente f = Abierta(entrada);
  Historia h;
  h.Hacer(f, e.hacer(f));
  const std::string salida = f.Unir();
  const Cambio c = Diferencia(entrada, salida);
  EXPECT_EQ(c.quitadas, fin(e.quitadas));
  EXPECT_EQ(c.puestas, fin(e.puestas));
  // The result opens again.
  Fuente otra;
  std::string error;
  EXPECT_TRUE(Cortar(salida, "ventana.cpp", otra, error)) << error << "\n" << salida;
  ASSERT_TRUE(h.Deshacer(f));
  EXPECT_EQ(f.Unir(), entrada);
  ASSERT_TRUE(h.Rehacer(f));
  EXPECT_EQ(f.Unir(), salida);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, Ediciones,
    ::testing::Combine(
        ::testing::Values(
            Edicion{"Mover",
                    MoverBoton,
                    {"  Bboton1 = new Boton( 20, 20 ,100,24, \"EXIT\" );  // salir\n"},
                    {"  Bboton1 = new Boton( 40, 30 ,100,24, \"EXIT\" );  // salir\n"}},
            Edicion{"MoverPartida",
                    MoverPartida,
                    {"  SpinBox2 = new SpinBox(200, 70, 50, 24,\n"},
                    {"  SpinBox2 = new SpinBox(7, 8, 50, 24,\n"}},
            Edicion{"UnArgumento",
                    MaximoSpin,
                    {"                         0, 10, 1);\n"},
                    {"                         0, 200, 1);\n"}},
            Edicion{"RedimensionarDesdeLaIzquierda",
                    EstirarPartida,
                    {"  SpinBox2 = new SpinBox(200, 70, 50, 24,\n"},
                    {"  SpinBox2 = new SpinBox(190, 70, 60, 24,\n"}},
            Edicion{"TextoEscapado",
                    Texto,
                    {"  TextoS3 = new TextoS(10,200,(char*)\"Hola\");\n"},
                    {"  TextoS3 = new TextoS(10,200,(char*)\"a\\\"b\\\\c\\3511\");\n"}},
            Edicion{
                "Colocar",
                ColocarBoton,
                {},
                {"Boton *Bboton4 = nullptr;\n",
                 "  Bboton4 = new Boton(5,6,100,24,(char*)\"Boton\");\n", "void FunBoton4() {}\n",
                 "  if (Bboton4->get(mouse_x, mouse_y)) FunBoton4();\n",
                 "  Bboton4->Dibujar(false);\n"}},
            Edicion{"ColocarConEntradas",
                    ColocarCopia,
                    {},
                    {"SpinBoxS *SpinBoxS4 = nullptr;\n", "  SpinBoxS4 = new SpinBoxS(5,6,70,24);\n",
                     "  SpinBoxS4->Append((char*)\"uno\");\n",
                     "  SpinBoxS4->Append((char*)\"d\\\"os\");\n", "void FunSpinBoxS4() {\n",
                     "  if (SpinBoxS4->get(mouse_x, mouse_y) == 1) SpinBoxS4->Increm();\n",
                     "  if (SpinBoxS4->get(mouse_x, mouse_y) == 2) SpinBoxS4->Decrem();\n", "}\n",
                     "  if (SpinBoxS4->get(mouse_x, mouse_y) != 0) FunSpinBoxS4();\n",
                     "  SpinBoxS4->Dibujar();\n"}},
            Edicion{"BorrarSinCodigo",
                    BorrarVacio,
                    {"TextoS *TextoS3 = nullptr;\n",
                     "  TextoS3 = new TextoS(10,200,(char*)\"Hola\");\n", "void FunTextoS3() {}\n",
                     "  if (TextoS3->get(mouse_x, mouse_y)) FunTextoS3();\n",
                     "  TextoS3->Dibujar();\n"},
                    {}},
            Edicion{"BorrarConCodigo",
                    BorrarConCodigo,
                    {"Boton *Bboton1 = nullptr;\n",
                     "  Bboton1 = new Boton( 20, 20 ,100,24, \"EXIT\" );  // salir\n",
                     "void FunBoton1() { Fquit = 1; }\n",
                     "  if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();\n",
                     "  Bboton1->Dibujar(false);\n"},
                    {"// Bboton1 (Boton) borrado; su manejador era:\n",
                     "// void FunBoton1() { Fquit = 1; }\n"}},
            // The user's code in the widget's own lines stays, commented out
            // under a line naming the widget, at the line's own indentation.
            Edicion{
                "BorrarConSusLineas",
                BorrarSusLineas,
                {"Boton *Bboton2 = NULL;\n", "  Bboton2 = new Boton(20, 20, 100, 24, \"Pulsa\");\n",
                 "void FunBoton2() {}\n",
                 "  if (Bboton2->get(mouse_x, mouse_y)) { FunBoton2(); pulsaciones++; }\n",
                 "    Bboton2->Dibujar(pulsaciones % 2 == 1);\n"},
                {"  // Bboton2 (Boton) borrado; su línea era:\n",
                 "  // if (Bboton2->get(mouse_x, mouse_y)) { FunBoton2(); pulsaciones++; }\n",
                 "    // Bboton2 (Boton) borrado; su línea era:\n",
                 "    // Bboton2->Dibujar(pulsaciones % 2 == 1);\n"},
                kSusLineas},
            // Only the literals' bytes change: not the comments, nor a text
            // in Latin-1 already.
            Edicion{"ALatin1",
                    ALatin1Todos,
                    {"  TextoS1 = new TextoS(10, 10, (char *) \"A\xc3\xb1o \\\"nuevo\\\"\");  // "
                     "a\xc3\xb1o\n",
                     "  SpinBoxS2->Append( \"S\xc3\xa1"
                     "bado\" );\n"},
                    {"  TextoS1 = new TextoS(10, 10, (char *) \"A\\361o \\\"nuevo\\\"\");  // "
                     "a\xc3\xb1o\n",
                     "  SpinBoxS2->Append( \"S\\341bado\" );\n"},
                    kUtf8},
            Edicion{"BorrarLineasLlanas",
                    BorrarLlanas,
                    {"Chequeo *Chequeo3 = 0;\n", "  Chequeo3 = new Chequeo(20, 60, \"Ver\");\n",
                     "void FunChequeo3() {}\n",
                     "  if (Chequeo3->get( mouse_x,mouse_y ))  FunChequeo3();\n",
                     "  Chequeo3->Dibujar( ) ;\n"},
                    {},
                    kSusLineas}),
        ::testing::Bool()),
    [](const auto &info) {
      return std::string(std::get<0>(info.param).caso) + (std::get<1>(info.param) ? "Crlf" : "Lf");
    });

// Each handle dragged: the sides it moves go where the pointer took them,
// inside the window and at least the minimum from the side opposite, which
// stays. The widget is 80 by 24 at (20, 20), its minimum 30 by 16, the
// window 200 by 100.
struct Estiramiento {
  const char *caso;
  Asa asa;
  int bordeX, bordeY;
  Area esperada;
};

// A title goes to the window manager as UTF-8: a Latin-1 character typed in
// the panel is written as its UTF-8 bytes, and reads back as typed, in the
// title's line or in a new one after Abrir.
TEST(Titulo, SeEscribeEnUtf8) {
  const std::string titulo = "A\xf1o \"x\"\\";
  const std::string linea = "  SDL_WM_SetCaption(\"A\xc3\xb1o \\\"x\\\"\\\\\", nullptr);\n";
  const std::string conTitulo = FuenteVacia();
  const std::string vieja = "  SDL_WM_SetCaption(\"Ventana\", nullptr);\n";
  std::string sinTitulo = conTitulo;
  sinTitulo.erase(sinTitulo.find(vieja), vieja.size());
  for (const std::string &fuente : {conTitulo, sinTitulo}) {
    Fuente f = Abierta(fuente);
    Historia h;
    h.Hacer(f, PonerTitulo(f, VentanaDe(f), titulo));
    EXPECT_NE(f.Unir().find(linea), std::string::npos) << f.Unir();
    EXPECT_EQ(VentanaDe(f).textoTitulo, titulo);
  }
}

// The texts as the built window holds them, flagged where written in UTF-8;
// once in Latin-1, the same widgets hold Latin-1 and none is flagged.
TEST(Latin1, LosTextosSonLosDeLaVentana) {
  Fuente f = Abierta(kUtf8);
  const std::vector<Widget> antes = Widgets(f);
  EXPECT_EQ(antes[0].valores.texto, "A\xc3\xb1o \"nuevo\"");
  EXPECT_EQ(antes[1].entradas, (std::vector<std::string>{"Lunes",
                                                         "S\xc3\xa1"
                                                         "bado"}));
  EXPECT_EQ(antes[2].valores.texto, "S\xed");
  EXPECT_TRUE(antes[0].utf8 && antes[1].utf8);
  EXPECT_FALSE(antes[2].utf8);
  Historia h;
  std::string sinLatin1;
  h.Hacer(f, ALatin1(f, {antes[0]}, sinLatin1));
  const std::vector<Widget> uno = Widgets(f);
  EXPECT_EQ(uno[0].valores.texto, "A\xf1o \"nuevo\"");
  EXPECT_FALSE(uno[0].utf8);
  EXPECT_TRUE(uno[1].utf8) << "only the widget asked for";
  h.Hacer(f, ALatin1(f, uno, sinLatin1));
  const std::vector<Widget> despues = Widgets(f);
  EXPECT_EQ(despues[1].entradas, (std::vector<std::string>{"Lunes",
                                                           "S\xe1"
                                                           "bado"}));
  for (const Widget &w : despues) EXPECT_FALSE(w.utf8) << w.Nombre();
}

// A character Latin-1 lacks: no step at all, and the reason names it.
TEST(Latin1, UnCaracterSinLatin1NoCambiaNada) {
  const std::string fuente = [] {
    std::string s = kUtf8;
    s.replace(s.find("S\xc3\xa1"
                     "bado"),
              7, "\xe2\x82\xac");
    return s;
  }();
  Fuente f = Abierta(fuente);
  std::string sinLatin1;
  const Orden o = ALatin1(f, Widgets(f), sinLatin1);
  EXPECT_TRUE(o.pasos.empty());
  EXPECT_EQ(sinLatin1, "SpinBoxS2: \xe2\x82\xac no tiene Latin-1");
}

TEST(Redimensionar, CadaAsaMueveSusLados) {
  const Area a = {20, 20, 100, 44};
  const Tamano minimo = {30, 16}, ventana = {200, 100};
  const Estiramiento casos[] = {
      {"abajo a la derecha", {1, 1}, 150, 60, {20, 20, 150, 60}},
      {"arriba a la izquierda", {-1, -1}, 10, 5, {10, 5, 100, 44}},
      {"arriba a la derecha", {1, -1}, 150, 25, {20, 25, 150, 44}},
      {"abajo a la izquierda", {-1, 1}, 0, 90, {0, 20, 100, 90}},
      {"arriba, la x no cuenta", {0, -1}, 500, 10, {20, 10, 100, 44}},
      {"abajo", {0, 1}, -500, 70, {20, 20, 100, 70}},
      {"izquierda", {-1, 0}, 50, -500, {50, 20, 100, 44}},
      {"derecha", {1, 0}, 60, 500, {20, 20, 60, 44}},
      {"fuera por arriba a la izquierda", {-1, -1}, -30, -30, {0, 0, 100, 44}},
      {"fuera por abajo a la derecha", {1, 1}, 300, 300, {20, 20, 200, 100}},
      {"la izquierda más allá de la derecha", {-1, 0}, 140, 0, {70, 20, 100, 44}},
      {"la derecha más allá de la izquierda", {1, 0}, 0, 0, {20, 20, 50, 44}},
      {"arriba más allá de abajo", {0, -1}, 0, 90, {20, 28, 100, 44}},
      {"abajo más allá de arriba", {0, 1}, 0, -90, {20, 20, 100, 36}},
  };
  for (const Estiramiento &c : casos) {
    const Area r = Estirada(a, c.asa, c.bordeX, c.bordeY, minimo, ventana);
    EXPECT_TRUE(r.x == c.esperada.x && r.y == c.esperada.y && r.x2 == c.esperada.x2 &&
                r.y2 == c.esperada.y2)
        << c.caso << ": expected {" << c.esperada.x << ", " << c.esperada.y << ", " << c.esperada.x2
        << ", " << c.esperada.y2 << "}, got {" << r.x << ", " << r.y << ", " << r.x2 << ", " << r.y2
        << "}";
  }
  // Too near the window's far edge for its minimum, a widget keeps the
  // minimum and may lie partly outside, as one loaded from a file may.
  const Area cerca = {185, 90, 195, 98};
  const Area r = Estirada(cerca, {1, 1}, 190, 95, minimo, ventana);
  EXPECT_TRUE(r.x == 185 && r.y == 90 && r.x2 == 215 && r.y2 == 106)
      << r.x << " " << r.y << " " << r.x2 << " " << r.y2;
}

// A resize writes only the numbers it changes: a corner spelled 020 stays so.
TEST(Redimensionar, SoloEscribeLoQueCambia) {
  std::string s = kVentana;
  s.replace(s.find("( 20, 20 ,"), 10, "( 020, 20 ,");
  Fuente f = Abierta(s);
  Historia h;
  h.Hacer(f, Redimensionar(De(Widgets(f), "Bboton1"), Area{20, 20, 140, 44}));
  const Cambio c = Diferencia(s, f.Unir());
  EXPECT_EQ(c.puestas, std::vector<std::string>{
                           "  Bboton1 = new Boton( 020, 20 ,120,24, \"EXIT\" );  // salir\n"});
}

// The window's size and colour: Abrir's arguments and Repaint's colour, and
// nothing else; a list that keeps its colour keeps its spelling.
TEST(Ventana, TamanoYColorSonSusDosLineas) {
  Fuente f = Abierta(Crlf(FuenteVacia()));
  const DatosVentana antes = VentanaDe(f);
  EXPECT_EQ(antes.ancho, 480);
  EXPECT_EQ(antes.alto, 240);
  EXPECT_EQ(antes.color[2], 48);
  Historia h;
  const int azul[3] = {21, 170, 200};
  h.Hacer(f, CambiarVentana(f, antes, 320, 200, azul));
  const Cambio c = Diferencia(Crlf(FuenteVacia()), f.Unir());
  EXPECT_EQ(
      c.quitadas,
      (std::vector<std::string>{
          "  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 21, 170, 48));\r\n",
          "  if (const int fallo = Abrir(480, 240, {21, 170, 48, 0}, nullptr, \"setam.ttf\")) "
          "return fallo;\r\n"}));
  EXPECT_EQ(
      c.puestas,
      (std::vector<std::string>{
          "  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 21, 170, 200));\r\n",
          "  if (const int fallo = Abrir(320, 200, {21, 170, 200, 0}, nullptr, \"setam.ttf\")) "
          "return fallo;\r\n"}));
  const DatosVentana despues = VentanaDe(f);
  EXPECT_EQ(despues.ancho, 320);
  EXPECT_EQ(despues.alto, 200);
  EXPECT_EQ(despues.color[2], 200);
  const int mismo[3] = {21, 170, 200};
  h.Hacer(f, CambiarVentana(f, despues, 330, 200, mismo));
  EXPECT_NE(f.Unir().find("Abrir(330, 200, {21, 170, 200, 0}"), std::string::npos);
}

// Each of the three colours set alone reaches both lines: Abrir's list and
// Repaint's fill.
TEST(Ventana, CadaColorLlegaASusDosLineas) {
  const char *const esperadas[3][2] = {
      {"{22, 170, 48, 0}", "SDL_MapRGB(screen->format, 22, 170, 48)"},
      {"{21, 171, 48, 0}", "SDL_MapRGB(screen->format, 21, 171, 48)"},
      {"{21, 170, 49, 0}", "SDL_MapRGB(screen->format, 21, 170, 49)"},
  };
  for (int i = 0; i < 3; ++i) {
    Fuente f = Abierta(FuenteVacia());
    const DatosVentana v = VentanaDe(f);
    int color[3] = {v.color[0], v.color[1], v.color[2]};
    ++color[i];
    Historia h;
    h.Hacer(f, CambiarVentana(f, v, v.ancho, v.alto, color));
    const std::string salida = f.Unir();
    for (const char *linea : esperadas[i])
      EXPECT_NE(salida.find(linea), std::string::npos) << "colour " << i << ": " << linea;
    EXPECT_EQ(Diferencia(FuenteVacia(), salida).puestas.size(), 2u) << salida;
  }
}

// A push button labelled EXIT ends the window: its empty handler gets the
// one line that does, a handler with code of the user's is left alone.
TEST(Salir, UnBotonExitTerminaLaVentana) {
  Fuente f = Abierta(kVentana);
  Historia h;
  h.Hacer(f, Colocar(f, "Bboton4", NuevosValores(Clase::Boton, 5, 6)));
  const std::string antes = f.Unir();
  h.Hacer(f, PonerTexto(f, De(Widgets(f), "Bboton4"), "EXIT"));
  const Cambio c = Diferencia(antes, f.Unir());
  EXPECT_EQ(c.quitadas,
            (std::vector<std::string>{"  Bboton4 = new Boton(5,6,100,24,(char*)\"Boton\");\n",
                                      "void FunBoton4() {}\n"}));
  EXPECT_EQ(c.puestas,
            (std::vector<std::string>{"  Bboton4 = new Boton(5,6,100,24,(char*)\"EXIT\");\n",
                                      "void FunBoton4() { Fquit = 1; }\n"}));
  // Now the handler is the user's: another label leaves it as it is.
  h.Hacer(f, PonerTexto(f, De(Widgets(f), "Bboton4"), "Fin"));
  EXPECT_NE(f.Unir().find("void FunBoton4() { Fquit = 1; }\n"), std::string::npos);
  std::string propia = kVentana;
  propia.replace(propia.find("{ Fquit = 1; }"), 14, "{ Contar(); }");
  propia.replace(propia.find("\"EXIT\" )"), 6, "\"Fin\"");
  Fuente g = Abierta(propia);
  h.Hacer(g, PonerTexto(g, De(Widgets(g), "Bboton1"), "EXIT"));
  EXPECT_NE(g.Unir().find("void FunBoton1() { Contar(); }\n"), std::string::npos);
  EXPECT_EQ(Diferencia(propia, g.Unir()).puestas.size(), 1u);
}

// A list spin box's entries are its Append lines, right after its statement.
TEST(Entradas, SonSusLineasAppend) {
  const std::string vacia = FuenteVacia();
  Fuente f = Abierta(vacia);
  Historia h;
  h.Hacer(f, Colocar(f, "SpinBoxS1", NuevosValores(Clase::SpinBoxS, 10, 10)));
  const std::string colocada = f.Unir();
  h.Hacer(f, PonerEntradas(f, Widgets(f)[0], {"uno", "d\"os"}));
  const Cambio c = Diferencia(colocada, f.Unir());
  EXPECT_TRUE(c.quitadas.empty());
  EXPECT_EQ(c.puestas, (std::vector<std::string>{"  SpinBoxS1->Append((char*)\"uno\");\n",
                                                 "  SpinBoxS1->Append((char*)\"d\\\"os\");\n"}));
  EXPECT_NE(f.Unir().find("SpinBoxS1 = new SpinBoxS(10,10,70,24);\n  SpinBoxS1->Append"),
            std::string::npos);
  h.Hacer(f, PonerEntradas(f, Widgets(f)[0], {"tres"}));
  const Fuente otra = Abierta(f.Unir());
  EXPECT_EQ(Widgets(otra)[0].entradas, (std::vector<std::string>{"tres"}));
  // Deleting the widget takes its entries too.
  h.Hacer(f, Borrar(f, Widgets(f)[0]));
  EXPECT_EQ(f.Unir(), vacia);
  while (h.Deshacer(f)) {
  }
  EXPECT_EQ(f.Unir(), vacia);
}

// A copy of either list spin box reads back with the entries of the one
// copied, which keeps its own; its entries are edited and deleted as its own.
TEST(Entradas, UnaCopiaLasTieneTodas) {
  for (Clase clase : {Clase::SpinBoxS, Clase::SpinBoxD}) {
    Fuente f = Abierta(FuenteVacia());
    Historia h;
    h.Hacer(f, Colocar(f, NombreNuevo(f, clase), NuevosValores(clase, 10, 10)));
    h.Hacer(f, PonerEntradas(f, Widgets(f)[0], {"uno", "dos", "tres"}));
    const Widget original = Widgets(f)[0];
    h.Hacer(f, Colocar(f, NombreNuevo(f, clase), original.valores, original.entradas));
    const std::vector<Widget> ws = Widgets(Abierta(f.Unir()));
    ASSERT_EQ(ws.size(), 2u) << f.Unir();
    EXPECT_EQ(ws[0].entradas, original.entradas) << NombreClase(clase);
    EXPECT_EQ(ws[1].entradas, original.entradas) << NombreClase(clase) << "\n" << f.Unir();
    h.Hacer(f, PonerEntradas(f, Widgets(f)[1], {"cuatro"}));
    EXPECT_EQ(Widgets(f)[0].entradas, original.entradas) << NombreClase(clase);
    EXPECT_EQ(Widgets(f)[1].entradas, std::vector<std::string>{"cuatro"}) << NombreClase(clase);
    h.Hacer(f, Borrar(f, Widgets(f)[1]));
    EXPECT_EQ(Widgets(f).size(), 1u);
    EXPECT_EQ(f.Unir().find("cuatro"), std::string::npos) << f.Unir();
  }
}

// The text typed with a quote, a backslash and a Latin-1 letter reads back as typed.
TEST(Texto, LoEscritoSeLeeIgual) {
  for (const std::string &texto : {std::string("\""), std::string("\\"), std::string("a\\\"\\"),
                                   std::string("\xe9\xf1\xfc 7"), std::string("\\351")}) {
    Fuente f = Abierta(kVentana);
    Historia h;
    h.Hacer(f, PonerTexto(f, De(Widgets(f), "TextoS3"), texto));
    const Fuente otra = Abierta(f.Unir());
    EXPECT_EQ(De(Widgets(otra), "TextoS3").valores.texto, texto) << f.Unir();
  }
}

// Placing two of a class, deleting the first and placing a third: three
// names, none used twice, and the file still opens.
TEST(Nombres, UnNombreNuevoEstaLibre) {
  Fuente f = Abierta(kVentana);
  Historia h;
  std::vector<std::string> nombres;
  auto colocar = [&] {
    nombres.push_back(NombreNuevo(f, Clase::TextoS));
    h.Hacer(f, Colocar(f, nombres.back(), NuevosValores(Clase::TextoS, 0, 0)));
  };
  colocar();
  colocar();
  h.Hacer(f, Borrar(f, De(Widgets(f), nombres[0])));
  colocar();
  EXPECT_NE(nombres[2], nombres[1]);
  EXPECT_NE(nombres[2], nombres[0]);
  Abierta(f.Unir());
  EXPECT_EQ(Widgets(f).size(), 5u);
}

// A routine of the user's named as the next handler would be keeps its name.
TEST(Nombres, NoTomaUnNombreDelUsuario) {
  std::string s = kVentana;
  s += "void FunBoton4() { /* mine */ }\n";
  const Fuente f = Abierta(s);
  EXPECT_EQ(NombreNuevo(f, Clase::Boton), "Bboton5");
}

// A drag is one step: fifty motions, one undo back to the input.
TEST(Historia, UnArrastreEsUnPaso) {
  Fuente f = Abierta(kVentana);
  Historia h;
  h.Sellar();
  for (int i = 1; i <= 50; ++i) h.Hacer(f, Mover(De(Widgets(f), "Bboton1"), 20 + i, 20 + i), true);
  h.Sellar();
  h.Hacer(f, Mover(De(Widgets(f), "Bboton1"), 1, 1), true);
  ASSERT_EQ(h.Hechas().size(), 2u) << "a second drag is a step of its own";
  ASSERT_TRUE(h.Deshacer(f));
  ASSERT_TRUE(h.Deshacer(f));
  EXPECT_EQ(f.Unir(), kVentana);
  EXPECT_FALSE(h.Deshacer(f));
}

// Five hundred random edits, all undone, all redone.
TEST(Historia, TodoSeDeshaceYSeRehace) {
  for (const std::string &entrada : {std::string(kVentana), Crlf(kVentana)}) {
    Fuente f = Abierta(entrada);
    Historia h;
    std::mt19937 azar(17);
    for (int i = 0; i < 500; ++i) {
      const std::vector<Widget> ws = Widgets(f);
      const int que = static_cast<int>(azar() % 5);
      if (ws.empty() || que == 0) {
        const Clase clase = static_cast<Clase>(azar() % NUM_CLASES);
        h.Hacer(f, Colocar(f, NombreNuevo(f, clase), NuevosValores(clase, 3, 4)));
        continue;
      }
      const Widget &w = ws[azar() % ws.size()];
      if (que == 1)
        h.Hacer(f, Mover(w, static_cast<int>(azar() % 400), static_cast<int>(azar() % 200)));
      else if (que == 2 && w.valores.conTexto)
        h.Hacer(f, PonerTexto(f, w, std::string(azar() % 5, static_cast<char>('a' + azar() % 26))));
      else if (que == 3 && ws.size() > 3)
        h.Hacer(f, Borrar(f, w));
      else
        h.Hacer(f, PonerNumero(w, 1, static_cast<int>(azar() % 200)));
    }
    const std::string salida = f.Unir();
    Abierta(salida);
    while (h.Deshacer(f)) {
    }
    EXPECT_EQ(f.Unir(), entrada);
    while (h.Rehacer(f)) {
    }
    EXPECT_EQ(f.Unir(), salida);
  }
}

// The history as a user meets it: each case a run of commands on Bboton1's
// and SpinBox2's corners, undos and redos, and where the corners are after
// it. Tokens: M<x> moves Bboton1 as a command of its own; D<x> and E<x> are
// one motion of a drag of Bboton1 and of SpinBox2, R<w> of a resize of
// Bboton1 to that width; s is a button's release, which seals the step; u
// and r are Ctrl+Z and Ctrl+Y, each noting + when it did something and -
// when there was nothing to do.
struct Recorrido {
  const char *caso;
  const char *pasos;
  int boton, spin;     // the corners' x at the end
  const char *hechos;  // the undos' and redos' outcomes, in order
};

TEST(Historia, ComoLaRecorreElUsuario) {
  const Recorrido casos[] = {
      {"undo A, do B: redo has nothing, B stays", "M40 u M50 r", 50, 200, "+-"},
      {"undo A, do B, undo B: back to the input", "M40 u M50 r u u", 20, 200, "+-+-"},
      {"Ctrl+Z mid-drag: the rest of the drag is a step of its own", "M25 s D30 D40 u D50 D60 s u",
       25, 200, "++"},
      {"Ctrl+Z and Ctrl+Y mid-drag: the rest of the drag is a step of its own",
       "M25 s D30 D40 u r D50 s u", 40, 200, "+++"},
      {"two widgets dragged with no release between: two steps", "s D30 E150 u", 30, 200, "+"},
      {"a drag and a resize of one widget with no release between: two steps", "s D30 R150 u", 30,
       200, "+"},
      {"a command after a drag, with no release: a step of its own", "s D30 D35 M60 u", 35, 200,
       "+"},
      {"a drag after a command: a step of its own", "M60 D70 D80 s u", 60, 200, "+"},
      {"undo and redo everything, in order", "M30 M40 M50 u u u u r r r r", 50, 200, "+++-+++-"},
  };
  for (const Recorrido &c : casos) {
    Fuente f = Abierta(kVentana);
    Historia h;
    std::string hechos;
    std::istringstream pasos(c.pasos);
    for (std::string paso; pasos >> paso;) {
      const char que = paso[0];
      const int n = paso.size() > 1 ? std::stoi(paso.substr(1)) : 0;
      if (que == 'M') h.Hacer(f, Mover(De(Widgets(f), "Bboton1"), n, 20));
      if (que == 'D') h.Hacer(f, Mover(De(Widgets(f), "Bboton1"), n, 20), true);
      if (que == 'E') h.Hacer(f, Mover(De(Widgets(f), "SpinBox2"), n, 70), true);
      if (que == 'R') {
        const Widget w = De(Widgets(f), "Bboton1");
        const int x = w.valores.numeros[0];
        h.Hacer(f, Redimensionar(w, Area{x, 20, x + n, 44}), true);
      }
      if (que == 's') h.Sellar();
      if (que == 'u') hechos += h.Deshacer(f) ? '+' : '-';
      if (que == 'r') hechos += h.Rehacer(f) ? '+' : '-';
    }
    const std::vector<Widget> ws = Widgets(Abierta(f.Unir()));
    EXPECT_EQ(De(ws, "Bboton1").valores.numeros[0], c.boton) << c.caso << "\n" << f.Unir();
    EXPECT_EQ(De(ws, "SpinBox2").valores.numeros[0], c.spin) << c.caso;
    EXPECT_EQ(hechos, c.hechos) << c.caso;
  }
}

// A list spin box whose entries are written one Append a line, by hand:
// setting its entries writes each once, in the place of the first line, and
// the whole edit undoes to the bytes as they were.
TEST(Entradas, UnaListaEscritaALinea) {
  std::string s = kVentana;
  s.replace(s.find("TextoS *TextoS3"), 0, "SpinBoxS *SpinBoxS4 = nullptr;\n");
  s.replace(s.find("  Preparar();"), 0,
            "  SpinBoxS4 = new SpinBoxS(300, 10, 70, 24);\n"
            "  SpinBoxS4->Append((char*)\"uno\");\n"
            "  SpinBoxS4->Append((char*)\"dos\");\n"
            "  SpinBoxS4->Append((char*)\"tres\");\n");
  // The entries set, and how many lines that takes out and puts in.
  const struct {
    std::vector<std::string> entradas;
    size_t quitadas, puestas;
  } casos[] = {{{"cuatro"}, 3, 1},
               {{"a", "b", "c", "d"}, 3, 4},
               {{}, 3, 0},
               {{"uno", "dos", "tres", "cuatro"}, 0, 1},
               {{"uno", "dos", "tres"}, 0, 0}};
  for (const auto &c : casos) {
    Fuente f = Abierta(s);
    ASSERT_EQ(De(Widgets(f), "SpinBoxS4").entradas,
              (std::vector<std::string>{"uno", "dos", "tres"}));
    Historia h;
    h.Hacer(f, PonerEntradas(f, De(Widgets(f), "SpinBoxS4"), c.entradas));
    const std::string salida = f.Unir();
    EXPECT_EQ(De(Widgets(Abierta(salida)), "SpinBoxS4").entradas, c.entradas) << salida;
    const Cambio d = Diferencia(s, salida);
    EXPECT_EQ(d.quitadas.size(), c.quitadas) << salida;
    EXPECT_EQ(d.puestas.size(), c.puestas) << salida;
    ASSERT_TRUE(h.Deshacer(f));
    EXPECT_EQ(f.Unir(), s);
  }
}

// The window's title with a quote, a backslash and a Latin-1 letter is
// written escaped: the file reads back with that title, whether its
// SDL_WM_SetCaption line was there or is new after Abrir.
TEST(Titulo, SeEscribeEscapado) {
  std::string sinTitulo = FuenteVacia();
  sinTitulo.erase(sinTitulo.find("  SDL_WM_SetCaption"),
                  std::string("  SDL_WM_SetCaption(\"Ventana\", nullptr);\n").size());
  for (const std::string &fuente : {FuenteVacia(), sinTitulo, Crlf(FuenteVacia())}) {
    for (const std::string &titulo :
         {std::string("di \"hola\""), std::string("C:\\dir\\"), std::string("\xe9\\n\"")}) {
      Fuente f = Abierta(fuente);
      Historia h;
      h.Hacer(f, PonerTitulo(f, VentanaDe(f), titulo));
      const std::string salida = f.Unir();
      EXPECT_EQ(VentanaDe(Abierta(salida)).textoTitulo, titulo) << salida;
      EXPECT_EQ(Diferencia(fuente, salida).puestas.size(), 1u) << salida;
      ASSERT_TRUE(h.Deshacer(f));
      EXPECT_EQ(f.Unir(), fuente);
    }
  }
}

// Three widgets of their own sizes for the selection's commands: the spin
// box's y written with a leading zero, which a rewrite would lose.
const char kTres[] = R"src(#include "objetos.h"

Boton *Bboton1 = nullptr;
SpinBox *SpinBox2 = nullptr;
CBoton *Cboton3 = nullptr;

void Creacion() {
  Bboton1 = new Boton(10, 20, 100, 24, "Uno");
  SpinBox2 = new SpinBox( 200,070 , 50, 30,
                         0, 10, 1);
  Cboton3 = new CBoton(40, 150, 80, 20, "Tres");
}

void FunBoton1() {}
void FunSpinBox2() {}
void FunCBoton3() {}

void Eventos() {
  if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();
  if (SpinBox2->get(mouse_x, mouse_y) != 0) FunSpinBox2();
  if (Cboton3->get(mouse_x, mouse_y)) FunCBoton3();
}

void Redibujado() {
  Bboton1->Dibujar(false);
  SpinBox2->Dibujar();
  Cboton3->Dibujar();
}
)src";

std::vector<Area> AreasDe(const std::vector<Widget> &ws) {
  std::vector<Area> areas;
  for (const Widget &w : ws) {
    Control c = Construir(w.valores, &w.entradas);
    areas.push_back(Entera(AreaDe(c)));
  }
  return areas;
}

// Each alignment on the three: the lines it rewrites, and in them only the
// numbers of the widgets that move. Their area together is 10..250 across,
// 20..170 down.
TEST(Alinear, SoloCambianLosNumerosQueSeMueven) {
  const std::string uno = "  Bboton1 = new Boton(10, 20, 100, 24, \"Uno\");\n";
  const std::string dos = "  SpinBox2 = new SpinBox( 200,070 , 50, 30,\n";
  const std::string tres = "  Cboton3 = new CBoton(40, 150, 80, 20, \"Tres\");\n";
  struct Caso {
    Alineacion como;
    std::vector<std::string> quitadas, puestas;
  };
  const Caso casos[] = {
      {Alineacion::Izquierda,
       {dos, tres},
       {"  SpinBox2 = new SpinBox( 10,070 , 50, 30,\n",
        "  Cboton3 = new CBoton(10, 150, 80, 20, \"Tres\");\n"}},
      {Alineacion::Derecha,
       {uno, tres},
       {"  Bboton1 = new Boton(150, 20, 100, 24, \"Uno\");\n",
        "  Cboton3 = new CBoton(170, 150, 80, 20, \"Tres\");\n"}},
      {Alineacion::Arriba,
       {dos, tres},
       {"  SpinBox2 = new SpinBox( 200,20 , 50, 30,\n",
        "  Cboton3 = new CBoton(40, 20, 80, 20, \"Tres\");\n"}},
      {Alineacion::Abajo,
       {uno, dos},
       {"  Bboton1 = new Boton(10, 146, 100, 24, \"Uno\");\n",
        "  SpinBox2 = new SpinBox( 200,140 , 50, 30,\n"}},
      // The middle across is 130: each left edge half its width before it.
      {Alineacion::CentroX,
       {uno, dos, tres},
       {"  Bboton1 = new Boton(80, 20, 100, 24, \"Uno\");\n",
        "  SpinBox2 = new SpinBox( 105,070 , 50, 30,\n",
        "  Cboton3 = new CBoton(90, 150, 80, 20, \"Tres\");\n"}},
      {Alineacion::CentroY,
       {uno, dos, tres},
       {"  Bboton1 = new Boton(10, 83, 100, 24, \"Uno\");\n",
        "  SpinBox2 = new SpinBox( 200,80 , 50, 30,\n",
        "  Cboton3 = new CBoton(40, 85, 80, 20, \"Tres\");\n"}},
      // Across, left to right: the button, the toggle, the spin box; 10
      // pixels of gap to share, 5 each. The outer ones stay.
      {Alineacion::RepartirX, {tres}, {"  Cboton3 = new CBoton(115, 150, 80, 20, \"Tres\");\n"}},
      // Down: 76 pixels of gap, 38 each; the spin box is the middle one.
      {Alineacion::RepartirY, {dos}, {"  SpinBox2 = new SpinBox( 200,82 , 50, 30,\n"}},
  };
  for (const std::string &fuente : {std::string(kTres), Crlf(kTres)}) {
    const bool crlf = fuente != kTres;
    for (const Caso &c : casos) {
      Fuente f = Abierta(fuente);
      const std::vector<Widget> ws = Widgets(f);
      Historia h;
      h.Hacer(f, Alinear(ws, AreasDe(ws), c.como));
      const std::string salida = f.Unir();
      const Cambio d = Diferencia(fuente, salida);
      auto fin = [&](std::vector<std::string> ls) {
        for (std::string &l : ls)
          if (crlf) l = Crlf(l);
        return ls;
      };
      EXPECT_EQ(d.quitadas, fin(c.quitadas)) << static_cast<int>(c.como);
      EXPECT_EQ(d.puestas, fin(c.puestas)) << static_cast<int>(c.como);
      // One step: one undo gives the source back.
      ASSERT_TRUE(h.Deshacer(f));
      EXPECT_EQ(f.Unir(), fuente);
      EXPECT_FALSE(h.Deshacer(f));
    }
  }
}

// Spreading two, or aligning what is aligned already, moves nothing; a
// widget left of the window's corner lines up there too.
TEST(Alinear, NadaQueMoverNoTienePasos) {
  Fuente f = Abierta(kTres);
  std::vector<Widget> ws = Widgets(f);
  const std::vector<Widget> dos(ws.begin(), ws.begin() + 2);
  EXPECT_TRUE(Alinear(dos, AreasDe(dos), Alineacion::RepartirX).pasos.empty());
  Historia h;
  h.Hacer(f, Alinear(ws, AreasDe(ws), Alineacion::Izquierda));
  ws = Widgets(f);
  EXPECT_TRUE(Alinear(ws, AreasDe(ws), Alineacion::Izquierda).pasos.empty());

  std::string fuera = kTres;
  fuera.replace(fuera.find("Boton(10, 20"), 12, "Boton(-15, 20");
  Fuente g = Abierta(fuera);
  ws = Widgets(g);
  h.Hacer(g, Alinear(ws, AreasDe(ws), Alineacion::CentroX));
  for (const Widget &w : Widgets(g)) {
    const Area a = AreasDe({w})[0];
    EXPECT_EQ(a.x + (a.x2 - a.x) / 2, -15 + (250 + 15) / 2) << w.Nombre();
  }
}

// Copies of several widgets as one command: each with a name of its own,
// fresh against the copies before it, at a grid's step and inside the
// window; one undo takes them all back.
TEST(Copiar, VariosConNombresPropios) {
  Fuente f = Abierta(kTres);
  const std::string antes = f.Unir();
  Historia h;
  const std::vector<Widget> ws = Widgets(f);
  const Orden o = Copiar(f, ws, 8, 8, {240, 160});
  EXPECT_EQ(f.Unir(), antes) << "making the command wrote the source";
  EXPECT_EQ(o.nombre, "copiar 3 widgets");
  h.Hacer(f, o);
  const std::vector<Widget> despues = Widgets(f);
  ASSERT_EQ(despues.size(), 6u);
  const std::string nombres[] = {"Bboton4", "SpinBox5", "Cboton6"};
  for (size_t i = 0; i < 3; ++i) {
    const Widget &c = despues[3 + i];
    EXPECT_EQ(c.Nombre(), nombres[i]);
    EXPECT_EQ(c.valores.clase, ws[i].valores.clase);
    const Area a = AreasDe({c})[0];
    EXPECT_LE(a.x2, 240) << c.Nombre();
    EXPECT_LE(a.y2, 160) << c.Nombre();
  }
  EXPECT_EQ(despues[3].valores.numeros[0], 18);
  EXPECT_EQ(despues[3].valores.numeros[1], 28);
  // The spin box, 8 right of 200 in a window 240 wide, stops at its edge.
  EXPECT_EQ(despues[4].valores.numeros[0], 190);
  std::string error;
  Fuente otra;
  EXPECT_TRUE(Cortar(f.Unir(), "ventana.cpp", otra, error)) << error;
  ASSERT_TRUE(h.Deshacer(f));
  EXPECT_EQ(f.Unir(), antes);
}

// A new widget's handler uses its pointer: in a file whose handlers come
// before its pointers, the handler still goes below the pointer it uses.
TEST(Colocar, ElManejadorQuedaBajoSuPuntero) {
  std::string arriba = kVentana;
  const std::string manejadores =
      "void FunBoton1() { Fquit = 1; }\nvoid FunSpinBox2() {\n  SpinBox2->Increm();\n}\nvoid "
      "FunTextoS3() {}\n";
  arriba.erase(arriba.find(manejadores), manejadores.size());
  arriba.insert(arriba.find("Boton *Bboton1"), manejadores);
  for (const std::string &fuente : {std::string(kVentana), arriba}) {
    Fuente f = Abierta(fuente);
    Historia h;
    h.Hacer(f, Colocar(f, "SpinBox4", NuevosValores(Clase::SpinBox, 5, 6)));
    const std::string salida = f.Unir();
    const size_t puntero = salida.find("SpinBox *SpinBox4");
    const size_t manejador = salida.find("void FunSpinBox4()");
    ASSERT_NE(manejador, std::string::npos) << salida;
    EXPECT_LT(puntero, manejador) << salida;
    EXPECT_NE(salida.find("SpinBox4->", manejador), std::string::npos) << salida;
  }
}

}  // namespace
