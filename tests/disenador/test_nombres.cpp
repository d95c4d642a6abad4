// A widget renamed and reordered: the rename reaches every name the
// compiler reads and no comment or text, and refuses a name that would not
// build; the order moves a widget's statement and its lines past its
// neighbour's. Each is one step, undone byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "diseno.h"
#include "fuente.h"
#include "ordenes.h"

using namespace disenador;

namespace {

// Bboton1's name in comments and texts, in the user's own code and in a
// macro; a routine of the user's named as Bboton1's handler would be for
// another prefix, which stays.
const char kVentana[] = R"src(#include "objetos.h"

#define PRIMERO Bboton1
int pulsaciones = 0;
Boton *Bboton1 = nullptr;
SpinBoxS *SpinBoxS2 = nullptr;
TextoS *TextoS3 = nullptr;

void Creacion() {
  Bboton1 = new Boton(20, 20, 100, 24, "Bboton1");  // Bboton1 sale
  SpinBoxS2 = new SpinBoxS(200, 70, 70, 24);
  SpinBoxS2->Append("uno");
  SpinBoxS2->Append("dos");
  /* Bboton1 y FunBoton1 */
  TextoS3 = new TextoS(10, 200, (char*)"Hola");
  Bboton1->SetValue(pulsaciones);
}

void FunBoton1() { Fquit = 1; }
void FunSpinBoxS2() {}
void FunTextoS3() {}
void Bboton1x() { PRIMERO->Dibujar(true); }

void Eventos() {
  if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();
  if (SpinBoxS2->get(mouse_x, mouse_y) != 0) FunSpinBoxS2();
  if (TextoS3->get(mouse_x, mouse_y)) FunTextoS3();
}

void Redibujado() {
  Bboton1->Dibujar(false);
  SpinBoxS2->Dibujar();
  TextoS3->Dibujar();
}
)src";

Fuente Abrir(const std::string &s) {
  Fuente f;
  std::string error;
  EXPECT_TRUE(Cortar(s, "ventana.cpp", f, error)) << error << "\n" << s;
  return f;
}

const Widget &De(const std::vector<Widget> &ws, const std::string &nombre) {
  for (const Widget &w : ws)
    if (w.Nombre() == nombre) return w;
  throw std::runtime_error("no widget " + nombre);
}

std::string Cambiado(std::string s, const std::string &de, const std::string &a) {
  const size_t i = s.find(de);
  if (i == std::string::npos) throw std::runtime_error("no text " + de);
  return s.replace(i, de.size(), a);
}

std::vector<std::string> Nombres(const Fuente &f) {
  std::vector<std::string> ns;
  for (const Widget &w : Widgets(f)) ns.push_back(w.Nombre());
  return ns;
}

