// Saving a window source: the file ends with the new text or, when the
// write fails, as it was.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "archivo.h"
#include "archivos.h"

using namespace disenador;

namespace {

namespace fs = std::filesystem;

// The mask 07777 drops the file type and keeps the permissions with the setuid, setgid and sticky
// bits. When stat fails the test is marked failed but goes on, with mode 0.
mode_t Modo(const fs::path &p) {
  struct stat s {};
  EXPECT_EQ(stat(p.c_str(), &s), 0) << p;
  return s.st_mode & 07777;
}

class EnCarpeta : public CarpetaPropia {};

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
// the copy is flushed before it takes FILE's place, and the folder after.
TEST_F(EnCarpeta, DISABLED_SeVuelcaAntesDeRenombrar) {
  const char *registro = std::getenv("ORDEN_LLAMADAS");
  ASSERT_NE(registro, nullptr) << "run with LD_PRELOAD=orden_llamadas and ORDEN_LLAMADAS";
  fs::remove(registro);
  Poner(carpeta / "ventana.cpp", "viejo\n");
  std::string error;
  ASSERT_TRUE(EscribirArchivo(carpeta / "ventana.cpp", "nuevo\n", error)) << error;
  std::ifstream in(registro);
  std::vector<std::string> llamadas;
  for (std::string l; std::getline(in, l);) llamadas.push_back(l);
  // The rename names the copy, which was flushed before it.
  ASSERT_GE(llamadas.size(), 2u) << "the preload library noted too little";
  EXPECT_EQ(llamadas.back(), "fsync " + carpeta.string())
      << "the folder is flushed after the rename";
  const std::string &ultima = llamadas[llamadas.size() - 2];
  const std::string destino = (carpeta / "ventana.cpp").string();
  ASSERT_EQ(ultima.compare(0, 7, "rename "), 0) << ultima;
  ASSERT_EQ(ultima.substr(ultima.size() - destino.size()), destino) << ultima;
  const std::string copia = ultima.substr(7, ultima.size() - destino.size() - 8);
  bool volcada = false;
  for (size_t i = 0; i + 2 < llamadas.size(); ++i)
    volcada = volcada || llamadas[i] == "fsync " + copia || llamadas[i] == "fdatasync " + copia;
  EXPECT_TRUE(volcada) << "no flush of " << copia << " before its rename";
}

}  // namespace

