// Test support: a file's bytes read and written whole, as the tests of
// saving compare them.
#ifndef TEST_ARCHIVOS_H
#define TEST_ARCHIVOS_H

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

inline std::string Contenido(const std::filesystem::path &p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Poner(const std::filesystem::path &p, const std::string &texto) {
  std::ofstream(p, std::ios::binary) << texto;
}

#endif
