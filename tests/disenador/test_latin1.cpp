// The edges of Latin-1: its last character, DEL and the first byte past
// ASCII, written and drawn as the built window and its title will have them.
#include <gtest/gtest.h>

#include <string>

#include "diseno.h"
#include "fuente.h"
#include "llamada.h"
#include "ordenes.h"

using namespace disenador;

namespace {

// ÿ (U+00FF) is the last character Latin-1 has: drawn, rewritten and read
// as one, where U+0100 is none.
TEST(Latin1, SuUltimoCaracterEsUnoMas) {
  EXPECT_EQ(ParaDibujar("\xc3\xbf"), "\xff");
  EXPECT_EQ(ParaDibujar("\xc4\x80"), "?");

  std::string latin1, sinLatin1;
  EXPECT_TRUE(CuerpoLatin1("\xc3\xbf", latin1, sinLatin1)) << sinLatin1;
  EXPECT_EQ(latin1, "\\377");
  EXPECT_FALSE(CuerpoLatin1("\xc4\x80", latin1, sinLatin1));
  EXPECT_EQ(sinLatin1, "\xc4\x80");
}

// A literal's body as text: DEL and every byte past ASCII are escapes, so
// the source stays printable ASCII; '~' is the last byte written as itself.
TEST(Latin1, LoQueNoSeImprimeSeEscribeEnOctal) {
  struct Caso {
    std::string texto, cuerpo;
  };
  const Caso casos[] = {
      {"~", "~"}, {"\x7f", "\\177"}, {"\x80", "\\200"}, {"\xff", "\\377"}, {"\x1f", "\\037"},
  };
  for (const Caso &c : casos) EXPECT_EQ(EscribirTexto(c.texto), c.cuerpo) << c.cuerpo;
}

// A title goes to the window manager as UTF-8: every byte from 0x80 on is
// written as its two UTF-8 bytes, 0x80 itself included.
TEST(Latin1, ElTituloEsUtf8DesdeElPrimerByteNoAscii) {
  EXPECT_EQ(EscribirTitulo("\x80"), "\xc2\x80");
  EXPECT_EQ(EscribirTitulo("\xff"), "\xc3\xbf");
  EXPECT_EQ(EscribirTitulo("\x7f"), "\\177");
}

// A title's body is read as UTF-8, as SDL takes it: a byte that begins no
// UTF-8 character, or a character Latin-1 lacks, is refused with its reason.
TEST(Latin1, ElTituloSeLeeComoUtf8) {
  struct Caso {
    std::string cuerpo, texto;
    const char *error;
  };
  const Caso casos[] = {
      {"caf\xc3\xa9 \xc3\xbf", "caf\xe9 \xff", nullptr},
      {"caf\xe9", "", "texto que no es UTF-8"},
      {"\xe2\x82\xac", "", "texto con un carácter que no tiene Latin-1"},
  };
  for (const Caso &c : casos) {
    std::string texto, error;
    EXPECT_EQ(LeerTexto(c.cuerpo, texto, error, 80), c.error == nullptr) << c.cuerpo;
    if (c.error == nullptr)
      EXPECT_EQ(texto, c.texto);
    else
      EXPECT_EQ(error, c.error) << c.cuerpo;
  }
}

}  // namespace

namespace {

// Ctrl+E on a list spin box whose entries hold, beside a UTF-8 one, a line
// that is no text entry of its own (a name the program fills in): the text
// is rewritten and that line kept as it was.
TEST(Latin1, UnaEntradaQueNoEsTextoSeQueda) {
  const char fuente[] = R"src(#include "objetos.h"

const char *dia = "Lunes";
SpinBoxS *SpinBoxS1 = nullptr;

void Creacion() {
  SpinBoxS1 = new SpinBoxS(10, 40, 70, 24);
  SpinBoxS1->Append("Sábado");
  SpinBoxS1->Append(dia);
}

void FunSpinBoxS1() {}

void Eventos() {
  if (SpinBoxS1->get(mouse_x, mouse_y) != 0) FunSpinBoxS1();
}

void Redibujado() { SpinBoxS1->Dibujar(); }
)src";
  Fuente f;
  std::string error;
  ASSERT_TRUE(Cortar(fuente, "ventana.cpp", f, error)) << error;
  const std::vector<Widget> ws = Widgets(f);
  ASSERT_EQ(ws.size(), 1u);
  ASSERT_TRUE(ws[0].utf8);
  std::string sinLatin1;
  Historia h;
  h.Hacer(f, ALatin1(f, ws, sinLatin1));
  EXPECT_EQ(sinLatin1, "");
  const std::string unido = f.Unir();
  EXPECT_NE(unido.find("SpinBoxS1->Append(\"S\\341bado\");\n  SpinBoxS1->Append(dia);\n"),
            std::string::npos)
      << unido;
}

}  // namespace
