// The small rules about characters and lines that the reader, the model,
// the commands and the window share. No SDL here.
#ifndef TEXTO_H
#define TEXTO_H

#include <cctype>
#include <string>
#include <vector>

namespace disenador {

// Spacing between a statement's parts, as the compiler takes it: a space,
// a tab, a line end, a vertical tab or a form feed.
inline bool Blanco(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
// A character of a C++ name.
inline bool Letra(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
// The text without its spacing at either end.
inline std::string Recortar(const std::string &s) {
  size_t a = 0, b = s.size();
  while (a < b && Blanco(s[a])) ++a;
  while (b > a && Blanco(s[b - 1])) --b;
  return s.substr(a, b - a);
}
// Where the line of a piece's text that starts at i ends, past its line
// end: LF, CRLF or a lone CR, as the reader takes them; new lines end as
// the file's first line does, which may be any of them.
inline size_t FinDeLinea(const std::string &texto, size_t i) {
  const size_t n = texto.find_first_of("\r\n", i);
  if (n == std::string::npos) return texto.size();
  return texto.compare(n, 2, "\r\n") == 0 ? n + 2 : n + 1;
}
// The text's lines, each with its own line end; the last one without it
// when the text does not end in one.
inline std::vector<std::string> LineasDe(const std::string &texto) {
  std::vector<std::string> lineas;
  for (size_t i = 0; i < texto.size();) {
    const size_t n = FinDeLinea(texto, i);
    lineas.push_back(texto.substr(i, n - i));
    i = n;
  }
  return lineas;
}
// A typed character a text takes: printable ASCII or printable Latin-1.
constexpr bool Imprimible(unsigned c) {
  return (c >= 0x20 && c < 0x7f) || (c >= 0xa0 && c <= 0xff);
}

}  // namespace disenador

#endif
