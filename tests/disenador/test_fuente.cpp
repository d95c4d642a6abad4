// Reading a window source into pieces and writing it back: a table of
// sources as people edit them by hand comes back byte for byte, the widgets
// are read from the calls as written, and what cannot be read is refused
// with the file, the line and a short quote.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "diseno.h"
#include "fuente.h"
#include "llamada.h"

namespace {

// The toolkit's window pattern as a person edits it: comments everywhere,
// routines and globals of their own, a statement split over two lines, one
// with a trailing comment, a text without the cast, a spin box with bounds
// of its own, a UTF-8 text and an octal escape, extra lines in every routine.
const char kAMano[] = R"src(// My window.
#include "objetos.h"
#include "bucle.h"

static int veces = 0;  // a global of mine
Boton *Bboton1 = nullptr;
SpinBox   *SpinBox2 = nullptr;
TextoS *TextoS3 = nullptr;
Chequeo *Chequeo4 = nullptr;

void Contar() { ++veces; }

void Creacion() {
  // the exit first
  Bboton1 = new Boton( 20, 20 ,100,24, "EXIT" );  // salir
  SpinBox2 = new SpinBox(200, 70, 50, 24,
                         0, 10, 1);

  TextoS3 = new TextoS(10,200,(char *) "Año \"nuevo\" \\ \351");
  Chequeo4 = new Chequeo(300,10,(char*)"Sí");
  Contar();
}

void FunBoton1() { Fquit = 1; }
void FunSpinBox2() {
  if (SpinBox2->get(mouse_x, mouse_y) == 1) SpinBox2->Increm();
  if (veces > 2) {
    SpinBox2->Decrem();
  }
}
void FunTextoS3() {}
void FunChequeo4() { Chequeo4->set(!Chequeo4->value()); }

void Eventos() {
  if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();
  if (veces) {
    Contar();
  }
  if (SpinBox2->get(mouse_x, mouse_y) != 0) FunSpinBox2();
  if (TextoS3->get(mouse_x, mouse_y)) FunTextoS3();
  if (Chequeo4->get(mouse_x, mouse_y)) FunChequeo4();
}

void Redibujado() {
  Bboton1->Dibujar(false);
  /* the rest */
  SpinBox2->Dibujar();
  TextoS3->Dibujar();
  Chequeo4->Dibujar();
}

void Teclado(const SDL_keysym &keysym) {
  if (keysym.sym == SDLK_ESCAPE) Fquit = 1;
  if (keysym.sym == SDLK_q) Fquit = 1;
}

void Repaint() {
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 21, 170, 48));
  Redibujado();
  SDL_Flip(screen);
}

int main() {
  if (const int fallo = Abrir(480, 240, {21, 170, 48, 0}, nullptr, "setam.ttf")) return fallo;
  Creacion();
  Repaint();
  Bucle({Repaint, Eventos, nullptr, Teclado, nullptr});
  clean_up();
  return 0;
}
)src";

std::string Crlf(const std::string &s) {
  std::string r;
  for (char c : s) r += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return r;
}

std::string SinFinal(std::string s) {
  s.pop_back();
  return s;
}

// Every other line end CRLF, the first one LF.
std::string Mezcla(const std::string &s) {
  std::string r;
  bool crlf = false;
  for (char c : s) {
    if (c == '\n') {
      r += crlf ? "\r\n" : "\n";
      crlf = !crlf;
    } else {
      r += c;
    }
  }
  return r;
}

struct Caso {
  const char *caso;
  std::string fuente;
};

void PrintTo(const Caso &c, std::ostream *os) { *os << c.caso; }

const std::vector<Caso> kCasos = {
    {"AMano", kAMano},
    {"Crlf", Crlf(kAMano)},
    {"SinSaltoFinal", SinFinal(kAMano)},
    {"CrlfSinSaltoFinal", SinFinal(Crlf(kAMano))},
    {"LineasMezcladas", Mezcla(kAMano)},
    {"Nueva", FuenteVacia()},
};

class IdaYVuelta : public ::testing::TestWithParam<Caso> {};

// Open then save with no change: every byte as it was.
TEST_P(IdaYVuelta, GuardarLoLeidoNoCambiaNingunByte) {
  Fuente f;
  std::string error;
  ASSERT_TRUE(Cortar(GetParam().fuente, "ventana.cpp", f, error)) << error;
  EXPECT_EQ(f.Unir(), GetParam().fuente);
}

