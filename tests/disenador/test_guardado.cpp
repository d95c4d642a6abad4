// Saves at the edges of keeping a file what it is: a chain of links, an
// in-place write of a shorter text or one the disk refuses, another file
// put in FILE's place with its time kept, the leftovers of a killed save
// found whatever spelling of FILE's path opens it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "archivos.h"
#include "cerrojo.h"

using namespace disenador;

namespace {

namespace fs = std::filesystem;

fs::path CarpetaNueva() {
  std::string plantilla = (fs::temp_directory_path() / "guardado.XXXXXX").string();
  if (mkdtemp(plantilla.data()) == nullptr) return {};
  return plantilla;
}

std::set<std::string> Nombres(const fs::path &carpeta) {
  std::set<std::string> nombres;
  for (const auto &e : fs::directory_iterator(carpeta)) nombres.insert(e.path().filename());
  return nombres;
}

class Guardado : public ::testing::Test {
 protected:
  void SetUp() override {
    carpeta = CarpetaNueva();
    ASSERT_FALSE(carpeta.empty()) << std::strerror(errno);
  }
  void TearDown() override { fs::remove_all(carpeta); }

  // A save in a child whose files may grow to `limite` bytes, a write past
  // it failing with EFBIG (its signal ignored) instead of killing the
  // child; whether EscribirArchivo said it saved. The child's temporary
  // folder is `temporal`.
  bool GuardarConLimite(const fs::path &archivo, const std::string &texto, rlim_t limite,
                        const fs::path &temporal) {
    const pid_t hijo = fork();
    if (hijo == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      setenv("TMPDIR", temporal.c_str(), 1);
      const struct rlimit corto = {limite, limite};
      setrlimit(RLIMIT_FSIZE, &corto);
      std::string error;
      _exit(EscribirArchivo(archivo, texto, error) ? 0 : 1);
    }
    int estado = 0;
    EXPECT_EQ(waitpid(hijo, &estado, 0), hijo);
    EXPECT_TRUE(WIFEXITED(estado)) << "the child ended by signal " << WTERMSIG(estado);
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
  }

