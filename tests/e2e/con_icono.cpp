// A window of another program on the shared toolkit, whose icon is the
// picture file named by its argument, read whole into memory as a program
// that builds its icon in would hold it. Escape ends it.
#include <cstdio>
#include <vector>

#include "bucle.h"
#include "xgrafi.h"

namespace {

void Teclado(const SDL_keysym &keysym) {
  if (keysym.sym == SDLK_ESCAPE) Fquit = 1;
}

const Ventana ConIcono = {nullptr, nullptr, nullptr, Teclado, nullptr};

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ICON\n", argv[0]);
    return 2;
  }
  std::vector<char> bytes;
  if (std::FILE *f = std::fopen(argv[1], "rb")) {
    for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<char>(c));
    std::fclose(f);
  }
  if (bytes.empty()) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 2;
  }
  Presentacion("Con icono", bytes.data(), static_cast<int>(bytes.size()));
  if (const int fallo = Abrir(480, 180, {40, 40, 40, 0}, nullptr, nullptr)) return fallo;
  Bucle(ConIcono);
  clean_up();
  return 0;
}
