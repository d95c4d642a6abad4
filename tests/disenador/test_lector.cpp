// The window's reader on sources people write by hand: what the compiler
// builds is what the designer reads. Each row is a small window: it opens
// with the widgets it can edit and the statements it shows locked, or it is
// refused with one line; one that opens comes back byte for byte, takes a
// new widget (the anchors are real pieces) and gives its bytes back on undo.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "diseno.h"
#include "fuente.h"
#include "ordenes.h"

using namespace disenador;

namespace {

// A window of two widgets; each part a row changes is a placeholder line.
const char kBase[] = R"src(#include "objetos.h"

Boton *Bboton1 = nullptr;
TextoS *TextoS2 = nullptr;
@PUNTEROS@
void Creacion() {
  Bboton1 = new Boton(20, 20, 100, 24, "EXIT");
  TextoS2 = new TextoS(10, 60, (char*)"hola");
@CREACION@
}

void FunBoton1() { Fquit = 1; }
void FunTextoS2() {}
@RUTINAS@
void Eventos() {
  if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();
  if (TextoS2->get(mouse_x, mouse_y)) FunTextoS2();
}

void Redibujado() {
  Bboton1->Dibujar(false);
  TextoS2->Dibujar();
}

void Repaint() {
  SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 21, 170, 48));
  Redibujado();
  SDL_Flip(screen);
}

int main() {
@MAIN@
  if (const int fallo = Abrir(480, 240, {21, 170, 48, 0}, nullptr, "setam.ttf")) return fallo;
  Creacion();
  return 0;
}
)src";

std::string Poner(std::string s, const std::string &marca, const std::string &texto) {
  const size_t i = s.find("@" + marca + "@\n");
  return s.replace(i, marca.size() + 3, texto);
}

struct Partes {
  std::string creacion, rutinas, punteros, main;
};

std::string Ventana(const Partes &p) {
  return Poner(Poner(Poner(Poner(kBase, "CREACION", p.creacion), "RUTINAS", p.rutinas), "PUNTEROS",
                     p.punteros),
               "MAIN", p.main);
}

std::string Cambiado(std::string s, const std::string &de, const std::string &a) {
  const size_t i = s.find(de);
  EXPECT_NE(i, std::string::npos) << de;
  return i == std::string::npos ? s : s.replace(i, de.size(), a);
}

std::string SoloCr(const std::string &s) {
  std::string r = s;
  for (char &c : r)
    if (c == '\n') c = '\r';
  return r;
}

// n times ñ in UTF-8.
std::string Enes(size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += "\xc3\xb1";
  return s;
}

struct Caso {
  const char *caso;
  std::string fuente;
  std::string error;                    // the refusal, or "" when it opens
  std::vector<std::string> editables;   // the widgets it edits, in order
  std::vector<std::string> bloqueados;  // --check's lines, one per locked statement
  std::vector<std::string> dibujados;   // the locked widgets the canvas draws
};

void PrintTo(const Caso &c, std::ostream *os) { *os << c.caso; }

const std::vector<std::string> kDos = {"Bboton1", "TextoS2"};
const std::string kAqui = "ventana.cpp:";