namespace {

struct stat Estado(const fs::path &p) {
  struct stat s {};
  EXPECT_EQ(lstat(p.c_str(), &s), 0) << p << ": " << std::strerror(errno);
  return s;
}

// A link that names no file yet: the save creates that file, and the link stays.
TEST_F(EnCarpeta, UnEnlaceColganteCreaElArchivoQueNombra) {
  fs::create_symlink("nuevo.cpp", carpeta / "enlace.cpp");
  std::string error;
  ASSERT_TRUE(EscribirArchivo(carpeta / "enlace.cpp", "nuevo\n", error)) << error;
  EXPECT_TRUE(fs::is_symlink(carpeta / "enlace.cpp"));
  EXPECT_EQ(Contenido(carpeta / "nuevo.cpp"), "nuevo\n");
  EXPECT_EQ(Nombres(), (std::set<std::string>{"enlace.cpp", "nuevo.cpp"}));
}

// Hard links stay one file, and its extended attributes stay with it;
// either way nothing is left beside it.
TEST_F(EnCarpeta, LosEnlacesDurosYLosAtributosSeQuedan) {
  Poner(carpeta / "ventana.cpp", "viejo\n");
  fs::create_hard_link(carpeta / "ventana.cpp", carpeta / "otra.cpp");
  std::string error;
  ASSERT_TRUE(EscribirArchivo(carpeta / "ventana.cpp", "nuevo\n", error)) << error;
  EXPECT_EQ(Contenido(carpeta / "otra.cpp"), "nuevo\n") << "the hard link was split";
  EXPECT_EQ(Estado(carpeta / "ventana.cpp").st_nlink, 2u);
  EXPECT_EQ(Nombres(), (std::set<std::string>{"otra.cpp", "ventana.cpp"}));

  Poner(carpeta / "atributos.cpp", "viejo\n");
  if (setxattr((carpeta / "atributos.cpp").c_str(), "user.autor", "ana", 3, 0) != 0)
    GTEST_SKIP() << "this file system keeps no user attributes: " << std::strerror(errno);
  ASSERT_TRUE(EscribirArchivo(carpeta / "atributos.cpp", "nuevo\n", error)) << error;
  char valor[8] = {};
  EXPECT_EQ(getxattr((carpeta / "atributos.cpp").c_str(), "user.autor", valor, sizeof valor), 3)
      << std::strerror(errno);
  EXPECT_STREQ(valor, "ana");
  EXPECT_EQ(Contenido(carpeta / "atributos.cpp"), "nuevo\n");
}

// A name as long as a folder takes saves, and its recovery file fits beside it.
TEST_F(EnCarpeta, UnNombreDe255BytesSeGuarda) {
  for (size_t largo : {249u, 255u}) {
    const std::string nombre = std::string(largo - 4, 'v') + ".cpp";
    Poner(carpeta / nombre, "viejo\n");
    std::string error;
    EXPECT_TRUE(EscribirArchivo(carpeta / nombre, "nuevo\n", error)) << largo << ": " << error;
    EXPECT_EQ(Contenido(carpeta / nombre), "nuevo\n") << largo;
    const std::string recuperacion = Recuperacion((carpeta / nombre).string());
    EXPECT_EQ(fs::path(recuperacion).parent_path(), carpeta) << recuperacion;
    EXPECT_NE(recuperacion, (carpeta / nombre).string());
    EXPECT_TRUE(EscribirRecuperacion((carpeta / nombre).string(), "nuevo\n", error))
        << largo << ": " << error;
    fs::remove(carpeta / nombre);
    fs::remove(recuperacion);
  }
  EXPECT_TRUE(Nombres().empty());
}

// The recovery file of a name too long for its suffix is named by a hash
// of the name, which stays the same from one version to the next: a later
// designer still finds what an earlier one kept.
TEST(Recuperacion, UnNombreLargoSeLlamaComoAntes) {
  const std::string nombre = std::string(251, 'v') + ".cpp";
  EXPECT_EQ(Recuperacion("carpeta/" + nombre),
            "carpeta/." + std::string(228, 'v') + ".3e3f916804eb1b40.recupera");
}

// A save killed half-way (by the size limit's own signal): the next open
// takes away the new text's copy, or names the copy of what FILE held when
// FILE itself was being written.
TEST_F(EnCarpeta, UnGuardadoMuertoAMitadSeLimpiaOSeNombra) {
  const std::string viejo = "Boton *Bboton1 = nullptr;\n";
  for (const bool enlazado : {false, true}) {
    Poner(carpeta / "ventana.cpp", viejo);
    if (enlazado) fs::create_hard_link(carpeta / "ventana.cpp", carpeta / "otra.cpp");
    ASSERT_TRUE(GuardarCortado(carpeta / "ventana.cpp")) << enlazado;
    const std::vector<std::string> dichos = Restos((carpeta / "ventana.cpp").string());
    ASSERT_EQ(dichos.size(), 1u) << enlazado;
    if (enlazado) {
      const std::string copia = dichos[0].substr(dichos[0].rfind(' ') + 1);
      EXPECT_EQ(Contenido(copia), viejo) << dichos[0];
      EXPECT_EQ(dichos[0], (carpeta / "ventana.cpp").string() +
                               ": un guardado cortado; lo que tenía antes está en " + copia);
      EXPECT_EQ(Restos((carpeta / "ventana.cpp").string()), dichos) << "named again, not removed";
      fs::remove(copia);
      fs::remove(carpeta / "otra.cpp");
    } else {
      EXPECT_EQ(Contenido(carpeta / "ventana.cpp"), viejo);
      EXPECT_EQ(dichos[0].rfind((carpeta / "ventana.cpp").string() + ": borrado ", 0), 0u)
          << dichos[0];
    }
    EXPECT_EQ(Nombres(), (std::set<std::string>{"ventana.cpp"})) << enlazado;
  }
}

// Root saving another user's file leaves it theirs; a user who cannot give
// the copy beside FILE its owner or group, or cannot write FILE's folder,
// has FILE written in its place: the same file, owner and group.
TEST_F(EnCarpeta, ElDuenoYElGrupoSeQuedan) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to make files of other users";
  constexpr uid_t kNadie = 65534;
  struct Caso {
    const char *que;
    uid_t dueno;
    gid_t grupo;
    mode_t carpeta;
    bool comoNadie;
  } casos[] = {
      {"root saving a user's file", kNadie, kNadie, 0755, false},
      {"a group the user is not in", kNadie, 0, 0777, true},
      {"a file of another owner", 0, 0, 0777, true},
      {"a folder the user cannot write", kNadie, kNadie, 0755, true},
  };
  for (const Caso &c : casos) {
    const fs::path archivo = carpeta / "ventana.cpp";
    Poner(archivo, "viejo\n");
    ASSERT_EQ(chown(archivo.c_str(), c.dueno, c.grupo), 0) << std::strerror(errno);
    ASSERT_EQ(chmod(archivo.c_str(), 0666), 0);
    ASSERT_EQ(chmod(carpeta.c_str(), c.carpeta), 0);
    const struct stat antes = Estado(archivo);
    const pid_t hijo = fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
      if (c.comoNadie && (setgroups(0, nullptr) != 0 || setgid(kNadie) != 0 || setuid(kNadie) != 0))
        _exit(3);
      std::string error;
      const bool escrito = EscribirArchivo(archivo, "nuevo\n", error);
      if (!escrito) std::fprintf(stderr, "%s\n", error.c_str());
      _exit(escrito ? 0 : 1);
    }
    int estado = 0;
    ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << c.que << ": the save failed";
    const struct stat despues = Estado(archivo);
    EXPECT_EQ(Contenido(archivo), "nuevo\n") << c.que;
    EXPECT_EQ(despues.st_uid, antes.st_uid) << c.que;
    EXPECT_EQ(despues.st_gid, antes.st_gid) << c.que;
    EXPECT_EQ(despues.st_mode, antes.st_mode) << c.que;
    EXPECT_EQ(Nombres(), (std::set<std::string>{"ventana.cpp"})) << c.que;
    EXPECT_TRUE(Restos(archivo).empty()) << c.que << ": a copy left behind";
    fs::remove(archivo);
  }
  chmod(carpeta.c_str(), 0700);
}

