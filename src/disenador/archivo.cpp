// Reading a window source, and saving one in its place.
#include "archivo.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace disenador {

namespace {

constexpr uint64_t kPrimo = 1099511628211ull;

// One step of the hashes below: FNV-1a over 8 bytes, with a shift to carry
// the high bits down.
uint64_t Paso(uint64_t h, uint64_t palabra) {
  h = (h ^ palabra) * kPrimo;
  return h ^ (h >> 29);
}

// The hash that names the files a save of FILE leaves beside it (and a
// recovery file's long name): names an older run wrote must still be
// found, so it never changes.
uint64_t Suma(const char *datos, size_t n) {
  uint64_t h = 14695981039346656037ull ^ n;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t palabra;
    std::memcpy(&palabra, datos + i, 8);
    h = Paso(h, palabra);
  }
  for (; i < n; ++i) h = (h ^ static_cast<unsigned char>(datos[i])) * kPrimo;
  return h;
}

// The hash of FILE's bytes in its Huella, enough to tell another program's
// bytes from ours: every save reads FILE whole for it, so it runs at memory
// speed, four independent chains over 32 bytes a step joined at the end.
// It is never written down, only compared within one run. Taken in runs:
// the whole length first, then the bytes in order, every run but the last
// a multiple of 32 bytes long.
struct Huellero {
  uint64_t h[4];
  explicit Huellero(size_t total)
      : h{14695981039346656037ull ^ total, 0x9e3779b97f4a7c15ull, 0xc2b2ae3d27d4eb4full,
          0x165667b19e3779f9ull} {}
  void Anadir(const char *datos, size_t n) {
    size_t i = 0;
    for (; i + 32 <= n; i += 32) {
      uint64_t palabras[4];
      std::memcpy(palabras, datos + i, 32);
      for (int c = 0; c < 4; ++c) h[c] = Paso(h[c], palabras[c]);
    }
    for (; i < n; ++i) h[0] = (h[0] ^ static_cast<unsigned char>(datos[i])) * kPrimo;
  }
  uint64_t Total() const { return Paso(Paso(Paso(h[0], h[1]), h[2]), h[3]); }
};

uint64_t SumaDeHuella(const char *datos, size_t n) {
  Huellero suma(n);
  suma.Anadir(datos, n);
  return suma.Total();
}

std::string Hex(uint64_t h) {
  char texto[17];
  std::snprintf(texto, sizeof texto, "%016llx", static_cast<unsigned long long>(h));
  return texto;
}

std::string Carpeta(const std::string &ruta) {
  const size_t barra = ruta.rfind('/');
  if (barra == std::string::npos) return ".";
  return barra == 0 ? "/" : ruta.substr(0, barra);
}

std::string Base(const std::string &ruta) {
  const size_t barra = ruta.rfind('/');
  return barra == std::string::npos ? ruta : ruta.substr(barra + 1);
}

std::string En(const std::string &carpeta, const std::string &nombre) {
  return carpeta == "/" ? "/" + nombre : carpeta + "/" + nombre;
}

Huella HuellaDe(const struct stat &s) {
  Huella h;
  h.existe = true;
  h.dispositivo = static_cast<unsigned long long>(s.st_dev);
  h.nodo = static_cast<unsigned long long>(s.st_ino);
  h.tamano = static_cast<long long>(s.st_size);
  h.segundos = static_cast<long long>(s.st_mtim.tv_sec);
  h.nanosegundos = static_cast<long long>(s.st_mtim.tv_nsec);
  return h;
}

// The file a save writes: FILE or, when FILE is a link, the file it names
// at the end of the chain, which need not exist yet.
std::string Destino(const std::string &archivo) {
  std::string ruta = archivo;
  for (int salto = 0; salto < 40; ++salto) {
    struct stat s {};
    if (lstat(ruta.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) return ruta;
    char destino[PATH_MAX];
    const ssize_t n = readlink(ruta.c_str(), destino, sizeof destino);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof destino) return ruta;
    const std::string a(destino, static_cast<size_t>(n));
    ruta = a[0] == '/' ? a : En(Carpeta(ruta), a);
  }
  return ruta;  // a loop of links: opening it says so
}

// The names a save of the file `destino` writes beside it start with a
// hash of its path, so they always fit in a folder's name length and the
// next open finds them.
std::string Prefijo(const std::string &destino) {
  char *real = realpath(Carpeta(destino).c_str(), nullptr);
  const std::string carpeta = real != nullptr ? real : Carpeta(destino);
  std::free(real);
  const std::string clave = En(carpeta, Base(destino));
  return "." + Hex(Suma(clave.data(), clave.size())) + ".";
}
constexpr const char *kNuevo = "nuevo-";  // the new text, before it takes FILE's place
constexpr const char *kAntes = "antes-";  // what FILE held, during an in-place write