  fs::path carpeta;
};

// Every link of a chain stays a link, and the file at its end takes the text.
TEST_F(Guardado, UnaCadenaDeEnlacesLlegaAlArchivo) {
  Poner(carpeta / "real.cpp", "viejo\n");
  fs::create_symlink("medio.cpp", carpeta / "enlace.cpp");
  fs::create_directory(carpeta / "sub");
  fs::create_symlink("../real.cpp", carpeta / "sub" / "real.cpp");
  fs::create_symlink("sub/real.cpp", carpeta / "medio.cpp");
  std::string error;
  ASSERT_TRUE(EscribirArchivo(carpeta / "enlace.cpp", "nuevo\n", error)) << error;
  EXPECT_TRUE(fs::is_symlink(carpeta / "enlace.cpp"));
  EXPECT_TRUE(fs::is_symlink(carpeta / "medio.cpp"));
  EXPECT_TRUE(fs::is_symlink(carpeta / "sub" / "real.cpp"));
  EXPECT_EQ(Contenido(carpeta / "real.cpp"), "nuevo\n");
  EXPECT_EQ(Nombres(carpeta),
            (std::set<std::string>{"enlace.cpp", "medio.cpp", "real.cpp", "sub"}));
}

// A file of several hard links is written in place: a shorter text leaves
// nothing of the longer one after it.
TEST_F(Guardado, EnSuSitioUnTextoMasCortoNoDejaCola) {
  Poner(carpeta / "ventana.cpp", "Boton *Bboton1 = nullptr;\nBoton *Bboton2 = nullptr;\n");
  fs::create_hard_link(carpeta / "ventana.cpp", carpeta / "otra.cpp");
  std::string error;
  ASSERT_TRUE(EscribirArchivo(carpeta / "ventana.cpp", "corto\n", error)) << error;
  EXPECT_EQ(Contenido(carpeta / "otra.cpp"), "corto\n");
  EXPECT_EQ(Nombres(carpeta), (std::set<std::string>{"otra.cpp", "ventana.cpp"}));
}

// An in-place write the disk refuses (here the file size limit) leaves FILE
// with its old bytes and no copy behind, in its folder or the temporary
// one, whether the copy of the old bytes could be made or not.
TEST_F(Guardado, EnSuSitioUnaEscrituraRehusadaDejaLoQueHabia) {
  struct Caso {
    size_t viejo, nuevo;
    const char *que;
  };
  const Caso casos[] = {
      {100, 1000, "the new text goes past the limit"},
      {300, 1000, "the old text's copy goes past it too"},
  };
  const fs::path temporal = CarpetaNueva();
  ASSERT_FALSE(temporal.empty());
  for (const Caso &c : casos) {
    const std::string viejo(c.viejo, 'v');
    Poner(carpeta / "ventana.cpp", viejo);
    fs::create_hard_link(carpeta / "ventana.cpp", carpeta / "otra.cpp");
    EXPECT_FALSE(
        GuardarConLimite(carpeta / "ventana.cpp", std::string(c.nuevo, 'n'), 200, temporal))
        << c.que;
    EXPECT_EQ(Contenido(carpeta / "ventana.cpp"), viejo) << c.que;
    EXPECT_EQ(Nombres(carpeta), (std::set<std::string>{"otra.cpp", "ventana.cpp"})) << c.que;
    EXPECT_TRUE(Nombres(temporal).empty()) << c.que;
    fs::remove(carpeta / "otra.cpp");
  }
  fs::remove_all(temporal);
}

// Another file put in FILE's place, of the same size and time, is another
// file all the same: the watcher, which reads no bytes, sees it by its node.
TEST_F(Guardado, OtroArchivoEnSuLugarConSuHoraSeVe) {
  const fs::path archivo = carpeta / "ventana.cpp";
  Poner(archivo, "viejo\n");
  const Huella leida = Medir(archivo, false);
  struct stat antes {};
  ASSERT_EQ(stat(archivo.c_str(), &antes), 0);
  Poner(carpeta / "otra.cpp", "nuevo\n");
  const struct timespec tiempos[2] = {antes.st_atim, antes.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, (carpeta / "otra.cpp").c_str(), tiempos, 0), 0);
  fs::rename(carpeta / "otra.cpp", archivo);
  EXPECT_FALSE(Igual(leida, Medir(archivo, false), false));
}

// A save killed half-way in place leaves the copy of what FILE held; the
// next open names it whichever spelling of FILE's path it is given, and
// finds it in the temporary folder too, where it goes when FILE's folder
// takes none.
TEST_F(Guardado, LoQueDejaUnGuardadoCortadoSeNombraDesdeCualquierRuta) {
  const fs::path archivo = carpeta / "ventana.cpp";
  Poner(archivo, "viejo\n");
  fs::create_hard_link(archivo, carpeta / "otra.cpp");
  ASSERT_TRUE(GuardarCortado(archivo));
  const std::vector<std::string> dichos = Restos(archivo.string());
  ASSERT_EQ(dichos.size(), 1u);
  const fs::path copia = dichos[0].substr(dichos[0].rfind(' ') + 1);

  const std::string otraRuta = (carpeta / "." / "ventana.cpp").string();
  EXPECT_EQ(Restos(otraRuta).size(), 1u) << otraRuta;

  const fs::path temporal = CarpetaNueva();
  ASSERT_FALSE(temporal.empty());
  fs::rename(copia, temporal / copia.filename());
  const char *antes = std::getenv("TMPDIR");
  const std::string tmpdir = antes != nullptr ? antes : "";
  setenv("TMPDIR", temporal.c_str(), 1);
  const std::vector<std::string> enTemporal = Restos(archivo.string());
  if (antes != nullptr)
    setenv("TMPDIR", tmpdir.c_str(), 1);
  else
    unsetenv("TMPDIR");
  ASSERT_EQ(enTemporal.size(), 1u);
  EXPECT_EQ(enTemporal[0], archivo.string() + ": un guardado cortado; lo que tenía antes está en " +
                               (temporal / copia.filename()).string());
  fs::remove_all(temporal);
}

