// The small rules about characters and lines that the reader, the model,
// the commands and the window share. No SDL here.
#ifndef TEXTO_H
#define TEXTO_H

#include <cctype>
#include <string>
#include <vector>

namespace disenador {

// Spacing between a statement's parts: a space, a tab or a line end.
inline bool Blanco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// A character of a C++ name.
inline bool Letra(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
// The text without its spacing at either end.
inline std::string Recortar(const std::string &s) {
  size_t a = 0, b = s.size();
  while (a < b && Blanco(s[a])) ++a;
  while (b > a && Blanco(s[b - 1])) --b;
  return s.substr(a, b - a);
}
// The text's lines, each with its own line end ('\n'); the last one without
// it when the text does not end in one.
inline std::vector<std::string> LineasDe(const std::string &texto) {
  std::vector<std::string> lineas;
  for (size_t i = 0; i < texto.size();) {
    size_t n = texto.find('\n', i);
    n = n == std::string::npos ? texto.size() : n + 1;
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
