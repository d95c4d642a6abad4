// Saving a window source: the file ends with the new text or, when the
// write fails, as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "archivo.h"

namespace {

namespace fs = std::filesystem;

// A file that does not open reads as an empty string, so a comparison with non-empty text also
// proves that the file is there. Binary mode keeps every byte as stored.
std::string Contenido(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// bytes are written out before the caller goes on.
void Poner(const fs::path &p, const std::string &texto) {
  std::ofstream(p, std::ios::binary) << texto;
}

// The mask 07777 drops the file type and keeps the permissions with the setuid, setgid and sticky
// bits. When stat fails the test is marked failed but goes on, with mode 0.
mode_t Modo(const fs::path &p) {
  struct stat s {};
  EXPECT_EQ(stat(p.c_str(), &s), 0) << p;
  return s.st_mode & 07777;
}

// A folder of its own for each test, and what it holds.
class EnCarpeta : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string plantilla = (fs::temp_directory_path() / "archivo.XXXXXX").string();
    // mkdtemp writes the folder's name over the six X's, so it needs the string's own buffer, and
    // carpeta can only be set afterwards.
    ASSERT_NE(mkdtemp(plantilla.data()), nullptr) << std::strerror(errno);
    carpeta = plantilla;
  }
  void TearDown() override { fs::remove_all(carpeta); }

  // A set, because a directory is listed in no fixed order. Comparing the whole set also exposes
  // any working copy a save left behind.
  std::set<std::string> Nombres() const {
    std::set<std::string> nombres;
    for (const auto &e : fs::directory_iterator(carpeta)) nombres.insert(e.path().filename());
    return nombres;
  }

  fs::path carpeta;
};

TEST_F(EnCarpeta, UnArchivoNuevoTomaLosPermisosDeLaMascara) {
  // The mask belongs to the whole process, so it is put back before the first ASSERT, which could
  // leave the test early. A new file's usual 0666 without the bits of 027 gives the 0640 expected
  // below.
  const mode_t antes = umask(027);
  std::string error;
  const bool escrito = EscribirArchivo(carpeta / "ventana.cpp", "nuevo\n", error);
  umask(antes);
  ASSERT_TRUE(escrito) << error;
  EXPECT_EQ(Contenido(carpeta / "ventana.cpp"), "nuevo\n");
  EXPECT_EQ(Modo(carpeta / "ventana.cpp"), 0640u);
  EXPECT_EQ(Nombres(), (std::set<std::string>{"ventana.cpp"})) << "nothing left beside it";
}

TEST_F(EnCarpeta, UnArchivoQueEstabaGuardaSusPermisos) {
  // The old text is longer than the new one, so overwriting without truncating would leave a tail
  // that the content check sees. Mode 0604 is one that a common mask such as 022 would not give a
  // new file (0644).
  Poner(carpeta / "ventana.cpp", "viejo, y mas largo que el nuevo\n");
  fs::permissions(carpeta / "ventana.cpp", static_cast<fs::perms>(0604));
  std::string error;
  ASSERT_TRUE(EscribirArchivo(carpeta / "ventana.cpp", "nuevo\n", error)) << error;
  EXPECT_EQ(Contenido(carpeta / "ventana.cpp"), "nuevo\n");
  EXPECT_EQ(Modo(carpeta / "ventana.cpp"), 0604u);
  EXPECT_EQ(Nombres(), (std::set<std::string>{"ventana.cpp"}));
}

TEST_F(EnCarpeta, UnEnlaceSigueSiendoEnlace) {
  Poner(carpeta / "real.cpp", "viejo\n");
  // The target is relative, so it resolves from the link's own folder. A rename onto the link's
  // name would turn it into a regular file and leave real.cpp with the old text; the checks below
  // catch both.
  fs::create_symlink("real.cpp", carpeta / "enlace.cpp");
  std::string error;
  ASSERT_TRUE(EscribirArchivo(carpeta / "enlace.cpp", "nuevo\n", error)) << error;
  EXPECT_TRUE(fs::is_symlink(carpeta / "enlace.cpp"));
  EXPECT_EQ(Contenido(carpeta / "real.cpp"), "nuevo\n");
  EXPECT_EQ(Nombres(), (std::set<std::string>{"enlace.cpp", "real.cpp"}));
}

