// A widget's text as the built window holds it, and its UTF-8 characters
// written as Latin-1 escapes: the toolkit draws a text's bytes as Latin-1,
// so the canvas must be given the bytes the compiler makes of the literal.
#include <gtest/gtest.h>

#include <string>

#include "llamada.h"
#include "texto.h"

using namespace disenador;

namespace {

std::string Veces(const std::string &s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

// A literal's body read: the bytes, whether it holds UTF-8, or the reason
// it is refused.
TEST(Bytes, SonLosDeLaVentanaConstruida) {
  struct Caso {
    std::string cuerpo, bytes;
    bool utf8;
    const char *error;
  };
  const Caso casos[] = {
      {"Hola", "Hola", false, nullptr},
      // UTF-8 stays as it is written: the built window draws "cafÃ©".
      {"caf\xc3\xa9", "caf\xc3\xa9", true, nullptr},
      {"\xe2\x82\xac y \xf0\x9f\x95\x90", "\xe2\x82\xac y \xf0\x9f\x95\x90", true, nullptr},
      // Latin-1 bytes are what the window draws right.
      {"caf\xe9", "caf\xe9", false, nullptr},
      {"\xe9\xe2", "\xe9\xe2", false, nullptr},
      // An escape is read, whatever the bytes it makes.
      {"caf\\351", "caf\xe9", false, nullptr},
      {"\\303\\251\\x41\\\"",
       "\xc3\xa9"
       "A\"",
       false, nullptr},
      // 19 characters fit, a UTF-8 one counting one, as once in Latin-1.
      {Veces("\xc3\xa9", 19), Veces("\xc3\xa9", 19), true, nullptr},
      {Veces("\xc3\xa9", 20), "", false, "texto de más de 19 caracteres"},
      {Veces("\xe9", 20), "", false, "texto de más de 19 caracteres"},
      {"a\\n", "", false, "texto con un escape que el dibujo no muestra: \\n"},
      {"\\400", "", false, "texto con un escape que no es un carácter Latin-1"},
      // A NUL byte as it stands ends the text, as \0 does: refused alike.
      {std::string("caf\0e", 5), "", false, "texto con un byte nulo"},
  };
  for (const Caso &c : casos) {
    std::string bytes, error;
    bool utf8 = !c.utf8;
    const bool leido = LeerBytes(c.cuerpo, bytes, utf8, error);
    EXPECT_EQ(leido, c.error == nullptr) << c.cuerpo << ": " << error;
    if (c.error != nullptr) {
      EXPECT_EQ(error, c.error) << c.cuerpo;
      continue;
    }
    EXPECT_EQ(bytes, c.bytes) << c.cuerpo;
    EXPECT_EQ(utf8, c.utf8) << c.cuerpo;
  }
}

// Each UTF-8 character becomes its Latin-1 octal escape, every other byte
// of the body stays, and the result reads as the Latin-1 text meant.
TEST(Latin1, SoloCambianLosCaracteresUtf8) {
  struct Caso {
    std::string cuerpo, latin1, leido;
  };
  const Caso casos[] = {
      {"caf\xc3\xa9", "caf\\351", "caf\xe9"},
      // A digit after it is not read into the escape.
      {"\xc3\xa9"
       "1",
       "\\3511",
       "\xe9"
       "1"},
      // Escapes are kept as written, also right before a UTF-8 character.
      {"\\x41\xc3\xb1\\\"\\\\\xc3\xad", "\\x41\\361\\\"\\\\\\355", "A\xf1\"\\\xed"},
      // A Latin-1 byte is no UTF-8 character: it stays.
      {"A\xf1o", "A\xf1o", "A\xf1o"},
      {"Hola", "Hola", "Hola"},
  };
  for (const Caso &c : casos) {
    std::string latin1, sinLatin1 = "x", bytes, error;
    ASSERT_TRUE(CuerpoLatin1(c.cuerpo, latin1, sinLatin1)) << c.cuerpo;
    EXPECT_EQ(latin1, c.latin1) << c.cuerpo;
    bool utf8 = true;
    ASSERT_TRUE(LeerBytes(latin1, bytes, utf8, error)) << latin1 << ": " << error;
    EXPECT_EQ(bytes, c.leido) << latin1;
    EXPECT_FALSE(utf8) << latin1;
  }
  // A character Latin-1 lacks: nothing is written, the character is named.
  std::string latin1, sinLatin1;
  EXPECT_FALSE(CuerpoLatin1("a\xc3\xa9 \xe2\x82\xac", latin1, sinLatin1));
  EXPECT_EQ(sinLatin1, "\xe2\x82\xac");
}

// On a text argument, the cast and the spacing around the literal stay.
TEST(Latin1, UnArgumentoGuardaSuMolde) {
  std::string nuevo, sinLatin1;
  ASSERT_TRUE(TextoLatin1("(char *) \"S\xc3\xad\"", nuevo, sinLatin1));
  EXPECT_EQ(nuevo, "(char *) \"S\\355\"");
  EXPECT_FALSE(TextoLatin1("42", nuevo, sinLatin1));
}

// What typing puts in a text: printable ASCII and printable Latin-1, "ÿ"
// (0xFF) the last of them; control characters and DEL never.
TEST(Tecleo, EntraLoQueLatin1Imprime) {
  const struct {
    unsigned c;
    bool entra;
  } casos[] = {{0x1f, false}, {0x20, true}, {0x7e, true}, {0x7f, false},
               {0x9f, false}, {0xa0, true}, {0xff, true}, {0x100, false}};
  for (const auto &c : casos) EXPECT_EQ(Imprimible(c.c), c.entra) << std::hex << c.c;
}

}  // namespace
