// The tokenizer under the window's reader: every source comes back byte for
// byte from its tokens, each construct of C++ that hides code (comments,
// literals, directives, backslash-newlines) is one token, and the line
// numbers count every kind of line end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexico.h"

using namespace disenador;

namespace {

std::string Unidos(const std::string &s, const std::vector<Token> &ts) {
  std::string r;
  size_t fin = 0;
  for (const Token &t : ts) {
    EXPECT_EQ(t.desde, fin) << "a gap or an overlap before byte " << t.desde;
    r += s.substr(t.desde, t.hasta - t.desde);
    fin = t.hasta;
  }
  return r;
}

// The code tokens' texts: what the reader looks at.
std::vector<std::string> Codigo(const std::string &s) {
  std::vector<std::string> r;
  for (const Token &t : Tokens(s))
    if (EsCodigo(t)) r.push_back(s.substr(t.desde, t.hasta - t.desde));
  return r;
}

struct Caso {
  const char *caso;
  std::string fuente;
  std::vector<std::string> codigo;  // the code tokens it holds
};

const std::vector<Caso> kCasos = {
    {"Comentarios", "a /* b { */ c // d }\ne", {"a", "c", "e"}},
    {"ComentarioContinuado", "// a \\\n b\nc", {"c"}},
    {"ComentarioSinCerrar", "a /* b", {"a"}},
    {"TextoConComillaYLlave",
     R"(puts("say \"{hi"); x)",
     {"puts", "(", "\"say \\\"{hi\"", ")", ";", "x"}},
    {"Caracteres", "c = '\\''; d = '\"';", {"c", "=", "'\\''", ";", "d", "=", "'\"'", ";"}},
    {"Crudo", "s = R\"x(a )\" \" b)x\"; t", {"s", "=", "R\"x(a )\" \" b)x\"", ";", "t"}},
    {"CrudoConPrefijos",
     "u8R\"(a)\" uR\"(b)\" UR\"(c)\" LR\"(d)\"",
     {"u8R\"(a)\"", "uR\"(b)\"", "UR\"(c)\"", "LR\"(d)\""}},
    {"Prefijos", "u8\"a\" u\"b\" U'c' L\"d\" u8x", {"u8\"a\"", "u\"b\"", "U'c'", "L\"d\"", "u8x"}},
    {"CrudoSinCerrar", "R\"(a\nb", {"R\"(a\nb"}},
    {"TextoSinCerrar", "\"a\nb", {"\"a", "b"}},
    {"Directiva", "#define A(x) \\\n  x + \"//\" /* y\n */ z\nb", {"b"}},
    {"DirectivaTrasEspacioYComentario", "  /* c */ # if 0\nx\n#endif\n", {"x"}},
    {"AlmohadillaEnMedio", "a # b", {"a", "#", "b"}},
    {"Empalme", "a\\\nb", {"a", "b"}},
    {"Numeros", "1'000 0x1p-3 .5e+2 1.f", {"1'000", "0x1p-3", ".5e+2", "1.f"}},
    {"Signos",
     "a->b==c=d<<=e::f...",
     {"a", "->", "b", "==", "c", "=", "d", "<<=", "e", "::", "f", "..."}},
    {"FinesDeLinea", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
    {"BytesSueltos", std::string("a\0b\xff@", 5), {"a", std::string("\0", 1), "b\xff", "@"}},
    {"Vacio", "", {}},
};

void PrintTo(const Caso &c, std::ostream *os) { *os << c.caso; }

class Lexico : public ::testing::TestWithParam<Caso> {};

TEST_P(Lexico, UnidosSonLaFuenteYSuCodigoEsElDeC) {
  const Caso &c = GetParam();
  const std::vector<Token> ts = Tokens(c.fuente);
  EXPECT_EQ(Unidos(c.fuente, ts), c.fuente);
  EXPECT_EQ(Codigo(c.fuente), c.codigo);
}

INSTANTIATE_TEST_SUITE_P(Fuentes, Lexico, ::testing::ValuesIn(kCasos),
                         [](const auto &info) { return std::string(info.param.caso); });

// LF, CRLF and a lone CR each end one line; a token spanning lines counts
// them, a `//` comment its backslash-joined lines too.
TEST(Lineas, CadaFinDeLineaEsUnaLinea) {
  const std::string s =
      "a\r\nb\rc\nd /* x\r\ny\rz */ e \\\r\nf\n\n#if 1 \\\n 2\ng\n// x \\\r\ny \\\nz \\\rw\nh";
  std::vector<std::pair<std::string, int>> vistos;
  for (const Token &t : Tokens(s))
    if (EsCodigo(t)) vistos.push_back({s.substr(t.desde, t.hasta - t.desde), t.linea});
  const std::vector<std::pair<std::string, int>> esperados = {
      {"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 6}, {"f", 7}, {"g", 11}, {"h", 16}};
  EXPECT_EQ(vistos, esperados);
}

TEST(Directivas, SuNombre) {
  const std::string s = "#if 0\n#  ifdef A\n# else\n#endif // x\n#\n";
  std::vector<std::string> nombres;
  for (const Token &t : Tokens(s))
    if (t.tipo == Tipo::Directiva) nombres.push_back(NombreDirectiva(s, t));
  EXPECT_EQ(nombres, (std::vector<std::string>{"if", "ifdef", "else", "endif", ""}));
}

// What the source leaves open is marked, so the reader can tell.
TEST(Abiertos, ComentarioYTextoSinCerrar) {
  for (const char *s : {"/* a", "\"a", "R\"(a", "'a"}) {
    const std::vector<Token> ts = Tokens(s);
    ASSERT_FALSE(ts.empty());
    EXPECT_TRUE(ts.front().abierto) << s;
  }
  EXPECT_FALSE(Tokens("/* a */").front().abierto);
}

}  // namespace