// A file over the limit is refused before a byte of it is held: a sparse
// one of a gigabyte and a half reads as nothing on the disk.
TEST_F(EnCarpeta, UnArchivoDemasiadoGrandeSeRechaza) {
  const fs::path archivo = carpeta / "grande.cpp";
  Poner(archivo, "");
  for (const long long tam : {kTamanoMaximo + 1, 1536ll << 20}) {
    ASSERT_EQ(truncate(archivo.c_str(), static_cast<off_t>(tam)), 0) << std::strerror(errno);
    std::string bytes, error;
    bool existe = false;
    EXPECT_FALSE(LeerArchivo(archivo, bytes, existe, error)) << tam;
    EXPECT_EQ(error, archivo.string() + ": demasiado grande para editarlo (más de 64 MiB)");
    EXPECT_TRUE(bytes.empty());
  }
}

// What FILE was when read tells another program's save from none: a new
// file put in its place, and bytes changed with the size and time kept,
// which only the hash sees.
TEST_F(EnCarpeta, LaHuellaVeOtroGuardado) {
  const fs::path archivo = carpeta / "ventana.cpp";
  Poner(archivo, "viejo\n");
  std::string bytes, error;
  bool existe = false;
  Huella leida;
  ASSERT_TRUE(LeerArchivo(archivo, bytes, existe, error, &leida)) << error;
  EXPECT_TRUE(Igual(leida, Medir(archivo, true), true));
  EXPECT_TRUE(Igual(leida, Medir(archivo, false), false));

  const struct stat antes = Estado(archivo);
  Poner(archivo, "nueva\n");
  const struct timespec tiempos[2] = {antes.st_atim, antes.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, archivo.c_str(), tiempos, 0), 0);
  EXPECT_TRUE(Igual(leida, Medir(archivo, false), false)) << "size and time kept";
  EXPECT_FALSE(Igual(leida, Medir(archivo, true), true)) << "the hash sees new bytes";

  Poner(carpeta / "otra.cpp", "viejo\n");
  fs::rename(carpeta / "otra.cpp", archivo);
  EXPECT_FALSE(Igual(leida, Medir(archivo, false), false)) << "another file in FILE's place";
  fs::remove(archivo);
  EXPECT_FALSE(Igual(leida, Medir(archivo, true), true)) << "FILE gone";
  EXPECT_TRUE(Igual(Huella(), Medir(archivo, true), true));

  // A save's own Huella is what FILE then is.
  Huella escrita;
  ASSERT_TRUE(EscribirArchivo(archivo, "nuevo\n", error, &escrita)) << error;
  EXPECT_TRUE(Igual(escrita, Medir(archivo, true), true));
}

