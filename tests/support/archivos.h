// Test support: a file's bytes read and written whole, as the tests of
// saving compare them.
#ifndef TEST_ARCHIVOS_H
#define TEST_ARCHIVOS_H

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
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

#endif