const std::vector<Caso> kCasos = {
    // Valid sources the old reader refused or misread.
    {"TextoConComillaYLlaveEnUnManejador",
     Ventana({"", "void Decir() { puts(\"say \\\"{hi\"); }\n", "", ""}),
     "",
     kDos,
     {},
     {}},
    {"ComentarioConLlaveEnCreacion", Ventana({"  // the rest }\n", "", "", ""}), "", kDos, {}, {}},
    {"ComentarioTrasElPuntoYComa",
     Cambiado(Ventana({}), "(char*)\"hola\");", "(char*)\"hola\"); /* saludo */"),
     "",
     kDos,
     {},
     {}},
    {"TextoEConTamano",
     Ventana({"  TextoE3 = new TextoE(10, 100, 120, 24, (char*)\"campo\");\n", "", "", ""}),
     "",
     {"Bboton1", "TextoS2", "TextoE3"},
     {},
     {}},
    {"LlaveEnLaLineaSiguiente",
     Cambiado(Ventana({}), "void Creacion() {", "void Creacion()\n{"),
     "",
     kDos,
     {},
     {}},
    {"CreacionDeVoid",
     Cambiado(Ventana({}), "void Creacion() {", "void Creacion(void) {"),
     "",
     kDos,
     {},
     {}},
    {"CreacionEstatica",
     Cambiado(Ventana({}), "void Creacion() {", "static void Creacion() {"),
     "",
     kDos,
     {},
     {}},
    {"SoloCr", SoloCr(Ventana({})), "", kDos, {}, {}},
    {"ComentarioAntesDeLaSentencia",
     Ventana({"  /* c */ SpinBox3 = new SpinBox(200, 70, 50, 24, 0, 10, 1);\n", "", "", ""}),
     "",
     {"Bboton1", "TextoS2", "SpinBox3"},
     {},
     {}},
    {"SaltoTrasElIgual",
     Ventana({"  SpinBox3 =\n      new SpinBox(200, 70, 50, 24, 0, 10, 1);\n", "", "", ""}),
     "",
     {"Bboton1", "TextoS2", "SpinBox3"},
     {},
     {}},
    {"DosSentenciasEnUnaLinea",
     Cambiado(Ventana({}), "(char*)\"hola\");", "(char*)\"hola\"); Contar();"),
     "",
     kDos,
     {},
     {}},
    {"CreacionViejaEnUnComentario",
     Cambiado(
         Ventana({}), "void Creacion() {",
         "/*\nvoid Creacion() {\n  Viejo1 = new Boton(0, 0, \"x\");\n}\n*/\nvoid Creacion() {"),
     "",
     kDos,
     {},
     {}},
    {"CreacionViejaBajoIf0",
     Cambiado(Ventana({}), "void Creacion() {",
              "#if 0\nvoid Creacion() {\n  Viejo1 = new Boton(0, 0, \"x\");\n}\n#endif\nvoid "
              "Creacion() {"),
     "",
     kDos,
     {},
     {}},
    // Another routine's call is not the window's Abrir.
    {"PuedeAbrirNoEsAbrir",
     Ventana({"", "", "", "  PuedeAbrir(640, 400, {1, 2, 3}, nullptr);\n"}),
     "",
     kDos,
     {},
     {}},
    // Abrir in a handler is the handler's: the window is the one main opens.
    {"AbrirEnUnManejador",
     Cambiado(Ventana({}), "void FunTextoS2() {}",
              "void FunTextoS2() {\n  Abrir(100, 100, {1, 2, 3}, nullptr);\n}"),
     "",
     kDos,
     {},
     {}},
    // A routine on one line still takes new lines before its brace.
    {"EventosEnUnaLinea",
     Cambiado(Cambiado(Ventana({}), "void Eventos() {\n", "void Eventos() { "), "FunTextoS2();\n}",
              "FunTextoS2(); }"),
     "",
     kDos,
     {},
     {}},
    // Another object's Abrir, or one in Creacion, is not the window's.
    {"AbrirDeOtroObjeto",
     Ventana({"", "", "", "  otra.Abrir(640, 400, {1, 2, 3}, nullptr);\n"}),
     "",
     kDos,
     {},
     {}},
    {"AbrirEnCreacion",
     Ventana({"  Abrir(640, 400, {1, 2, 3}, nullptr);\n", "", "", ""}),
     "",
     kDos,
     {},
     {}},
    // A method of a class is no routine of the window.
    {"CreacionDeUnaClase",
     Cambiado(
         Ventana({}), "void Creacion() {",
         "struct Otra {\n  void Creacion() {\n    Viejo1 = new Boton(0, 0, \"x\");\n  }\n};\nvoid "
         "Creacion() {"),
     "",
     kDos,
     {},
     {}},
    {"PunterosANullY0",
     Cambiado(Cambiado(Ventana({}), "Boton *Bboton1 = nullptr;", "Boton *Bboton1 = NULL;"),
              "TextoS *TextoS2 = nullptr;", "TextoS *TextoS2 = 0;"),
     "",
     kDos,
     {},
     {}},
    // Shown but not the designer's to edit.
    {"BotonEnUnIf",
     Ventana({"  if (grande) {\n    Bboton3 = new Boton(5, 100, \"si\");\n  }\n", "", "", ""}),
     "",
     kDos,
     {kAqui +
      "9: dentro de un bloque de la rutina de creación: Bboton3 = new Boton(5, 100, \"si\");"},
     {"Bboton3"}},
    {"MacroAlrededorDeNew",
     Ventana({"  Bboton3 = CREAR(new Boton(5, 100, \"si\"));\n", "", "", ""}),
     "",
     kDos,
     {kAqui +
      "8: new dentro de una macro o de otra llamada: Bboton3 = CREAR(new Boton(5, 100, \"si\"));"},
     {"Bboton3"}},
    {"MiembroDeOtroWidget",
     Ventana({"  Bboton1->hijo = new Boton(3, 4, (char*)\"y\");\n", "", "", ""}),
     "",
     kDos,
     {kAqui + "8: no es NOMBRE = new CLASE(...);: Bboton1->hijo = new Boton(3, 4, (char*)\"y\");"},
     // Drawn, as the program makes it, but by no name: Bboton1 is the other one.
     {""}},
    {"SaltoDePaginaAntesDeLaSentencia",
     Ventana({"  \f  Bboton3 = new Boton(5, 100, \"si\");\n", "", "", ""}),
     "",
     {"Bboton1", "TextoS2", "Bboton3"},
     {},
     {}},
    {"ArgumentoCalculado",
     Ventana({"  Bboton3 = new Boton(5 + x, 100, \"si\");\n", "", "", ""}),
     "",
     kDos,
     {kAqui + "8: argumento calculado: 5 + x: Bboton3 = new Boton(5 + x, 100, \"si\");"},
     {}},
    {"BajoIfdef",
     Ventana({"#ifdef GRANDE\n  Bboton3 = new Boton(5, 100, \"si\");\n#else\n  Bboton3 = new "
              "Boton(5, 50, \"no\");\n#endif\n",
              "", "", ""}),
     "",
     kDos,
     {kAqui + "9: bajo una condición del preprocesador (#if): Bboton3 = new Boton(5, 100, \"si\");",
      kAqui +
          "11: bajo una condición del preprocesador (#if): Bboton3 = new Boton(5, 50, \"no\");"},
     {"Bboton3", "Bboton3"}},
    {"ComentarioDentro",
     Ventana({"  Bboton3 = new Boton(5, /* y */ 100, \"si\");\n", "", "", ""}),
     "",
     kDos,
     {kAqui + "8: comentario, directiva o línea continuada dentro de la sentencia: Bboton3 = new "
              "Boton(5, /* y */ 100, \"si\");"},
     {"Bboton3"}},
    // Refused, each with its line.
    {"TextoConUnNulo",
     Ventana({"  TextoS3 = new TextoS(5, 100, (char*)\"Una\\0ventana\");\n", "", "", ""}),
     kAqui + "8: texto con un escape que no es un carácter Latin-1: TextoS3 = new TextoS(5, 100, "
             "(char*)\"Una\\0ventana\");",
     {},
     {},
     {}},
    // Under a condition too, the compiler would refuse it.
    {"SinPuntoYComaBajoIf",
     Ventana({"#ifdef GRANDE\n  Bboton3 = new Boton(5, 100, \"si\") x\n#endif\n", "", "", ""}),
     kAqui + "9: no se entiende la línea: Bboton3 = new Boton(5, 100, \"si\") x",
     {},
     {},
     {}},
    // The line number and the quote's line break, with lone CRs.
    {"SoloCrConSaltoEnLaCita",
     SoloCr(
         Ventana({"  TextoS3 = new TextoS(5, 100,\n    (char*)\"" + std::string(20, 'a') + "\");\n",
                  "", "", ""})),
     kAqui + "8: texto de más de 19 caracteres: TextoS3 = new TextoS(5, 100,\\n    (char*)\"" +
         std::string(20, 'a') + "\");",
     {},
     {},
     {}},
    // A comment or a raw text left open swallows the rest of the file.
    {"ComentarioSinCerrar",
     Ventana({"", "", "", "  /* sin cerrar\n"}),
     kAqui + "29: comentario sin cerrar (/*) hasta el final del archivo",
     {},
     {},
     {}},
    {"TextoCrudoSinCerrar",
     Ventana({"", "", "", "  puts(R\"x(sin cerrar\n"}),
     kAqui + "29: texto sin cerrar hasta el final del archivo",
     {},
     {},
     {}},
    {"CreacionSoloBajoIf",
     Cambiado(Cambiado(Ventana({}), "void Creacion() {", "#if CON_VENTANA\nvoid Creacion() {"),
              "\n}\n\nvoid FunBoton1", "\n}\n#endif\n\nvoid FunBoton1"),
     kAqui + "6: la rutina de creación está bajo una condición del preprocesador (#if)",
     {},
     {},
     {}},
    {"CreacionEnUnComentario",
     Cambiado(Cambiado(Ventana({}), "void Creacion() {", "/*\nvoid Creacion() {"),
              "\n}\n\nvoid FunBoton1", "\n}\n*/\n\nvoid FunBoton1"),
     "ventana.cpp: no tiene rutina de creación (void Creacion() {)",
     {},
     {},
     {}},
    // The quote ends before its 78th character; every one is two bytes long.
    {"CitaCortadaEnUnCaracter",
     Ventana({"  TextoS3 = new TextoS(5, 100, (char*)\"" + Enes(45) + "\");\n", "", "", ""}),
     kAqui + "8: texto de más de 19 caracteres: TextoS3 = new TextoS(5, 100, (char*)\"" + Enes(40) +
         "...",
     {},
     {},
     {}},
    {"SaltoDentroDelTexto",
     Ventana({"  TextoS3 = new TextoS(5, 100, \"a\\\nb\");\n", "", "", ""}),
     kAqui + "8: texto con un escape que el dibujo no muestra: \\\\n: TextoS3 = new TextoS(5, 100, "
             "\"a\\\\nb\");",
     {},
     {},
     {}},
};