// The widgets are the calls as written, whatever the line ends and spacing.
TEST_P(IdaYVuelta, LosWidgetsSonSusLlamadas) {
  Fuente f;
  std::string error;
  ASSERT_TRUE(Cortar(GetParam().fuente, "ventana.cpp", f, error)) << error;
  if (std::string(GetParam().caso) == "Nueva") {
    EXPECT_TRUE(Widgets(f).empty());
    return;
  }
  const std::vector<Widget> ws = Widgets(f);
  ASSERT_EQ(ws.size(), 4u);
  EXPECT_EQ(ws[0].Nombre(), "Bboton1");
  EXPECT_EQ(ws[0].valores.numeros, (std::vector<int>{20, 20, 100, 24}));
  EXPECT_EQ(ws[0].valores.texto, "EXIT");
  EXPECT_EQ(ws[1].valores.numeros, (std::vector<int>{200, 70, 50, 24, 0, 10, 1}));
  EXPECT_EQ(ws[2].valores.texto, "A\xf1o \"nuevo\" \\ \xe9") << "UTF-8 and octal read as Latin-1";
  EXPECT_EQ(ws[3].valores.texto, "S\xed");
  // The owned pieces were found, so an edit will touch them and nothing else.
  for (const Widget &w : ws)
    for (Papel p : {Papel::Puntero, Papel::Manejador, Papel::Prueba, Papel::Dibujo})
      EXPECT_NE(f.Buscar(p, w.Nombre()), nullptr) << w.Nombre() << " " << static_cast<int>(p);
  EXPECT_EQ(f.fin, GetParam().fuente.find("\r\n") < GetParam().fuente.find('\n') ? "\r\n" : "\n");
}

INSTANTIATE_TEST_SUITE_P(Fuentes, IdaYVuelta, ::testing::ValuesIn(kCasos),
                         [](const auto &info) { return std::string(info.param.caso); });

// The file a source is in, the window source it was from, and one line changed.
std::string Cambiar(const std::string &fuente, const std::string &de, const std::string &a) {
  std::string s = fuente;
  const size_t i = s.find(de);
  EXPECT_NE(i, std::string::npos) << de;
  return i == std::string::npos ? s : s.replace(i, de.size(), a);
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
  Fuente f;
  std::string error;
  EXPECT_FALSE(Cortar(c.fuente, "ventana.cpp", f, error));
  EXPECT_EQ(error, c.error);
}

const std::string kLinea15 = "ventana.cpp:15: ";
const std::string kBoton = "  Bboton1 = new Boton( 20, 20 ,100,24, \"EXIT\" );  // salir";

