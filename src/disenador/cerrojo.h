// Which of FILE's recovery files a running designer keeps, so that two
// designers on one FILE never write over or remove each other's.
#ifndef CERROJO_H
#define CERROJO_H

#include <sys/types.h>
#include <string>

namespace disenador {

// The most designers on one FILE that keep recovery files of their own.
constexpr int kPuestos = 99;

// A place among FILE's recovery files, held by a lock on the part of FILE's
// Cerradura that is the place's, which goes with the designer: a designer
// killed leaves its place free and its recovery file for the next to open.
// The lock file is never renamed over, as the recovery files are.
class Cerrojo {
 public:
  Cerrojo() = default;
  Cerrojo(const Cerrojo &) = delete;
  Cerrojo &operator=(const Cerrojo &) = delete;
  ~Cerrojo() { Soltar(); }

  // Lets a place held go, then holds the first free place of FILE's: with
  // `conRecuperacion`, first one that has a recovery file left (a designer
  // that ended without saving), else first one without. Where no lock can be
  // had (a folder that cannot be written, every place held) the place is the
  // first, as with a single designer.
  void Tomar(const std::string &archivo, bool conRecuperacion);
  // Lets the place go; the lock file goes with the last designer's place.
  void Soltar();

  int Puesto() const { return puesto_; }
  // Whether Tomar saw another designer holding a place of FILE's, and the
  // process of the lowest such place's (0 if it had not put it down yet).
  bool Compartido() const { return compartido_; }
  pid_t Otro() const { return otro_; }

 private:
  int Elegir(const std::string &archivo, bool conRecuperacion);
  int Echar(int puesto);
  bool Sigue(const std::string &cerradura) const;

  int fd_ = -1;
  std::string cerradura_;
  int puesto_ = 1;
  bool compartido_ = false;
  pid_t otro_ = 0;
};

}  // namespace disenador

#endif