// A size limit below the new text stops the write half-way, as a full disk
// would.
TEST_F(EnCarpeta, UnaEscrituraFallidaDejaElArchivoComoEstaba) {
  const std::string viejo = "Boton *Bboton1 = nullptr;\n";
  Poner(carpeta / "ventana.cpp", viejo);
  struct rlimit limite {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limite), 0);
  // Only the soft limit drops, to 100 bytes; keeping the hard limit lets the test raise it again.
  // The old text, 26 bytes, was written before this and fits, while the 1000 new bytes do not.
  const struct rlimit corto = {100, limite.rlim_max};
  // By default SIGXFSZ kills the process at the limit; ignored, it lets the write fail with EFBIG,
  // the reason the message must end with.
  const auto senal = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &corto), 0);
  std::string error;
  const bool escrito = EscribirArchivo(carpeta / "ventana.cpp", std::string(1000, 'x'), error);
  // Limit and signal are restored before any check, since they hold for the whole process and
  // would also affect a report that the test program writes to a file.
  setrlimit(RLIMIT_FSIZE, &limite);
  std::signal(SIGXFSZ, senal);
  EXPECT_FALSE(escrito);
  EXPECT_EQ(error,
            (carpeta / "ventana.cpp").string() + ": no se pudo guardar: " + std::strerror(EFBIG));
  EXPECT_EQ(Contenido(carpeta / "ventana.cpp"), viejo);
  EXPECT_EQ(Nombres(), (std::set<std::string>{"ventana.cpp"})) << "the half-written copy is gone";
}

TEST_F(EnCarpeta, UnaCarpetaQueNoExisteLoDice) {
  std::string error;
  // The missing part is the parent folder. The error must name the path asked for, and the empty
  // listing shows that the folder was not created on the way.
  EXPECT_FALSE(EscribirArchivo(carpeta / "no" / "ventana.cpp", "nuevo\n", error));
  EXPECT_EQ(error, (carpeta / "no" / "ventana.cpp").string() +
                       ": no se pudo guardar: " + std::strerror(ENOENT));
  EXPECT_TRUE(Nombres().empty());
}

}  // namespace