// The recovery files' names, of every place, and the lock file's fit a
// folder on both sides of the length at which the file's own name has to be
// shortened to make them, and stay apart.
TEST_F(Guardado, LaRecuperacionCabeJuntoACualquierNombre) {
  for (size_t largo : {235u, 236u, 241u, 244u, 245u, 246u, 247u, 255u}) {
    const std::string nombre = std::string(largo - 4, 'v') + ".cpp";
    const fs::path archivo = carpeta / nombre;
    std::set<std::string> hechos;
    for (int puesto : {1, 2, 10, kPuestos}) {
      std::string error;
      EXPECT_TRUE(EscribirRecuperacion(archivo.string(), "nuevo\n", error, puesto))
          << largo << ", " << puesto << ": " << error;
      const fs::path recuperacion = Recuperacion(archivo.string(), puesto);
      EXPECT_EQ(Contenido(recuperacion), "nuevo\n") << largo << ", " << puesto;
      hechos.insert(recuperacion.filename());
    }
    Cerrojo cerrojo;
    cerrojo.Tomar(archivo.string(), false);
    EXPECT_EQ(cerrojo.Puesto(), 3) << largo;
    EXPECT_TRUE(fs::exists(Cerradura(archivo.string()))) << largo;
    hechos.insert(fs::path(Cerradura(archivo.string())).filename());
    EXPECT_EQ(Nombres(carpeta), hechos) << largo;
    for (const std::string &hecho : hechos) EXPECT_LE(hecho.size(), 255u) << hecho;
    cerrojo.Soltar();
    for (const auto &e : fs::directory_iterator(carpeta)) fs::remove(e.path());
  }
}

// A file of just the limit's size is read whole; the refusal is for larger ones.
TEST_F(Guardado, UnArchivoDelTamanoMaximoSeLee) {
  const fs::path archivo = carpeta / "grande.cpp";
  Poner(archivo, "");
  ASSERT_EQ(truncate(archivo.c_str(), static_cast<off_t>(kTamanoMaximo)), 0)
      << std::strerror(errno);
  std::string bytes, error;
  bool existe = false;
  EXPECT_TRUE(LeerArchivo(archivo, bytes, existe, error)) << error;
  EXPECT_EQ(bytes.size(), static_cast<size_t>(kTamanoMaximo));
}

}  // namespace

namespace {

// A new file in a folder the user cannot write is refused with that reason,
// not with one from an in-place write of a file that is not there. The
// folder takes no writes; root's child gives up root, which would write it.
TEST(GuardadoSinPermiso, UnArchivoNuevoEnUnaCarpetaAjenaDiceElMotivo) {
  const fs::path carpeta = CarpetaNueva();
  ASSERT_FALSE(carpeta.empty());
  const fs::path archivo = carpeta / "nueva.cpp";
  ASSERT_EQ(chmod(carpeta.c_str(), 0500), 0);
  int tubo[2];
  ASSERT_EQ(pipe(tubo), 0);
  const pid_t hijo = fork();
  if (hijo == 0) {
    close(tubo[0]);
    if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
    std::string error;
    const bool escrito = EscribirArchivo(archivo.string(), "nuevo\n", error);
    (void)!write(tubo[1], error.data(), error.size());
    _exit(escrito ? 1 : 0);
  }
  close(tubo[1]);
  std::string error;
  char bloque[512];
  for (ssize_t n; (n = read(tubo[0], bloque, sizeof bloque)) > 0;)
    error.append(bloque, static_cast<size_t>(n));
  close(tubo[0]);
  int estado = 0;
  ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
  chmod(carpeta.c_str(), 0700);
  fs::remove_all(carpeta);
  ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0)
      << "status " << estado << ": " << error;
  EXPECT_EQ(error, archivo.string() + ": no se pudo guardar: " + std::strerror(EACCES));
}

}  // namespace
