// The places of FILE's recovery files, as locks on parts of one file beside
// it. The locks are of the open file (not of the process), so that two in
// one process, as in a test, also keep each other out, and closing one
// never lets another go.
#include "cerrojo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "archivo.h"

namespace disenador {

namespace {

// Each place's part of the lock file, which holds its holder's process
// number as text.
constexpr off_t kParte = 12;

struct flock Parte(short tipo, int puesto) {
  struct flock parte {};
  parte.l_type = tipo;
  parte.l_whence = SEEK_SET;
  // Place 0 is the whole file.
  parte.l_start = puesto == 0 ? 0 : (puesto - 1) * kParte;
  parte.l_len = puesto == 0 ? 0 : kParte;
  return parte;
}

bool Existe(const std::string &ruta) {
  struct stat s {};
  return lstat(ruta.c_str(), &s) == 0;
}

}  // namespace

// 1 held now, 0 held by another, -1 the folder's file system keeps no locks.
int Cerrojo::Echar(int puesto) {
  struct flock parte = Parte(F_WRLCK, puesto);
  if (fcntl(fd_, F_OFD_SETLK, &parte) == 0) return 1;
  return errno == EAGAIN || errno == EACCES ? 0 : -1;
}

// Whether the lock file open is still the one by its name: the last
// designer to leave may have taken it away between the open and the lock.
bool Cerrojo::Sigue(const std::string &cerradura) const {
  struct stat abierta {
  }, nombrada{};
  return fstat(fd_, &abierta) == 0 && lstat(cerradura.c_str(), &nombrada) == 0 &&
         abierta.st_dev == nombrada.st_dev && abierta.st_ino == nombrada.st_ino;
}

int Cerrojo::Elegir(const std::string &archivo, bool conRecuperacion) {
  for (int puesto = 1; puesto <= kPuestos; ++puesto) {
    struct flock parte = Parte(F_WRLCK, puesto);
    if (fcntl(fd_, F_OFD_GETLK, &parte) != 0 || parte.l_type == F_UNLCK) continue;
    if (!compartido_) {
      char numero[kParte + 1] = {};
      if (pread(fd_, numero, kParte, (puesto - 1) * kParte) > 0)
        otro_ = static_cast<pid_t>(std::atol(numero));
    }
    compartido_ = true;
  }
  // The places with the recovery file wanted first, then any.
  for (bool cualquiera : {false, true})
    for (int puesto = 1; puesto <= kPuestos; ++puesto) {
      if (!cualquiera && Existe(Recuperacion(archivo, puesto)) != conRecuperacion) continue;
      const int echado = Echar(puesto);
      if (echado != 0) return echado > 0 ? puesto : 0;
    }
  return 0;
}

void Cerrojo::Tomar(const std::string &archivo, bool conRecuperacion) {
  Soltar();
  const std::string cerradura = Cerradura(archivo);
  for (int intento = 0; intento < 3; ++intento) {
    fd_ = open(cerradura.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    const int puesto = Elegir(archivo, conRecuperacion);
    if (puesto == 0 || !Sigue(cerradura)) {
      close(fd_);
      fd_ = -1;
      if (puesto == 0) return;
      compartido_ = false;
      otro_ = 0;
      continue;
    }
    puesto_ = puesto;
    cerradura_ = cerradura;
    char numero[kParte + 1];
    std::snprintf(numero, sizeof numero, "%11ld\n", static_cast<long>(getpid()));
    // A place whose holder's number could not be written is held all the same.
    const ssize_t escrito = pwrite(fd_, numero, kParte, (puesto - 1) * kParte);
    static_cast<void>(escrito);
    return;
  }
}

void Cerrojo::Soltar() {
  if (fd_ >= 0) {
    // The last designer on FILE takes the lock file away with it.
    if (Echar(0) > 0 && Sigue(cerradura_)) unlink(cerradura_.c_str());
    close(fd_);
  }
  fd_ = -1;
  puesto_ = 1;
  compartido_ = false;
  otro_ = 0;
}

}  // namespace disenador
