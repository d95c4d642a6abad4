// The designer's open and save against a plain copy of the same bytes, on
// window sources from 10 kB to 10 MB that are mostly the user's own code.
// Open is reading FILE, cutting it into pieces and seeing its widgets; save
// is joining the pieces and the flushed write that takes FILE's place. The
// plain copy reads the bytes and writes them to a new file, flushed, and
// renames it over the old one: the same system calls without the designer.
// Prints, per size, the best of a few rounds of each, the designer's time as
// a multiple of the copy, and its cost per byte, which stays flat when the
// cost grows linearly.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "archivo.h"
#include "diseno.h"
#include "fuente.h"
#include "ordenes.h"

using namespace disenador;

namespace {

namespace fs = std::filesystem;

// A window of eight widgets and, after it, routines of the user's own up
// to about `bytes` bytes.
std::string Muestra(size_t bytes) {
  std::string s = FuenteVacia();
  Fuente f;
  std::string error;
  Cortar(s, "bench.cpp", f, error);
  Historia h;
  for (const DatosClase &d : kClases)
    h.Hacer(f, Colocar(f, NombreNuevo(f, d.clase),
                       NuevosValores(d.clase, 10 * static_cast<int>(d.clase), 20)));
  s = f.Unir();
  for (int i = 0; s.size() < bytes; ++i)
    s += "// Rutina" + std::to_string(i) + ": a routine of the user's own.\nint Rutina" +
         std::to_string(i) + "(int n) {\n  if (n > " + std::to_string(i) +
         ") return n - 1;  /* { braces in a comment } */\n  return n + " + std::to_string(i) +
         ";\n}\n\n";
  return s;
}

double Mejor(int rondas, const std::function<void()> &hacer) {
  double mejor = 1e30;
  for (int i = 0; i < rondas; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    hacer();
    mejor = std::min(mejor,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return mejor;
}

void Morir(const std::string &que) {
  std::fprintf(stderr, "disenador_bench: %s\n", que.c_str());
  std::exit(1);
}

void CopiaLlana(const std::string &archivo) {
  std::string bytes;
  bool existe = false;
  std::string error;
  if (!LeerArchivo(archivo, bytes, existe, error)) Morir(error);
  const std::string temporal = archivo + ".copia";
  const int fd = open(temporal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      fsync(fd) != 0 || close(fd) != 0 || rename(temporal.c_str(), archivo.c_str()) != 0)
    Morir("the plain copy failed");
}

void AbrirYGuardar(const std::string &archivo, double &abrir, double &guardar) {
  std::string bytes, error;
  bool existe = false;
  Fuente f;
  const auto t0 = std::chrono::steady_clock::now();
  if (!LeerArchivo(archivo, bytes, existe, error) || !Cortar(bytes, archivo, f, error))
    Morir(error);
  if (Widgets(f).size() != NUM_CLASES) Morir("the widgets were not read");
  const auto t1 = std::chrono::steady_clock::now();
  // A save first reads FILE whole, to see that no other program changed it.
  if (!Medir(archivo, true).existe || !EscribirArchivo(archivo, f.Unir(), error)) Morir(error);
  const auto t2 = std::chrono::steady_clock::now();
  abrir = std::chrono::duration<double>(t1 - t0).count();
  guardar = std::chrono::duration<double>(t2 - t1).count();
}

}  // namespace

int main(int argc, char **argv) {
  ConservarMemoria();  // as the designer's main does
  const fs::path carpeta = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  const std::string archivo = (carpeta / "disenador_bench.cpp").string();
  std::printf("open and save of a window source against a plain copy, in %s\n\n", carpeta.c_str());
  std::printf("%10s %12s %12s %12s %12s %10s %12s\n", "bytes", "copy", "open", "save", "open+save",
              "x copy", "ns/byte");
  for (size_t tam : {10'000u, 100'000u, 1'000'000u, 10'000'000u}) {
    const std::string s = Muestra(tam);
    {
      std::string error;
      if (!EscribirArchivo(archivo, s, error)) Morir(error);
    }
    const int rondas = tam >= 10'000'000u ? 5 : 20;
    const double copia = Mejor(rondas, [&] { CopiaLlana(archivo); });
    double abrir = 1e30, guardar = 1e30;
    for (int i = 0; i < rondas; ++i) {
      double a = 0, g = 0;
      AbrirYGuardar(archivo, a, g);
      abrir = std::min(abrir, a);
      guardar = std::min(guardar, g);
    }
    std::string leido, error;
    bool existe = false;
    if (!LeerArchivo(archivo, leido, existe, error) || leido != s) Morir("the save changed bytes");
    const double disenador = abrir + guardar;
    std::printf("%10zu %9.3f ms %9.3f ms %9.3f ms %9.3f ms %9.2f x %12.2f\n", s.size(), copia * 1e3,
                abrir * 1e3, guardar * 1e3, disenador * 1e3, disenador / copia,
                disenador * 1e9 / static_cast<double>(s.size()));
  }
  fs::remove(archivo);
  return 0;
}
