// F5's real run: the source in hand written to a private folder, built by
// the compiler against the toolkit the designer runs with, and the window
// run over the designer. Both are children the loop looks at each tick, so
// the designer keeps drawing while they work; neither goes through a shell.
#include <dirent.h>
#include <fcntl.h>
#include <link.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "arbol.h"
#include "ejecucion.h"
#include "ventana.h"

namespace disenador {

namespace {

enum class Fase { Nada, Construyendo, Corriendo };
Fase fase = Fase::Nada;
pid_t hijo = -1;
std::string carpeta;  // the private folder while a run has one
constexpr const char *kFuente = "ventana.cpp", *kPrograma = "ventana", *kSalida = "compilador";

std::string En(const char *nombre) { return carpeta + "/" + nombre; }

// A name without a slash as execvp finds it in PATH; "" when it is not there.
std::string EnPath(const std::string &nombre) {
  const char *path = std::getenv("PATH");
  std::string resto = path != nullptr ? path : "";
  for (size_t i = 0; i <= resto.size();) {
    size_t fin = resto.find(':', i);
    if (fin == std::string::npos) fin = resto.size();
    const std::string dir = fin > i ? resto.substr(i, fin - i) : ".";
    const std::string camino = dir + "/" + nombre;
    if (access(camino.c_str(), X_OK) == 0) return camino;
    i = fin + 1;
  }
  return "";
}

std::string Real(const char *camino) {
  char *real = realpath(camino, nullptr);
  std::string r = real != nullptr ? real : "";
  std::free(real);
  return r;
}

// A designer run from the build tree it was built in builds against that
// tree's toolkit.
bool DelArbol() {
  const std::string arbol = Real(CLOCK_ARBOL);
  const std::string yo = Real("/proc/self/exe");
  return !arbol.empty() && yo.compare(0, arbol.size() + 1, arbol + "/") == 0;
}

std::vector<std::string> Lista(const char *unidas) {
  std::vector<std::string> l;
  std::string s = unidas;
  for (size_t i = 0; i < s.size();) {
    size_t fin = s.find('\n', i);
    if (fin == std::string::npos) fin = s.size();
    if (fin > i) l.push_back(s.substr(i, fin - i));
    i = fin + 1;
  }
  return l;
}

// The folder of the libobjetos this process loaded: its pkg-config module
// lies in pkgconfig/ below it, as the toolkit is installed.
std::string CarpetaDelToolkit() {
  std::string carpetaLib;
  dl_iterate_phdr(
      [](dl_phdr_info *info, size_t, void *datos) {
        const std::string nombre = info->dlpi_name != nullptr ? info->dlpi_name : "";
        const size_t barra = nombre.rfind('/');
        if (barra == std::string::npos || nombre.find("/libobjetos.so", barra) != barra) return 0;
        *static_cast<std::string *>(datos) = Real(nombre.substr(0, barra).c_str());
        return 1;
      },
      &carpetaLib);
  return carpetaLib;
}

// The child's side before its exec: nothing from the designer's signals,
// and it ends when the designer does.
void Preparar(int salida) {
  sigset_t todas;
  sigemptyset(&todas);
  sigprocmask(SIG_SETMASK, &todas, nullptr);
  std::signal(SIGPIPE, SIG_DFL);
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  setpgid(0, 0);  // its own group: the compiler's passes end with it
  const int nada = open("/dev/null", O_RDONLY);
  if (nada >= 0) dup2(nada, STDIN_FILENO);
  if (salida >= 0) {
    dup2(salida, STDOUT_FILENO);
    dup2(salida, STDERR_FILENO);
  }
}

std::vector<char *> Argv(std::vector<std::string> &orden) {
  std::vector<char *> argv;
  for (std::string &a : orden) argv.push_back(a.data());
  argv.push_back(nullptr);
  return argv;
}

// The designer's environment with the C locale: the compiler's messages
// in plain ASCII quotes, as the status line draws them.
std::vector<std::string> EntornoC() {
  std::vector<std::string> entorno;
  for (char **e = environ; *e != nullptr; ++e)
    if (std::strncmp(*e, "LC_ALL=", 7) != 0) entorno.push_back(*e);
  entorno.push_back("LC_ALL=C");
  return entorno;
}

// A child running `orden`, its output to `salida` (or the designer's), in
// the environment given or the designer's own; -1 when fork fails.
pid_t Lanzar(std::vector<std::string> orden, int salida, std::vector<std::string> entorno = {}) {
  std::vector<char *> argv = Argv(orden), envp = Argv(entorno);
  const pid_t p = fork();
  if (p == 0) {
    Preparar(salida);
    execvpe(argv[0], argv.data(), entorno.empty() ? environ : envp.data());
    _exit(127);
  }
  return p;
}

// A short child's output and whether it ended with 0: pkg-config.
bool Leer(std::vector<std::string> orden, std::string &salida) {
  int tubo[2];
  if (pipe2(tubo, O_CLOEXEC) != 0) return false;
  const pid_t p = Lanzar(std::move(orden), tubo[1]);
  close(tubo[1]);
  char b[4096];
  for (ssize_t n; (n = read(tubo[0], b, sizeof b)) != 0;) {
    if (n > 0)
      salida.append(b, static_cast<size_t>(n));
    else if (errno != EINTR)
      break;
  }
  close(tubo[0]);
  int estado = 0;
  if (p < 0) return false;
  while (waitpid(p, &estado, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// What the window is built with; false and why when this machine lacks it.
bool Buscar(Herramientas &h, std::string &porque) {
  if (DelArbol()) {
    h = {CLOCK_ARBOL_COMPILADOR, Lista(CLOCK_ARBOL_BANDERAS), Lista(CLOCK_ARBOL_BIBLIOTECAS)};
  } else {
    h.compilador = "c++";
    if (EnPath("pkg-config").empty()) {
      porque = "sin pkg-config en PATH";
      return false;
    }
    const std::string lib = CarpetaDelToolkit();
    // The flags before the source, the libraries (some by their paths, for
    // the 32-bit module) after it.
    for (auto [que, donde] :
         {std::pair{"--cflags", &h.banderas}, std::pair{"--libs", &h.bibliotecas}}) {
      std::vector<std::string> orden = {"pkg-config", que, "objetos"};
      if (!lib.empty()) orden.insert(orden.begin() + 1, "--with-path=" + lib + "/pkgconfig");
      std::string salida;
      if (!Leer(orden, salida)) {
        porque = "pkg-config no conoce objetos (libobjetos-dev)";
        return false;
      }
      *donde = Palabras(salida);
    }
    // The window loads the toolkit the designer runs with, wherever that
    // is installed: the module names no run path.
    if (!lib.empty()) h.bibliotecas.push_back("-Wl,-rpath," + lib);
  }
  if (EnPath(h.compilador).empty()) {
    porque = "sin compilador: " + h.compilador + " no está en PATH";
    return false;
  }
  return true;
}

bool Escribir(const std::string &camino, const std::string &bytes) {
  const int fd = open(camino.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool escrito = EscribirTodo(fd, bytes);
  return close(fd) == 0 && escrito;
}

// The compiler's output; what could not be read of it is left out.
std::string LeerTodo(const std::string &camino) {
  std::string bytes, error;
  bool existe = false;
  LeerArchivo(camino, bytes, existe, error);
  return bytes;
}

// The folder and all it holds: what the run wrote, nothing else.
void Quitar() {
  if (carpeta.empty()) return;
  if (DIR *d = opendir(carpeta.c_str())) {
    while (const dirent *e = readdir(d))
      if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
        unlinkat(dirfd(d), e->d_name, 0);
    closedir(d);
  }
  rmdir(carpeta.c_str());
  carpeta.clear();
}

// The child's end, once waitpid has it, or -1 while it runs.
int Termino() {
  int estado = 0;
  const pid_t p = waitpid(hijo, &estado, WNOHANG);
  if (p == 0 || (p < 0 && errno == EINTR)) return -1;
  hijo = -1;
  if (p < 0) return 0;  // reaped already: nothing is left to wait for
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
}

void Acabar() {
  fase = Fase::Nada;
  Quitar();
}

// The compiler ended: the window runs, or its first error says why not.
void Construido(int codigo) {
  if (codigo == 0) {
    hijo = Lanzar({En(kPrograma)}, -1);
    if (hijo > 0) {
      fase = Fase::Corriendo;
      Decir("ejecutando la ventana; F5 vuelve");
      return;
    }
    Acabar();
    return Decir(std::string("no se pudo ejecutar la ventana: ") + std::strerror(errno));
  }
  const std::string salida = LeerTodo(En(kSalida)), fuente = En(kFuente);
  Acabar();
  ErrorCompilador e;
  if (codigo == 127 || !PrimerError(salida, fuente, e)) {
    e.linea = 0;
    e.texto = codigo == 127 ? "el compilador no arrancó" : Recortar(LineasDe(salida + "\n")[0]);
  }
  Decir(ed.archivo + (e.linea > 0 ? ":" + std::to_string(e.linea) : "") + ": " + e.texto);
  if (e.linea > 0)
    if (const int w = WidgetDeLinea(ed.fuente, ed.widgets, e.linea); w >= 0) {
      const std::string dicho = ed.aviso;
      Seleccionar(w);
      ed.aviso = dicho;  // the error stays in the status line over a locked widget's reason
    }
}

}  // namespace

bool Ejecutando() { return fase != Fase::Nada; }

bool Ejecutar(std::string &porque) {
  Herramientas h;
  if (!Buscar(h, porque)) return false;
  // Xlib ends the designer with exit when its X server goes: the window
  // and the folder go with it.
  [[maybe_unused]] static const bool armado = std::atexit(TerminarEjecucion) == 0;
  const char *tmp = std::getenv("TMPDIR");
  std::string plantilla =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/clock-disenador-XXXXXX";
  if (mkdtemp(plantilla.data()) == nullptr) {
    porque = "sin carpeta temporal: " + std::string(std::strerror(errno));
    return false;
  }
  carpeta = plantilla;
  const int salida = open(En(kSalida).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (salida < 0 || !Escribir(En(kFuente), ed.fuente.Unir())) {
    porque = "no se pudo escribir " + En(kFuente) + ": " + std::strerror(errno);
    if (salida >= 0) close(salida);
    Quitar();
    return false;
  }
  hijo = Lanzar(OrdenCompilar(h, En(kFuente), En(kPrograma)), salida, EntornoC());
  close(salida);
  if (hijo < 0) {
    porque = std::string("fork: ") + std::strerror(errno);
    Quitar();
    return false;
  }
  fase = Fase::Construyendo;
  Decir("construyendo la ventana con " + h.compilador + "...");
  return true;
}

bool VigilarPrueba() {
  if (fase == Fase::Nada) return false;
  const int codigo = Termino();
  if (codigo < 0) return false;
  if (fase == Fase::Construyendo) {
    Construido(codigo);
  } else {
    Acabar();
    Decir(codigo == 0 ? "la ventana terminó; edición"
                      : "la ventana terminó con " + std::to_string(codigo) + "; edición");
  }
  return true;
}

void TerminarEjecucion() {
  if (hijo > 0) {
    kill(-hijo, SIGTERM);
    // A window that does not end within a second on SIGTERM is killed.
    for (int i = 0; i < 100 && Termino() < 0; ++i) usleep(10000);
    if (hijo > 0) {
      kill(-hijo, SIGKILL);
      while (waitpid(hijo, nullptr, 0) < 0 && errno == EINTR) {
      }
      hijo = -1;
    }
  }
  Acabar();
}

}  // namespace disenador