// What each name is refused for, by the start of the reason; "" takes it.
TEST(Renombrar, QueNombreToma) {
  const struct {
    const char *nombre, *rechazo;
  } casos[] = {
      {"Salir", ""},
      {"_b2", ""},
      {"sale", ""},     // only in a comment
      {"Hola", ""},     // only in a text
      {"Bboton1", ""},  // its own name: nothing to do
      {"", "nombre:  no es un identificador"},
      {"2boton", "nombre: 2boton no es un identificador"},
      {"mi boton", "nombre: mi boton no es un identificador"},
      {"bot\xf3n", "nombre: bot\xf3n no es un identificador"},
      {"Bboton1->x", "nombre: Bboton1->x no es un identificador"},
      {"while", "nombre: while es una palabra reservada"},
      {"char16_t", "nombre: char16_t es una palabra reservada"},
      {"xor_eq", "nombre: xor_eq es una palabra reservada"},
      {"thread_local", "nombre: thread_local es una palabra reservada"},
      {"TextoS3", "nombre: TextoS3 ya se usa"},
      {"pulsaciones", "nombre: pulsaciones ya se usa"},
      {"Creacion", "nombre: Creacion ya se usa"},
      {"PRIMERO", "nombre: PRIMERO ya se usa"},      // a macro's name
      {"Bboton1x", "nombre: Bboton1x ya se usa"},    // a routine's
      {"Bboton2", ""},                               // FunBoton2 is free
      {"Bboton3", ""},                               // FunBoton3 too
      {"SpinBoxS2", "nombre: SpinBoxS2 ya se usa"},  // another widget's
      // A routine's name of the window's, though this one has none.
      {"Repaint", "nombre: no se leería: archivo:10: nombre de una rutina de la ventana"},
  };
  const Fuente f = Abrir(kVentana);
  const std::vector<Widget> ws = Widgets(f);
  const Widget &w = De(ws, "Bboton1");
  for (const auto &c : casos) {
    const std::string rechazo = RechazoNombre(f, w, c.nombre);
    EXPECT_EQ(rechazo.substr(0, std::string(c.rechazo).size()), c.rechazo)
        << c.nombre << ": " << rechazo;
    EXPECT_EQ(rechazo.empty(), std::string(c.rechazo).empty()) << c.nombre << ": " << rechazo;
  }
  // The handler's new name must be free too: FunSpinBoxS2 is the list's.
  EXPECT_EQ(RechazoNombre(f, De(Widgets(f), "TextoS3"), "SpinBoxS2x"), "");
  const std::string s = std::string(kVentana) + "void FunSalir() {}\n";
  const Fuente g = Abrir(s);
  EXPECT_EQ(RechazoNombre(g, De(Widgets(g), "Bboton1"), "Salir"),
            "nombre: FunSalir ya se usa en el archivo");
}

// Every name the compiler reads takes the new one, the handler's too; the
// comments, the texts and the routine Bboton1x keep theirs.
TEST(Renombrar, CambiaLoQueLeeElCompilador) {
  std::string esperado = kVentana;
  for (const auto &[de, a] : std::vector<std::pair<const char *, const char *>>{
           {"#define PRIMERO Bboton1", "#define PRIMERO Salir"},
           {"Boton *Bboton1", "Boton *Salir"},
           {"  Bboton1 = new", "  Salir = new"},
           {"  Bboton1->SetValue", "  Salir->SetValue"},
           {"void FunBoton1()", "void FunSalir()"},
           {"if (Bboton1->get(mouse_x, mouse_y)) FunBoton1();",
            "if (Salir->get(mouse_x, mouse_y)) FunSalir();"},
           {"  Bboton1->Dibujar(false);", "  Salir->Dibujar(false);"}})
    esperado = Cambiado(esperado, de, a);
  Fuente f = Abrir(kVentana);
  Historia h;
  h.Hacer(f, Renombrar(f, De(Widgets(f), "Bboton1"), "Salir"));
  EXPECT_EQ(f.Unir(), esperado);
  ASSERT_EQ(h.Hechas().size(), 1u);
  EXPECT_EQ(Nombres(Abrir(f.Unir())), (std::vector<std::string>{"Salir", "SpinBoxS2", "TextoS3"}));
  // Its pieces are the new name's: deleting it finds every line of it.
  {
    Fuente borrada = f;
    Historia hb;
    hb.Hacer(borrada, Borrar(borrada, De(Widgets(borrada), "Salir")));
    const std::string s = borrada.Unir();
    for (const char *linea : {"Boton *Salir", "Salir = new", "Salir->get", "Salir->Dibujar"})
      EXPECT_EQ(s.find(linea), std::string::npos) << linea << "\n" << s;
  }
  ASSERT_TRUE(h.Deshacer(f));
  EXPECT_EQ(f.Unir(), kVentana);
  // And undone, they are the old name's again.
  EXPECT_NE(f.Buscar(Papel::Dibujo, "Bboton1"), nullptr);
  EXPECT_EQ(f.Buscar(Papel::Dibujo, "Salir"), nullptr);
  ASSERT_TRUE(h.Rehacer(f));
  EXPECT_EQ(f.Unir(), esperado);
  EXPECT_NE(f.Buscar(Papel::Manejador, "Salir"), nullptr);
}

