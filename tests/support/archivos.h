// Test support: a file's bytes read and written whole, as the tests of
// saving compare them, and a folder of its own for each test.
#ifndef TEST_ARCHIVOS_H
#define TEST_ARCHIVOS_H

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "archivo.h"

inline std::string Contenido(const std::filesystem::path &p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void Poner(const std::filesystem::path &p, const std::string &texto) {
  std::ofstream(p, std::ios::binary) << texto;
}

// A save of 1000 bytes over FILE killed midway: a child writes it under a
// file-size limit of 200 bytes, so the kernel ends it with SIGXFSZ as it
// writes. Whether it ended so.
inline bool GuardarCortado(const std::filesystem::path &archivo) {
  const pid_t hijo = fork();
  if (hijo < 0) return false;
  if (hijo == 0) {
    const struct rlimit corto = {200, 200};
    setrlimit(RLIMIT_FSIZE, &corto);
    std::string error;
    disenador::EscribirArchivo(archivo, std::string(1000, 'x'), error);
    _exit(0);
  }
  int estado = 0;
  return waitpid(hijo, &estado, 0) == hijo && WIFSIGNALED(estado) && WTERMSIG(estado) == SIGXFSZ;
}

// A folder of its own for each test, removed after it, and what it holds.
class CarpetaPropia : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string plantilla = (std::filesystem::temp_directory_path() / "disenador.XXXXXX").string();
    ASSERT_NE(mkdtemp(plantilla.data()), nullptr) << std::strerror(errno);
    carpeta = plantilla;
  }
  void TearDown() override { std::filesystem::remove_all(carpeta); }

  std::set<std::string> Nombres() const {
    std::set<std::string> nombres;
    for (const auto &e : std::filesystem::directory_iterator(carpeta))
      nombres.insert(e.path().filename());
    return nombres;
  }

  std::filesystem::path carpeta;
};

#endif
