// C++ source cut into tokens without losing a byte: comments, string and
// character literals (raw ones too), preprocessor lines with their
// continuation lines, backslash-newlines, identifiers, numbers,
// punctuation, spacing and line ends each are one token, and the tokens
// joined are the source again. What the window's reader looks at is the
// code tokens; everything else is kept beside them. No SDL here.
#ifndef LEXICO_H
#define LEXICO_H

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace disenador {

enum class Tipo : unsigned char {
  Espacio,        // spaces and tabs
  Salto,          // one line end: LF, CRLF or a lone CR
  Empalme,        // a backslash and the line end it joins away
  Comentario,     // `// ...` up to its line end, or `/* ... */`
  Literal,        // a string or character literal, its prefix included
  Directiva,      // `#...` up to its line end, continuation lines included
  Identificador,  // a name or a keyword
  Numero,
  Signo  // punctuation: one operator, `->` or `==` as one
};

struct Token {
  size_t desde, hasta;  // its bytes in the source
  int linea;            // the line it starts on, from 1
  Tipo tipo;
  bool abierto;  // a comment or literal the source leaves open
};

// The source's tokens, in order; joined they are the source.
std::vector<Token> Tokens(const std::string &s);
// The same tokens in runs of a few hundred, in order, for a reader that
// keeps only some of them: no list of them all is made, and a run's
// tokens last only for its call. It needs nothing but the text, so a
// command may walk a whole file again whenever it is asked to, as the
// window's reader walks it once at open: the uses of a name in code are
// the Identificador tokens whose bytes are the name, since a comment, a
// literal or a directive is a token of its own and never one of them.
void Recorrer(const std::string &s, const std::function<void(const Token *, size_t)> &ver);

// Whether a token is code: not spacing, a line end, a comment or a directive.
inline bool EsCodigo(const Token &t) {
  return t.tipo == Tipo::Literal || t.tipo == Tipo::Identificador || t.tipo == Tipo::Numero ||
         t.tipo == Tipo::Signo;
}
// The directive's name: "if", "ifdef", "endif", ... ("" for a lone `#`).
std::string NombreDirectiva(const std::string &s, const Token &t);

}  // namespace disenador

#endif