// The handler follows the class's prefix: Bboton7's is FunBoton7, a list
// spin box's FunNAME; its entries' lines take the new name.
TEST(Renombrar, ElManejadorSigueAlNombre) {
  Fuente f = Abrir(kVentana);
  Historia h;
  h.Hacer(f, Renombrar(f, De(Widgets(f), "Bboton1"), "Bboton7"));
  h.Hacer(f, Renombrar(f, De(Widgets(f), "SpinBoxS2"), "Dias"));
  const std::string s = f.Unir();
  for (const char *linea : {"void FunBoton7() { Fquit = 1; }", "void FunDias() {}",
                            "  Dias->Append(\"uno\");\n  Dias->Append(\"dos\");",
                            "if (Dias->get(mouse_x, mouse_y) != 0) FunDias();"})
    EXPECT_NE(s.find(linea), std::string::npos) << linea << "\n" << s;
  const Fuente g = Abrir(s);
  EXPECT_EQ(De(Widgets(g), "Dias").entradas, (std::vector<std::string>{"uno", "dos"}));
}

// A locked statement is never written: a locked widget keeps its name, and
// a name a locked statement reads cannot change.
TEST(Renombrar, LoBloqueadoNoCambia) {
  const std::string s = Cambiado(kVentana, "TextoS3 = new TextoS(10, 200, (char*)\"Hola\");",
                                 "TextoS3 = new TextoS(Bboton1->x, 200, (char*)\"Hola\");");
  const Fuente f = Abrir(s);
  ASSERT_EQ(f.bloqueos.size(), 1u);
  EXPECT_EQ(RechazoNombre(f, De(Widgets(f), "Bboton1"), "Salir"),
            "nombre: la sentencia bloqueada de la línea 15 usa Bboton1");
  EXPECT_EQ(RechazoNombre(f, De(Widgets(f), "SpinBoxS2"), "Dias"), "");
  const std::string b = Cambiado(kVentana, "TextoS3 = new TextoS(10, 200, (char*)\"Hola\");",
                                 "if (1) { TextoS3 = new TextoS(10, 200, (char*)\"Hola\"); }");
  const Fuente g = Abrir(b);
  EXPECT_EQ(RechazoNombre(g, De(Widgets(g), "TextoS3"), "Otro").substr(0, 10), "bloqueado:");
}

// The widgets' lines in Creacion, Eventos and Redibujado in order, each
// up to its `=` or `->`.
std::string Orden3(const std::string &s) {
  std::string lineas;
  for (size_t i = 0; i < s.size();) {
    const size_t fin = std::min(s.find('\n', i), s.size());
    const std::string l = s.substr(i, fin - i);
    i = fin + 1;
    if (l.compare(0, 2, "  ") != 0) continue;
    for (const char *p : {"= new", "->get(", "->Dibujar(", "->Append("})
      if (l.find(p) != std::string::npos) {
        lineas += l.substr(0, l.find_first_of("=-")) + "|";
        break;
      }
  }
  return lineas;
}