INSTANTIATE_TEST_SUITE_P(
    Fuentes, Malas,
    ::testing::Values(
        Mala{"SinCreacion", "int main() {}\n",
             "ventana.cpp: no tiene rutina de creación (void Creacion() {)"},
        Mala{"SinFin", "void Creacion() {\n  TextoS1 = new TextoS(0,0,(char*)\"a\");\n",
             "ventana.cpp: la rutina de creación no termina (})"},
        Mala{"SinEventos", Cambiar(kAMano, "void Eventos() {", "void Otros() {"),
             "ventana.cpp: no tiene rutina Eventos (void Eventos() {)"},
        Mala{"TextoDe20",
             Cambiar(kAMano, kBoton, "  Bboton1 = new Boton(0,0,100,24,\"12345678901234567890\");"),
             kLinea15 + "texto de más de 19 caracteres: Bboton1 = new "
                        "Boton(0,0,100,24,\"12345678901234567890\");"},
        Mala{"ClaseDesconocida", Cambiar(kAMano, kBoton, "  Lista1 = new Lista(0,0,10,10);"),
             kLinea15 + "clase desconocida: Lista: Lista1 = new Lista(0,0,10,10);"},
        // The text in the middle is no constructor of Boton.
        Mala{"TextoEnMedio",
             Cambiar(kAMano, kBoton, "  Bboton1 = new Boton(1,2,(char*)\"x\",3,4);"),
             kLinea15 + "argumentos que no son los de Boton: Bboton1 = new "
                        "Boton(1,2,(char*)\"x\",3,4);"},
        Mala{"ArgumentosDeMenos",
             Cambiar(kAMano, kBoton, "  Bboton1 = new Boton(0,0,100,\"EXIT\");"),
             kLinea15 +
                 "argumentos que no son los de Boton: Bboton1 = new Boton(0,0,100,\"EXIT\");"},
        // The statement runs on to the next `;`: the quote shows its line break.
        Mala{"SinPuntoYComa", Cambiar(kAMano, kBoton, "  Bboton1 = new Boton(0,0,100,24,\"a\")"),
             kLinea15 + "no se entiende la línea: Bboton1 = new Boton(0,0,100,24,\"a\")\\n  "
                        "SpinBox2 = new SpinBox(200, 70, 50, 24..."},
        Mala{"NumeroEnorme",
             Cambiar(kAMano, kBoton, "  Bboton1 = new Boton(99999999999,0,100,24,\"a\");"),
             kLinea15 + "argumento que no es un número ni un texto: 99999999999: Bboton1 = new "
                        "Boton(99999999999,0,100,24,\"a\");"},
        Mala{"SinLatin1",
             Cambiar(kAMano, kBoton, "  Bboton1 = new Boton(0,0,100,24,\"\xe2\x82\xac\");"),
             kLinea15 + "texto con un carácter que no tiene Latin-1: Bboton1 = new "
                        "Boton(0,0,100,24,\"\xe2\x82\xac\");"},
        Mala{"NoEsUtf8", Cambiar(kAMano, kBoton, "  Bboton1 = new Boton(0,0,100,24,\"\xe9\");"),
             kLinea15 + "texto que no es UTF-8: Bboton1 = new Boton(0,0,100,24,\"\xe9\");"},
        Mala{"EscapeSinDibujo",
             Cambiar(kAMano, kBoton, "  Bboton1 = new Boton(0,0,100,24,\"a\\n\");"),
             kLinea15 + "texto con un escape que el dibujo no muestra: \\n: Bboton1 = new "
                        "Boton(0,0,100,24,\"a\\n\");"},
        // At most 80 characters of a very long line.
        Mala{"LineaLarguisima",
             Cambiar(kAMano, kBoton,
                     "  Bboton1 = new Boton(0,0,100,24,\"a\")" + std::string(100000, ' ') + "x;"),
             kLinea15 + "no se entiende la línea: Bboton1 = new Boton(0,0,100,24,\"a\")" +
                 std::string(77 - 35, ' ') + "..."},
        Mala{"NombreRepetido", Cambiar(kAMano, "TextoS3 = new TextoS", "Bboton1 = new TextoS"),
             "ventana.cpp:19: nombre repetido: Bboton1"},
        // Bboton1's handler is FunBoton1, as a widget named Boton1's is.
        Mala{"ManejadorRepetido", Cambiar(kAMano, "TextoS3 = new TextoS", "Boton1 = new TextoS"),
             "ventana.cpp:19: nombre repetido: FunBoton1"},
        Mala{"NombreDeRutina", Cambiar(kAMano, "TextoS3 = new TextoS", "main = new TextoS"),
             "ventana.cpp:19: nombre de una rutina de la ventana: main"}),
    [](const auto &info) { return std::string(info.param.caso); });

// The designer's own texts, UTF-8 in its sources, are drawn by the toolkit
// in Latin-1.
TEST(Dibujo, LosTextosPropiosSeDibujanEnLatin1) {
  struct Caso {
    const char *texto, *dibujo;
  };
  const Caso casos[] = {
      {"guardado", "guardado"},
      {"t\xc3\xadtulo", "t\xedtulo"},
      {"dise\xc3\xb1"
       "ador: edici\xc3\xb3n",
       "dise\xf1"
       "ador: edici\xf3n"},
      // Characters Latin-1 lacks: a two-, a three- and a four-byte one.
      {"\xc4\x80 \xe2\x82\xac \xf0\x9f\x95\x90.", "? ? ?."},
      // Typed text is Latin-1 already; a lone lead byte at the end stays too.
      {"caf\xe9 \xe2", "caf\xe9 \xe2"},
  };
  for (const Caso &c : casos) EXPECT_EQ(ParaDibujar(c.texto), c.dibujo) << c.texto;
}

}  // namespace