class Lector : public ::testing::TestWithParam<Caso> {};

TEST_P(Lector, LeeLoQueElCompiladorConstruye) {
  const Caso &c = GetParam();
  Fuente f;
  std::string error;
  const bool abre = Cortar(c.fuente, "ventana.cpp", f, error);
  if (!c.error.empty()) {
    EXPECT_FALSE(abre);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos) << "one line";
    return;
  }
  ASSERT_TRUE(abre) << error;
  EXPECT_EQ(f.Unir(), c.fuente);
  std::vector<std::string> editables, dibujados, bloqueados;
  for (const Widget &w : Widgets(f))
    (f.Bloqueado(w.id) ? dibujados : editables).push_back(w.Nombre());
  for (const Bloqueo &b : f.bloqueos) bloqueados.push_back(LineaBloqueo("ventana.cpp", b));
  EXPECT_EQ(editables, c.editables);
  EXPECT_EQ(bloqueados, c.bloqueados);
  EXPECT_EQ(dibujados, c.dibujados);
  // Every editable widget owns its pointer, its handler, its test and draw lines.
  for (const std::string &w : kDos) {
    for (Papel p : {Papel::Puntero, Papel::Manejador, Papel::Prueba, Papel::Dibujo})
      EXPECT_NE(f.Buscar(p, w), nullptr) << w << " " << static_cast<int>(p);
  }
  // The window is the one main opens.
  EXPECT_EQ(VentanaDe(f).ancho, 480);
  // A new widget goes in the real creation routine, and out again on undo.
  Historia h;
  h.Hacer(f, Colocar(f, NombreNuevo(f, Clase::Boton), NuevosValores(Clase::Boton, 5, 6)));
  Fuente otra;
  ASSERT_TRUE(Cortar(f.Unir(), "ventana.cpp", otra, error)) << error << "\n" << f.Unir();
  EXPECT_EQ(Widgets(otra).size(), editables.size() + dibujados.size() + 1);
  ASSERT_TRUE(h.Deshacer(f));
  EXPECT_EQ(f.Unir(), c.fuente);
}