namespace {

TEST_F(EnCarpeta, GuardaLosBitsSetgidYSticky) {
  Poner(carpeta / "ventana.cpp", "viejo\n");
  // 03755 is setgid (02000) plus sticky (01000) plus 0755. Reading it back first separates a file
  // system that drops these bits from a save that loses them.
  ASSERT_EQ(chmod((carpeta / "ventana.cpp").c_str(), 03755), 0) << std::strerror(errno);
  ASSERT_EQ(Modo(carpeta / "ventana.cpp"), 03755u)
      << "this file system keeps no setgid or sticky bit";
  std::string error;
  ASSERT_TRUE(EscribirArchivo(carpeta / "ventana.cpp", "nuevo\n", error)) << error;
  EXPECT_EQ(Contenido(carpeta / "ventana.cpp"), "nuevo\n");
  EXPECT_EQ(Modo(carpeta / "ventana.cpp"), 03755u);
}

// Without any write bit a file is read-only, for root too; a new file is not.
TEST_F(EnCarpeta, SinPermisoDeEscrituraEsDeSoloLectura) {
  Poner(carpeta / "ventana.cpp", "viejo\n");
  EXPECT_FALSE(SoloLectura(carpeta / "ventana.cpp"));
  fs::permissions(carpeta / "ventana.cpp", static_cast<fs::perms>(0444));
  EXPECT_TRUE(SoloLectura(carpeta / "ventana.cpp"));
  EXPECT_FALSE(SoloLectura(carpeta / "nueva.cpp"));
}

// A directory, a device and a file that cannot be read each say what they are.
TEST_F(EnCarpeta, LeerDiceQueEsLoQueNoSeLee) {
  // A link to itself, so following it never ends and the system reports ELOOP.
  fs::create_symlink("bucle.cpp", carpeta / "bucle.cpp");
  // The explicit length 6 counts a, CR, LF, b, NUL and c; without it the string would stop at the
  // NUL, after 4 bytes.
  Poner(carpeta / "ventana.cpp", std::string("a\r\nb\0c", 6));
  struct Caso {
    std::string archivo, error;
  } casos[] = {
      {carpeta.string(), carpeta.string() + ": es una carpeta, no un archivo"},
      {"/dev/null", "/dev/null: no es un archivo normal (un dispositivo, una tubería...)"},
      {(carpeta / "bucle.cpp").string(),
       (carpeta / "bucle.cpp").string() + ": no se puede leer: " + std::strerror(ELOOP)},
  };
  for (const Caso &c : casos) {
    std::string bytes, error;
    bool existe = false;
    EXPECT_FALSE(LeerArchivo(c.archivo, bytes, existe, error)) << c.archivo;
    EXPECT_EQ(error, c.error);
  }
  std::string bytes, error;
  bool existe = false;
  ASSERT_TRUE(LeerArchivo(carpeta / "ventana.cpp", bytes, existe, error)) << error;
  EXPECT_TRUE(existe);
  EXPECT_EQ(bytes, std::string("a\r\nb\0c", 6)) << "every byte, as it is";
  // A missing file is a success with existe false, not an error. existe is still true from the
  // call before, so this also shows that LeerArchivo resets it.
  ASSERT_TRUE(LeerArchivo(carpeta / "nueva.cpp", bytes, existe, error)) << error;
  EXPECT_FALSE(existe);
}

// Run under the preload library orden_llamadas, which notes each flush and
// rename in the file ORDEN_LLAMADAS names (ctest's archivo.OrdenDeLlamadas):
// the copy is flushed before it takes FILE's place.
TEST_F(EnCarpeta, DISABLED_SeVuelcaAntesDeRenombrar) {
  const char *registro = std::getenv("ORDEN_LLAMADAS");
  ASSERT_NE(registro, nullptr) << "run with LD_PRELOAD=orden_llamadas and ORDEN_LLAMADAS";
  // The library appends to the record, so lines of an earlier run must go first. Poner neither
  // flushes nor renames, so it adds none.
  fs::remove(registro);
  Poner(carpeta / "ventana.cpp", "viejo\n");
  std::string error;
  ASSERT_TRUE(EscribirArchivo(carpeta / "ventana.cpp", "nuevo\n", error)) << error;
  std::ifstream in(registro);
  std::vector<std::string> llamadas;
  for (std::string l; std::getline(in, l);) llamadas.push_back(l);
  // The rename names the copy, which was flushed before it.
  ASSERT_FALSE(llamadas.empty()) << "the preload library noted nothing";
  // The rename has to be the last call noted: a flush after it, even of the folder, would fail the
  // next check.
  const std::string &ultima = llamadas.back();
  const std::string destino = (carpeta / "ventana.cpp").string();
  ASSERT_EQ(ultima.compare(0, 7, "rename "), 0) << ultima;
  ASSERT_EQ(ultima.substr(ultima.size() - destino.size()), destino) << ultima;
  // The line is "rename ", the copy, a space and the destination, so 7 + 1 characters besides the
  // two paths. For "rename /t/c /t/v", 16 long with a destination of 4, the length is 16 - 4 - 8 =
  // 4, giving "/t/c".
  const std::string copia = ultima.substr(7, ultima.size() - destino.size() - 8);
  bool volcada = false;
  // Stops before the last line, the rename itself. Flush lines carry the path read from
  // /proc/self/fd and the rename line the path as passed, so they match only when both are the
  // same text.
  for (size_t i = 0; i + 1 < llamadas.size(); ++i)
    volcada = volcada || llamadas[i] == "fsync " + copia || llamadas[i] == "fdatasync " + copia;
  EXPECT_TRUE(volcada) << "no flush of " << copia << " before its rename";
}

}  // namespace