// The hash sees one byte changed anywhere in a FILE of several read
// blocks, size and time kept: at each of the first 32 offsets, in a later
// block and in the last bytes; and FILE read whole and FILE read in blocks
// give the same hash.
TEST_F(EnCarpeta, LaHuellaVeUnByteEnCualquierSitio) {
  const fs::path archivo = carpeta / "grande.cpp";
  std::string viejo;
  for (size_t i = 0; viejo.size() < 200'003; ++i) viejo += "int Rutina" + std::to_string(i) + ";\n";
  viejo.resize(200'003);
  Poner(archivo, viejo);
  std::string bytes, error;
  bool existe = false;
  Huella leida;
  ASSERT_TRUE(LeerArchivo(archivo, bytes, existe, error, &leida)) << error;
  ASSERT_TRUE(Igual(leida, Medir(archivo, true), true));
  const struct stat antes = Estado(archivo);
  std::vector<size_t> sitios;
  for (size_t i = 0; i < 32; ++i) sitios.push_back(i);
  for (size_t i : {size_t{65'536}, size_t{131'077}, viejo.size() - 31, viejo.size() - 1})
    sitios.push_back(i);
  for (size_t sitio : sitios) {
    std::string nuevo = viejo;
    nuevo[sitio] ^= 0x20;
    Poner(archivo, nuevo);
    const struct timespec tiempos[2] = {antes.st_atim, antes.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, archivo.c_str(), tiempos, 0), 0);
    EXPECT_FALSE(Igual(leida, Medir(archivo, true), true)) << sitio;
    Huella otra;
    ASSERT_TRUE(LeerArchivo(archivo, bytes, existe, error, &otra)) << error;
    EXPECT_TRUE(Igual(otra, Medir(archivo, true), true)) << sitio;
  }
}

// The recovery file is the user's alone, whatever the umask, and a link
// put in its place is replaced, never written through.
TEST_F(EnCarpeta, LaRecuperacionEsSoloDelUsuario) {
  const std::string archivo = (carpeta / "ventana.cpp").string();
  Poner(carpeta / "otro.cpp", "de otro\n");
  fs::create_symlink("otro.cpp", Recuperacion(archivo));
  const mode_t antes = umask(0);
  std::string error;
  const bool escrito = EscribirRecuperacion(archivo, "cambios\n", error);
  umask(antes);
  ASSERT_TRUE(escrito) << error;
  EXPECT_EQ(Recuperacion(archivo), (carpeta / ".ventana.cpp.recupera").string());
  EXPECT_FALSE(fs::is_symlink(Recuperacion(archivo)));
  EXPECT_EQ(Contenido(Recuperacion(archivo)), "cambios\n");
  EXPECT_EQ(Modo(Recuperacion(archivo)), 0600u);
  EXPECT_EQ(Contenido(carpeta / "otro.cpp"), "de otro\n");
  EXPECT_EQ(Nombres(), (std::set<std::string>{".ventana.cpp.recupera", "otro.cpp"}));
}

}  // namespace