// Where the copy of an in-place write goes when FILE's folder takes none.
std::string CarpetaTemporal() {
  const char *tmp = std::getenv("TMPDIR");
  return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

// Closes fd; false, with errno, when the close or what came before failed.
bool Cerrar(int fd, bool bien) {
  const int motivo = errno;
  if (close(fd) != 0 && bien) return false;
  errno = motivo;
  return bien;
}

// A flushed new file of `texto` under a fresh name that starts `plantilla`
// (its last six bytes XXXXXX); false, with errno, when it cannot be made.
bool Volcar(std::string &plantilla, const std::string &texto) {
  const int fd = mkstemp(plantilla.data());
  if (fd < 0) return false;
  if (Cerrar(fd, EscribirTodo(fd, texto) && fsync(fd) == 0)) return true;
  const int motivo = errno;
  unlink(plantilla.c_str());
  errno = motivo;
  return false;
}

// A rename is on the disk once the folder that holds it is.
void VolcarCarpeta(const std::string &carpeta) {
  const int fd = open(carpeta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The extended attributes of the file `de` on fd; false when one cannot be
// kept, and the copy would lose it.
bool CopiarAtributos(const std::string &de, int fd) {
  const ssize_t largo = listxattr(de.c_str(), nullptr, 0);
  if (largo < 0) return errno == ENOTSUP;
  std::string nombres(static_cast<size_t>(largo), '\0');
  const ssize_t n = listxattr(de.c_str(), nombres.data(), nombres.size());
  if (n < 0) return false;
  for (size_t i = 0; i < static_cast<size_t>(n); i += std::strlen(&nombres[i]) + 1) {
    const char *nombre = &nombres[i];
    const ssize_t tam = getxattr(de.c_str(), nombre, nullptr, 0);
    if (tam < 0) return false;
    std::string valor(static_cast<size_t>(tam), '\0');
    const ssize_t leido = getxattr(de.c_str(), nombre, valor.data(), valor.size());
    if (leido < 0 || fsetxattr(fd, nombre, valor.data(), static_cast<size_t>(leido), 0) != 0)
      return false;
  }
  return true;
}

// The copy beside FILE takes FILE's owner, group, permissions (setgid and
// sticky bits included: the owner goes first, as changing it clears them)
// and extended attributes, or, for a new file, the permissions `nuevo`.
// False when one of them cannot be kept.
bool Igualar(int fd, const std::string &destino, const struct stat *antes, mode_t nuevo) {
  if (antes == nullptr) return fchmod(fd, nuevo) == 0;
  return fchown(fd, antes->st_uid, antes->st_gid) == 0 && fchmod(fd, antes->st_mode & 07777) == 0 &&
         CopiarAtributos(destino, fd);
}

bool Fallo(const std::string &archivo, int motivo, std::string &error) {
  error = archivo + ": no se pudo guardar: " + std::strerror(motivo);
  return false;
}

enum class Via { Hecho, EnSuSitio, Fallo };

// The new text written beside FILE, flushed, put in its place.
Via Aparte(const std::string &destino, const std::string &texto, const struct stat *antes,
           mode_t nuevo, int &motivo) {
  std::string temporal = En(Carpeta(destino), Prefijo(destino) + kNuevo + "XXXXXX");
  const int fd = mkstemp(temporal.data());
  if (fd < 0) {
    motivo = errno;
    return antes != nullptr && (errno == EACCES || errno == EPERM) ? Via::EnSuSitio : Via::Fallo;
  }
  if (!Igualar(fd, destino, antes, nuevo)) {
    close(fd);
    unlink(temporal.c_str());
    return Via::EnSuSitio;
  }
  bool escrito = Cerrar(fd, EscribirTodo(fd, texto) && fsync(fd) == 0) &&
                 std::rename(temporal.c_str(), destino.c_str()) == 0;
  motivo = errno;
  if (!escrito) {
    unlink(temporal.c_str());
    return Via::Fallo;
  }
  VolcarCarpeta(Carpeta(destino));
  return Via::Hecho;
}

// FILE written over: a flushed copy of what it held first, beside it or,
// when its folder takes none, in the temporary folder; the copy goes once
// FILE is written and flushed. A write that fails puts the old bytes back.
bool EnSuSitio(const std::string &archivo, const std::string &destino, const std::string &texto,
               std::string &error) {
  std::string viejo;
  bool existe = false;
  if (!LeerArchivo(destino, viejo, existe, error)) return false;
  const std::string nombre = Prefijo(destino) + kAntes + "XXXXXX";
  std::string copia = En(Carpeta(destino), nombre);
  if (!Volcar(copia, viejo)) {
    copia = En(CarpetaTemporal(), nombre);
    if (!Volcar(copia, viejo)) return Fallo(archivo, errno, error);
  }
  const int fd = open(destino.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) {
    const int motivo = errno;
    unlink(copia.c_str());
    return Fallo(archivo, motivo, error);
  }
  if (Cerrar(fd, ftruncate(fd, 0) == 0 && EscribirTodo(fd, texto) && fsync(fd) == 0)) {
    unlink(copia.c_str());
    return true;
  }
  const int motivo = errno;
  const int otra = open(destino.c_str(), O_WRONLY | O_CLOEXEC);
  if (otra >= 0 &&
      Cerrar(otra, ftruncate(otra, 0) == 0 && EscribirTodo(otra, viejo) && fsync(otra) == 0)) {
    unlink(copia.c_str());
    return Fallo(archivo, motivo, error);
  }
  Fallo(archivo, motivo, error);
  error += "; lo que tenía está en " + copia;
  return false;
}

bool Recortar(const std::string &archivo, std::string &error) {
  error = archivo + ": demasiado grande para editarlo (más de " +
          std::to_string(kTamanoMaximo >> 20) + " MiB)";
  return false;
}

bool NoSeLee(const std::string &archivo, std::string &error) {
  error = archivo + ": no se puede leer: " + std::strerror(errno);
  return false;
}

}  // namespace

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

bool Igual(const Huella &a, const Huella &b, bool bytes) {
  if (a.existe != b.existe) return false;
  return !a.existe || (a.dispositivo == b.dispositivo && a.nodo == b.nodo && a.tamano == b.tamano &&
                       a.segundos == b.segundos && a.nanosegundos == b.nanosegundos &&
                       (!bytes || a.suma == b.suma));
}

namespace {

// FILE's hash read in blocks, never held whole, as a save reads a large
// FILE only to compare it; false when it cannot be read so, or its size
// changes as it is read.
bool SumaLeida(const std::string &archivo, Huella &h) {
  const int fd = open(archivo.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat s {};
  if (fstat(fd, &s) != 0 || !S_ISREG(s.st_mode) || s.st_size > kTamanoMaximo) {
    close(fd);
    return false;
  }
  Huellero suma(static_cast<size_t>(s.st_size));
  char bloque[1 << 16];  // a multiple of 32, filled whole but at the end
  long long leidos = 0;
  for (bool fin = false; !fin;) {
    size_t lleno = 0;
    while (lleno < sizeof bloque) {
      const ssize_t n = read(fd, bloque + lleno, sizeof bloque - lleno);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        close(fd);
        return false;
      }
      if (n == 0) {
        fin = true;
        break;
      }
      lleno += static_cast<size_t>(n);
    }
    leidos += static_cast<long long>(lleno);
    if (leidos > s.st_size) break;
    suma.Anadir(bloque, lleno);
  }
  close(fd);
  if (leidos != s.st_size) return false;
  h = HuellaDe(s);
  h.suma = suma.Total();
  return true;
}

}  // namespace

Huella Medir(const std::string &archivo, bool bytes) {
  Huella h;
  struct stat s {};
  if (stat(archivo.c_str(), &s) != 0) return h;
  if (!bytes) return HuellaDe(s);
  if (SumaLeida(archivo, h)) return h;
  std::string leidos, error;
  bool existe = false;
  if (!LeerArchivo(archivo, leidos, existe, error, &h)) {
    h = HuellaDe(s);
    h.suma = ~SumaDeHuella(leidos.data(), 0);  // unreadable: no text of ours matches it
  }
  return h;
}

bool EscribirArchivo(const std::string &archivo, const std::string &texto, std::string &error,
                     Huella *huella) {
  const std::string destino = Destino(archivo);
  struct stat antes {};
  const bool habia = stat(destino.c_str(), &antes) == 0;
  int motivo = 0;
  // A new file has what creating it would give under the umask.
  const mode_t mascara = umask(0);
  umask(mascara);
  // A hard link would be split by the rename.
  const Via via = habia && antes.st_nlink > 1
                      ? Via::EnSuSitio
                      : Aparte(destino, texto, habia ? &antes : nullptr, 0666 & ~mascara, motivo);
  if (via == Via::Fallo) return Fallo(archivo, motivo, error);
  if (via == Via::EnSuSitio && !EnSuSitio(archivo, destino, texto, error)) return false;
  if (huella != nullptr) {
    *huella = Medir(destino, false);
    huella->suma = SumaDeHuella(texto.data(), texto.size());
  }
  return true;
}

void ConservarMemoria() {
  // Blocks as large as the allocator lets the heap hold (32 MiB, 16 MiB on
  // a 32-bit build) come from the heap, and the heap keeps up to a few of
  // the largest FILEs' worth of free memory.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>((4 << 20) * sizeof(long)));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kTamanoMaximo));
}

bool LeerArchivo(const std::string &archivo, std::string &bytes, bool &existe, std::string &error,
                 Huella *huella) {
  bytes.clear();
  existe = false;
  if (huella != nullptr) *huella = Huella();
  struct stat s {};
  if (stat(archivo.c_str(), &s) != 0) {
    if (errno == ENOENT) return true;
    return NoSeLee(archivo, error);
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
  if (fd < 0) return NoSeLee(archivo, error);
  // What is read is what this descriptor's file held, even if FILE is replaced meanwhile.
  if (fstat(fd, &s) != 0 || s.st_size > kTamanoMaximo) {
    const bool grande = s.st_size > kTamanoMaximo;
    close(fd);
    return grande ? Recortar(archivo, error) : NoSeLee(archivo, error);
  }
  try {
    bytes.reserve(static_cast<size_t>(s.st_size));
    char bloque[1 << 16];
    for (;;) {
      const ssize_t n = read(fd, bloque, sizeof bloque);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        const bool bien = NoSeLee(archivo, error);
        close(fd);
        return bien;
      }
      if (n == 0) break;
      // A file that grows while it is read is held to the limit too.
      if (bytes.size() + static_cast<size_t>(n) > static_cast<size_t>(kTamanoMaximo)) {
        close(fd);
        return Recortar(archivo, error);
      }
      bytes.append(bloque, static_cast<size_t>(n));
    }
  } catch (const std::bad_alloc &) {
    close(fd);
    bytes.clear();
    bytes.shrink_to_fit();
    error = archivo + ": no cabe en la memoria para editarlo";
    return false;
  }
  close(fd);
  if (huella != nullptr) {
    *huella = HuellaDe(s);
    huella->suma = SumaDeHuella(bytes.data(), bytes.size());
  }
  return true;
}

bool SoloLectura(const std::string &archivo) {
  struct stat s {};
  if (stat(archivo.c_str(), &s) != 0) return false;
  return (s.st_mode & 0222) == 0 || access(archivo.c_str(), W_OK) != 0;
}

std::vector<std::string> Restos(const std::string &archivo) {
  std::vector<std::string> dichos;
  const std::string destino = Destino(archivo);
  const std::string prefijo = Prefijo(destino);
  for (const std::string &carpeta : {Carpeta(destino), CarpetaTemporal()}) {
    DIR *d = opendir(carpeta.c_str());
    if (d == nullptr) continue;
    while (const dirent *e = readdir(d)) {
      const std::string nombre = e->d_name;
      if (nombre.compare(0, prefijo.size(), prefijo) != 0) continue;
      const std::string resto = nombre.substr(prefijo.size()), ruta = En(carpeta, nombre);
      if (resto.compare(0, std::strlen(kNuevo), kNuevo) == 0 && unlink(ruta.c_str()) == 0)
        dichos.push_back(archivo + ": borrado " + ruta + ", lo que dejó un guardado cortado");
      else if (resto.compare(0, std::strlen(kAntes), kAntes) == 0)
        dichos.push_back(archivo + ": un guardado cortado; lo que tenía antes está en " + ruta);
    }
    closedir(d);
  }
  return dichos;
}

bool EscribirRecuperacion(const std::string &archivo, const std::string &texto, std::string &error,
                          int puesto) {
  const std::string recuperacion = Recuperacion(archivo, puesto);
  int motivo = 0;
  if (Aparte(recuperacion, texto, nullptr, 0600, motivo) == Via::Hecho) return true;
  return Fallo(recuperacion, motivo, error);
}

namespace {

// ".FILE" and `sufijo` in FILE's folder. A name near the longest a folder
// takes keeps its start and a hash of the whole.
std::string Junto(const std::string &archivo, const std::string &sufijo) {
  std::string base = Base(archivo);
  if (1 + base.size() + sufijo.size() > NAME_MAX)
    base = base.substr(0, NAME_MAX - 1 - sufijo.size() - 17) + "." +
           Hex(Suma(base.data(), base.size()));
  const size_t barra = archivo.rfind('/');
  return (barra == std::string::npos ? "" : archivo.substr(0, barra + 1)) + "." + base + sufijo;
}

}  // namespace

std::string Recuperacion(const std::string &archivo, int puesto) {
  const std::string sufijo = ".recupera";
  return Junto(archivo, puesto <= 1 ? sufijo : sufijo + "." + std::to_string(puesto));
}

std::string Cerradura(const std::string &archivo) { return Junto(archivo, ".cerrojo"); }

}  // namespace disenador