INSTANTIATE_TEST_SUITE_P(Fuentes, Lector, ::testing::ValuesIn(kCasos),
                         [](const auto &info) { return std::string(info.param.caso); });

// A pointer declared `= NULL;` or `= 0;` is the widget's: deleting it takes it out.
TEST(Punteros, NullY0SonDelWidget) {
  for (const char *valor : {"NULL", "0", "nullptr"}) {
    const std::string s = Cambiado(Ventana({}), "Boton *Bboton1 = nullptr;",
                                   std::string("Boton *Bboton1 = ") + valor + ";");
    Fuente f;
    std::string error;
    ASSERT_TRUE(Cortar(s, "ventana.cpp", f, error)) << error;
    Historia h;
    for (const Widget &w : Widgets(f))
      if (w.Nombre() == "Bboton1") h.Hacer(f, Borrar(f, w));
    EXPECT_EQ(f.Unir().find("Boton *Bboton1"), std::string::npos) << valor;
  }
}

// A routine or a block the reader passes over leaves the statements around
// it as they were: a widget's pointer right after one is still the widget's.
TEST(Punteros, TrasUnaRutinaDelUsuario) {
  for (const char *antes : {"int Doble(int n) { return 2 * n; }\n", "void Nada() { if (1) {} }\n",
                            "struct Par {\n  int a, b;\n};\n"}) {
    const std::string s = Ventana({"  TextoE3 = new TextoE(10, 100, 120, 24, (char*)\"campo\");\n",
                                   "", std::string(antes) + "TextoE *TextoE3 = nullptr;\n", ""});
    Fuente f;
    std::string error;
    ASSERT_TRUE(Cortar(s, "ventana.cpp", f, error)) << error;
    EXPECT_NE(f.Buscar(Papel::Puntero, "TextoE3"), nullptr) << antes;
  }
}

