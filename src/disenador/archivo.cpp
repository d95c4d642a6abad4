#include "archivo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The file a save replaces: FILE or, when FILE is a link, the file it names.
std::string Destino(const std::string &archivo) {
  char *real = realpath(archivo.c_str(), nullptr);
  if (real == nullptr) return archivo;  // no such file yet
  std::string destino = real;
  std::free(real);
  return destino;
}

// The permissions of the file a save replaces or, for a new one, what
// creating it would give under the umask.
mode_t Permisos(const std::string &destino) {
  struct stat antes {};
  if (stat(destino.c_str(), &antes) == 0) return antes.st_mode & 07777;
  const mode_t mascara = umask(0);
  umask(mascara);
  return 0666 & ~mascara;
}

bool EscribirTodo(int fd, const std::string &texto) {
  const char *resto = texto.data();
  size_t falta = texto.size();
  while (falta > 0) {
    const ssize_t escrito = write(fd, resto, falta);
    if (escrito < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    resto += escrito;
    falta -= static_cast<size_t>(escrito);
  }
  return true;
}

bool Fallo(const std::string &archivo, int motivo, std::string &error) {
  error = archivo + ": no se pudo guardar: " + std::strerror(motivo);
  return false;
}

}  // namespace

bool EscribirArchivo(const std::string &archivo, const std::string &texto, std::string &error) {
  const std::string destino = Destino(archivo);
  std::string temporal = destino + ".XXXXXX";
  const int fd = mkstemp(temporal.data());
  if (fd < 0) return Fallo(archivo, errno, error);
  bool escrito = fchmod(fd, Permisos(destino)) == 0 && EscribirTodo(fd, texto) && fsync(fd) == 0;
  int motivo = errno;
  if (close(fd) != 0 && escrito) {
    escrito = false;
    motivo = errno;
  }
  if (escrito && std::rename(temporal.c_str(), destino.c_str()) != 0) {
    escrito = false;
    motivo = errno;
  }
  if (escrito) return true;
  unlink(temporal.c_str());
  return Fallo(archivo, motivo, error);
}