// Raising and lowering: the statement goes past its neighbour's, the
// entries right after it along, and its lines in Eventos and Redibujado
// past the neighbour's; the code between stays after both.
TEST(Reordenar, PasaAlVecino) {
  const struct {
    const char *caso, *widget;
    bool despues;
    const char *orden;  // the widgets then, Creacion's, Eventos' and Redibujado's lines
  } casos[] = {
      {"raise the first", "Bboton1", true,
       "  SpinBoxS2 |  SpinBoxS2|  SpinBoxS2|  Bboton1 |  TextoS3 |  if (SpinBoxS2|  if "
       "(Bboton1|  if (TextoS3|  SpinBoxS2|  Bboton1|  TextoS3|"},
      {"lower the second", "SpinBoxS2", false,
       "  SpinBoxS2 |  SpinBoxS2|  SpinBoxS2|  Bboton1 |  TextoS3 |  if (SpinBoxS2|  if "
       "(Bboton1|  if (TextoS3|  SpinBoxS2|  Bboton1|  TextoS3|"},
      {"raise the list past the label", "SpinBoxS2", true,
       "  Bboton1 |  TextoS3 |  SpinBoxS2 |  SpinBoxS2|  SpinBoxS2|  if (Bboton1|  if "
       "(TextoS3|  if (SpinBoxS2|  Bboton1|  TextoS3|  SpinBoxS2|"},
  };
  for (const auto &c : casos) {
    Fuente f = Abrir(kVentana);
    Historia h;
    const std::vector<Widget> ws = Widgets(f);
    size_t i = 0;
    while (ws[i].Nombre() != c.widget) ++i;
    std::string porque;
    Orden o = Reordenar(f, ws, i, c.despues, porque);
    EXPECT_EQ(porque, "") << c.caso;
    h.Hacer(f, std::move(o));
    const std::string s = f.Unir();
    EXPECT_EQ(Orden3(s), c.orden) << c.caso << "\n" << s;
    // The comment and the user's line stay where they were, after the lists' entries.
    EXPECT_NE(s.find("  /* Bboton1 y FunBoton1 */\n"), std::string::npos) << c.caso;
    EXPECT_NE(s.find("  Bboton1->SetValue(pulsaciones);\n}"), std::string::npos) << c.caso;
    Abrir(s);
    ASSERT_TRUE(h.Deshacer(f));
    EXPECT_EQ(f.Unir(), kVentana) << c.caso;
    ASSERT_TRUE(h.Rehacer(f));
    EXPECT_EQ(f.Unir(), s) << c.caso;
  }
}

// The widgets' order, which Tab and the list go through, is the new one,
// and the file opened again has it.
TEST(Reordenar, ElOrdenDeLosWidgets) {
  Fuente f = Abrir(kVentana);
  Historia h;
  std::string porque;
  h.Hacer(f, Reordenar(f, Widgets(f), 0, true, porque));
  h.Hacer(f, Reordenar(f, Widgets(f), 1, true, porque));
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"SpinBoxS2", "TextoS3", "Bboton1"}));
  EXPECT_EQ(Nombres(Abrir(f.Unir())), Nombres(f));
  h.Hacer(f, Reordenar(f, Widgets(f), 2, false, porque));
  EXPECT_EQ(Nombres(f), (std::vector<std::string>{"SpinBoxS2", "Bboton1", "TextoS3"}));
  EXPECT_EQ(porque, "");
}

// No step at either end, nor past a locked statement, and the reason said.
TEST(Reordenar, LoQueNoSeMueve) {
  Fuente f = Abrir(kVentana);
  std::string porque;
  EXPECT_TRUE(Reordenar(f, Widgets(f), 0, false, porque).pasos.empty());
  EXPECT_EQ(porque, "Bboton1 ya es el primero");
  EXPECT_TRUE(Reordenar(f, Widgets(f), 2, true, porque).pasos.empty());
  EXPECT_EQ(porque, "TextoS3 ya es el último");
  const std::string s =
      Cambiado(kVentana, "  SpinBoxS2 = new SpinBoxS(200, 70, 70, 24);",
               "#ifdef GRANDE\n  SpinBoxS2 = new SpinBoxS(200, 70, 70, 24);\n#else\n"
               "  SpinBoxS2 = new SpinBoxS(200, 70, 90, 24);\n#endif");
  Fuente g = Abrir(s);
  porque.clear();
  const std::vector<Widget> ws = Widgets(g);
  ASSERT_EQ(ws[0].Nombre(), "Bboton1");
  EXPECT_TRUE(Reordenar(g, ws, 0, true, porque).pasos.empty());
  EXPECT_EQ(porque.substr(0, 47), "no se reordena junto a una sentencia bloqueada:");
}

}  // namespace
