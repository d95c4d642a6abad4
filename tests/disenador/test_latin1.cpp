// The edges of Latin-1: its last character, DEL and the first byte past
// ASCII, written and drawn as the built window and its title will have them.
#include <gtest/gtest.h>

#include <string>

#include "llamada.h"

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
