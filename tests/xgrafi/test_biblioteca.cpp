// Which SDL 1.2 the tests run on: the library mapped into this process must
// be the one CLOCK_SDL names ("classic" when unset), so that a run meant for
// sdl12-compat cannot fall back to classic SDL unseen. The end-to-end harness
// asks the same of the programs it starts.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The path of the first mapped file whose name begins with the prefix, or "".
std::string Mapeada(const std::string &prefijo) {
  std::ifstream maps("/proc/self/maps");
  std::string linea;
  while (std::getline(maps, linea)) {
    const size_t inicio = linea.find('/');
    if (inicio == std::string::npos) continue;
    const std::string ruta = linea.substr(inicio);
    if (ruta.compare(ruta.rfind('/') + 1, prefijo.size(), prefijo) == 0) return ruta;
  }
  return "";
}

}  // namespace

// sdl12-compat runs the SDL 1.2 API over SDL2, which it has mapped once SDL is up.
TEST(Biblioteca, IsTheSdlThatTheRunAsksFor) {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const char *pedida = std::getenv("CLOCK_SDL");
  const std::string esperada = pedida != nullptr ? pedida : "classic";
  const std::string sdl12 = Mapeada("libSDL-1.2.so");
  const std::string cargada = Mapeada("libSDL2-2.0.so").empty() ? "classic" : "sdl12-compat";
  SDL_Quit();
  ASSERT_NE(sdl12, "") << "no libSDL-1.2 is mapped";
  std::printf("libSDL: %s SDL %s\n", cargada.c_str(), sdl12.c_str());
  EXPECT_EQ(cargada, esperada) << sdl12 << " is loaded, CLOCK_SDL asks for " << esperada;
}