// The window opened and titled by a routine of the user's between others
// the reader passes over: its calls are still the window's.
TEST(Ventana, LaAbreUnaRutinaDelUsuario) {
  const std::string s = Cambiado(
      Ventana({"",
               "int Doble(int n) { return 2 * n; }\nvoid Abrirla() {\n  if (const int fallo = "
               "Abrir(640, 400, {1, 2, 3, 0}, nullptr, \"setam.ttf\")) exit(fallo);\n"
               "  SDL_WM_SetCaption(\"Mi ventana\", nullptr);\n}\nint Triple(int n) { return 3 * "
               "n; }\n",
               "", ""}),
      "  if (const int fallo = Abrir(480, 240, {21, 170, 48, 0}, nullptr, \"setam.ttf\")) return "
      "fallo;\n",
      "  Abrirla();\n");
  Fuente f;
  std::string error;
  ASSERT_TRUE(Cortar(s, "ventana.cpp", f, error)) << error;
  const DatosVentana v = VentanaDe(f);
  EXPECT_EQ(v.ancho, 640);
  EXPECT_EQ(v.alto, 400);
  EXPECT_EQ(v.textoTitulo, "Mi ventana");
}

// The pieces the designer owns, as bytes: whole lines with their own end
// where nothing else shares them, the tokens alone where something does,
// and none where owning them would break the user's code.
TEST(Piezas, SonLineasEnterasOSoloSusTokens) {
  struct Caso {
    const char *caso;
    std::string fuente;
    Papel papel;
    std::string widget, texto;  // "" when it is not the designer's
  };
  const std::string lf = Ventana({});
  const std::string crlf = Cambiado(Cambiado(lf, "\"hola\");\n", "\"hola\");\r\n"),
                                    "\n}\n\nvoid Fun", "\n}\r\n\nvoid Fun");
  const Caso casos[] = {
      {"Lf", lf, Papel::Sentencia, "TextoS2", "  TextoS2 = new TextoS(10, 60, (char*)\"hola\");\n"},
      {"Crlf", crlf, Papel::Sentencia, "TextoS2",
       "  TextoS2 = new TextoS(10, 60, (char*)\"hola\");\r\n"},
      {"SoloCr", SoloCr(lf), Papel::Sentencia, "TextoS2",
       "  TextoS2 = new TextoS(10, 60, (char*)\"hola\");\r"},
      {"ComentarioDetras", Cambiado(lf, "\"hola\");", "\"hola\");  // saludo"), Papel::Sentencia,
       "TextoS2", "  TextoS2 = new TextoS(10, 60, (char*)\"hola\");  // saludo\n"},
      // A backslash joins the line to the one before: no line of its own.
      {"TrasUnEmpalme", Cambiado(lf, "  TextoS2 = new", "  Contar(); \\\n  TextoS2 = new"),
       Papel::Sentencia, "TextoS2", "TextoS2 = new TextoS(10, 60, (char*)\"hola\");"},
      // A comment that goes on to the next line is the user's.
      {"ComentarioDeDosLineas", Cambiado(lf, "\"hola\");", "\"hola\"); /* uno\n dos */"),
       Papel::Sentencia, "TextoS2", "TextoS2 = new TextoS(10, 60, (char*)\"hola\");"},
      {"LlavesEnVariasLineas",
       Cambiado(lf, "if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();",
                "if (Bboton1->get(mouse_x, mouse_y)) {\n    FunBoton1();\n  }"),
       Papel::Prueba, "Bboton1",
       "  if (Bboton1->get(mouse_x, mouse_y)) {\n    FunBoton1();\n  }\n"},
      // Taking the test would leave its else behind.
      {"ConElse",
       Cambiado(lf, "FunBoton1();\n  if (TextoS2", "FunBoton1();\n  else Contar();\n  if (TextoS2"),
       Papel::Prueba, "Bboton1", ""},
      // Taking the pointer would leave its `static` behind.
      {"PunteroEstatico", Cambiado(lf, "Boton *Bboton1", "static Boton *Bboton1"), Papel::Puntero,
       "Bboton1", ""},
      // A text field's typing line is Teclado's, nowhere else.
      {"TeclaFueraDeTeclado",
       Cambiado(
           Ventana({"  TextoE3 = new TextoE(10, 100, (char*)\"campo\");\n",
                    "void Otra() {\n  if (EscribirCampo(TextoE3, keysym)) return;\n}\n", "", ""}),
           "void Eventos() {", "void Teclado(const SDL_keysym &keysym) {\n}\n\nvoid Eventos() {"),
       Papel::Tecla, "TextoE3", ""},
  };
  for (const Caso &c : casos) {
    Fuente f;
    std::string error;
    ASSERT_TRUE(Cortar(c.fuente, "ventana.cpp", f, error)) << c.caso << ": " << error;
    const Trozo *t = f.Buscar(c.papel, c.widget);
    EXPECT_EQ(t ? t->texto : "", c.texto) << c.caso;
  }
}

// A statement sharing its line with a comment before it: the comment and
// the line end stay, only the statement goes.
TEST(Borrar, LaSentenciaConUnComentarioDejaElComentario) {
  const std::string s = Cambiado(Ventana({}), "  TextoS2 = new", "  /* c */ TextoS2 = new");
  Fuente f;
  std::string error;
  ASSERT_TRUE(Cortar(s, "ventana.cpp", f, error)) << error;
  Historia h;
  for (const Widget &w : Widgets(f))
    if (w.Nombre() == "TextoS2") h.Hacer(f, Borrar(f, w));
  EXPECT_NE(f.Unir().find("  /* c */ \n}"), std::string::npos) << f.Unir();
}

// The first line end is the one new lines take, a lone CR too.
TEST(FinDeLinea, ElPrimeroDeLaFuente) {
  const std::string lf = Ventana({});
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const auto &[fuente, fin] : {std::pair{lf, "\n"}, {crlf, "\r\n"}, {SoloCr(lf), "\r"}}) {
    Fuente f;
    std::string error;
    ASSERT_TRUE(Cortar(fuente, "ventana.cpp", f, error)) << error;
    EXPECT_EQ(f.fin, fin);
  }
}

}  // namespace
