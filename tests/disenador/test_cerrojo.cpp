// The places of FILE's recovery files: which one each designer on FILE
// holds, the names they give, and a place left by a killed designer.
#include "cerrojo.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "archivo.h"
#include "archivos.h"

using namespace disenador;

namespace {

namespace fs = std::filesystem;

class Puestos : public CarpetaPropia {
 protected:
  void SetUp() override {
    CarpetaPropia::SetUp();
    archivo = (carpeta / "ventana.cpp").string();
  }

  std::string archivo;
};

TEST(NombresDeRecuperacion, CadaPuestoTieneElSuyo) {
  const struct {
    std::string archivo;
    int puesto;
    std::string recuperacion;
  } casos[] = {
      {"ventana.cpp", 1, ".ventana.cpp.recupera"},
      {"ventana.cpp", 2, ".ventana.cpp.recupera.2"},
      {"a/b/ventana.cpp", 1, "a/b/.ventana.cpp.recupera"},
      {"a/b/ventana.cpp", kPuestos, "a/b/.ventana.cpp.recupera.99"},
      {"/ventana.cpp", 3, "/.ventana.cpp.recupera.3"},
  };
  for (const auto &c : casos)
    EXPECT_EQ(Recuperacion(c.archivo, c.puesto), c.recuperacion) << c.puesto;
  EXPECT_EQ(Cerradura("a/b/ventana.cpp"), "a/b/.ventana.cpp.cerrojo");
}

// Designers taking places one after another, each with its lock open as a
// running designer keeps it: the first has the plain name, the next the
// lowest free place, and each sees that another one holds FILE.
TEST_F(Puestos, CadaDisenadorTomaElPrimeroLibre) {
  Cerrojo primero, segundo, tercero;
  primero.Tomar(archivo, true);
  EXPECT_EQ(primero.Puesto(), 1);
  EXPECT_FALSE(primero.Compartido());
  EXPECT_EQ(Nombres(), std::set<std::string>{".ventana.cpp.cerrojo"});
  segundo.Tomar(archivo, true);
  EXPECT_EQ(segundo.Puesto(), 2);
  EXPECT_TRUE(segundo.Compartido());
  EXPECT_EQ(segundo.Otro(), getpid());
  tercero.Tomar(archivo, true);
  EXPECT_EQ(tercero.Puesto(), 3);
  // A place let go is the next one's; the others keep theirs.
  segundo.Soltar();
  EXPECT_EQ(segundo.Puesto(), 1);
  Cerrojo cuarto;
  cuarto.Tomar(archivo, true);
  EXPECT_EQ(cuarto.Puesto(), 2);
  // The lock file goes with the last place held, not before.
  for (Cerrojo *c : {&primero, &tercero}) {
    EXPECT_EQ(Nombres(), std::set<std::string>{".ventana.cpp.cerrojo"});
    c->Soltar();
  }
  cuarto.Soltar();
  EXPECT_TRUE(Nombres().empty());
}

// A recovery file no running designer holds is what opening FILE offers:
// its place is taken first. Save As to FILE wants a place whose file it may
// write over, so it takes one without.
TEST_F(Puestos, UnaRecuperacionDejadaSeTomaAlAbrir) {
  Cerrojo primero;
  primero.Tomar(archivo, true);
  Poner(Recuperacion(archivo, 3), "dejada\n");
  Cerrojo alAbrir, alGuardarComo;
  alAbrir.Tomar(archivo, true);
  EXPECT_EQ(alAbrir.Puesto(), 3);
  alGuardarComo.Tomar(archivo, false);
  EXPECT_EQ(alGuardarComo.Puesto(), 2);
  // Taking again lets the place held go first, so it can be had again.
  alAbrir.Tomar(archivo, true);
  EXPECT_EQ(alAbrir.Puesto(), 3);
}

// The lock dies with its process: a designer killed with SIGKILL leaves its
// place, and with it its recovery file, to the next designer to open FILE.
TEST_F(Puestos, ElPuestoDeUnDisenadorMuertoSeToma) {
  int tubo[2];
  ASSERT_EQ(pipe(tubo), 0);
  const pid_t hijo = fork();
  ASSERT_GE(hijo, 0);
  if (hijo == 0) {
    Cerrojo suyo;
    suyo.Tomar(archivo, true);
    const char puesto = static_cast<char>('0' + suyo.Puesto());
    if (write(tubo[1], &puesto, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(tubo[1]);
  char puesto = 0;
  ASSERT_EQ(read(tubo[0], &puesto, 1), 1);
  close(tubo[0]);
  EXPECT_EQ(puesto, '1');
  Poner(Recuperacion(archivo, 1), "del muerto\n");
  {
    Cerrojo vivo;
    vivo.Tomar(archivo, true);
    EXPECT_EQ(vivo.Puesto(), 2);
    EXPECT_TRUE(vivo.Compartido());
    EXPECT_EQ(vivo.Otro(), hijo);
  }
  kill(hijo, SIGKILL);
  int estado = 0;
  ASSERT_EQ(waitpid(hijo, &estado, 0), hijo);
  ASSERT_TRUE(WIFSIGNALED(estado));
  Cerrojo siguiente;
  siguiente.Tomar(archivo, true);
  EXPECT_EQ(siguiente.Puesto(), 1);
  EXPECT_FALSE(siguiente.Compartido());
  EXPECT_EQ(Contenido(Recuperacion(archivo, siguiente.Puesto())), "del muerto\n");
}

// Where no lock file can be made the designer keeps the plain name, as a
// single designer does, and says nothing of others.
TEST_F(Puestos, SinCerraduraQuedaElPrimero) {
  Cerrojo c;
  c.Tomar((carpeta / "falta" / "ventana.cpp").string(), true);
  EXPECT_EQ(c.Puesto(), 1);
  EXPECT_FALSE(c.Compartido());
}

}  // namespace
