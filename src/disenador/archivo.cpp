// Reading a window source, and saving one in its place.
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

// The copy takes the group and the permissions of the file a save replaces
// or, for a new one, what creating it would give under the umask. The group
// goes first: changing it afterwards would clear a setgid bit.
bool Permisos(int fd, const std::string &destino) {
  struct stat antes {};
  if (stat(destino.c_str(), &antes) == 0) {
    if (fchown(fd, static_cast<uid_t>(-1), antes.st_gid) != 0 && errno != EPERM) return false;
    return fchmod(fd, antes.st_mode & 07777) == 0;
  }
  const mode_t mascara = umask(0);
  umask(mascara);
  return fchmod(fd, 0666 & ~mascara) == 0;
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
  bool escrito = Permisos(fd, destino) && EscribirTodo(fd, texto) && fsync(fd) == 0;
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

bool LeerArchivo(const std::string &archivo, std::string &bytes, bool &existe, std::string &error) {
  bytes.clear();
  existe = false;
  struct stat s {};
  if (stat(archivo.c_str(), &s) != 0) {
    if (errno == ENOENT) return true;
    error = archivo + ": no se puede leer: " + std::strerror(errno);
    return false;
  }
  existe = true;
  if (S_ISDIR(s.st_mode)) {
    error = archivo + ": es una carpeta, no un archivo";
    return false;
  }
  if (!S_ISREG(s.st_mode)) {
    error = archivo + ": no es un archivo normal (un dispositivo, una tubería...)";
    return false;
  }
  const int fd = open(archivo.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = archivo + ": no se puede leer: " + std::strerror(errno);
    return false;
  }
  bytes.reserve(static_cast<size_t>(s.st_size));
  char bloque[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, bloque, sizeof bloque);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = archivo + ": no se puede leer: " + std::strerror(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    bytes.append(bloque, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

bool SoloLectura(const std::string &archivo) {
  struct stat s {};
  if (stat(archivo.c_str(), &s) != 0) return false;
  return (s.st_mode & 0222) == 0 || access(archivo.c_str(), W_OK) != 0;
}
