// The headless soak: the clock's start-up, then Repaint() over and over on
// SDL's dummy video driver, with resident memory and the SDL surfaces alive
// read at the start, after a warm-up and at the end. A repaint renders its
// texts into new surfaces and frees them; any it kept would show here as a
// count that grows, any memory it kept as a resident size that grows.
//
// Surfaces are counted by standing in for SDL_CreateRGBSurface,
// SDL_CreateRGBSurfaceFrom and SDL_FreeSurface: this program defines them and
// forwards to SDL's own through dlsym(RTLD_NEXT). It is linked with -rdynamic,
// so that SDL, SDL_image and SDL_ttf, which call these through their PLT,
// reach the counting ones too.
//
// Usage: soak [REPAINTS [ASSET_FOLDER]]   (1000000 repaints, the current folder)
// Exit codes: 0 when the figures match, 3 when they differ, 1 and 2 as the
// clock's own for no video and for assets that do not load.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <unordered_set>

#include "reloj.h"
#include "xgrafi.h"

namespace {

struct Surfaces {
  std::mutex lock;
  std::unordered_set<SDL_Surface *> alive;
  long created = 0;
  long freed = 0;
  size_t most = 0;
};

// Built on first use: SDL may create a surface before main's first line runs.
Surfaces &surfaces() {
  static Surfaces *all = new Surfaces;
  return *all;
}

template <typename Fn>
Fn real(const char *name) {
  void *found = dlsym(RTLD_NEXT, name);
  if (found == nullptr) {
    std::fprintf(stderr, "soak: %s not found behind this program: %s\n", name, dlerror());
    std::abort();
  }
  return reinterpret_cast<Fn>(found);
}

void created(SDL_Surface *made) {
  if (made == nullptr) return;
  Surfaces &all = surfaces();
  std::lock_guard<std::mutex> hold(all.lock);
  // SDL_CreateRGBSurfaceFrom makes its surface through SDL_CreateRGBSurface:
  // the set counts it once.
  if (all.alive.insert(made).second) ++all.created;
  all.most = std::max(all.most, all.alive.size());
}

struct Sample {
  long rss_kb = 0;
  long hwm_kb = 0;
  size_t alive = 0;
  long created = 0;
  long freed = 0;
};

long status_kb(const char *field) {
  FILE *f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  long value = -1;
  const size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
      value = std::strtol(line + n + 1, nullptr, 10);
      break;
    }
  }
  std::fclose(f);
  return value;
}

Sample sample() {
  Sample s;
  s.rss_kb = status_kb("VmRSS");
  s.hwm_kb = status_kb("VmHWM");
  Surfaces &all = surfaces();
  std::lock_guard<std::mutex> hold(all.lock);
  s.alive = all.alive.size();
  s.created = all.created;
  s.freed = all.freed;
  return s;
}

void report(const char *when, long repaints, const Sample &s) {
  std::printf("%-8s %9ld repaints  VmRSS %7ld kB  VmHWM %7ld kB", when, repaints, s.rss_kb,
              s.hwm_kb);
  std::printf("  surfaces alive %zu  (created %ld, freed %ld)\n", s.alive, s.created, s.freed);
}

std::string when(time_t t) {
  char text[32] = "?";
  struct tm broken;
  if (gmtime_r(&t, &broken) != nullptr)
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &broken);
  return text;
}

}  // namespace

SDL_Surface *SDL_CreateRGBSurface(Uint32 flags, int width, int height, int depth, Uint32 Rmask,
                                  Uint32 Gmask, Uint32 Bmask, Uint32 Amask) {
  static const auto forward = real<decltype(&SDL_CreateRGBSurface)>("SDL_CreateRGBSurface");
  SDL_Surface *made = forward(flags, width, height, depth, Rmask, Gmask, Bmask, Amask);
  created(made);
  return made;
}

SDL_Surface *SDL_CreateRGBSurfaceFrom(void *pixels, int width, int height, int depth, int pitch,
                                      Uint32 Rmask, Uint32 Gmask, Uint32 Bmask, Uint32 Amask) {
  static const auto forward = real<decltype(&SDL_CreateRGBSurfaceFrom)>("SDL_CreateRGBSurfaceFrom");
  SDL_Surface *made = forward(pixels, width, height, depth, pitch, Rmask, Gmask, Bmask, Amask);
  created(made);
  return made;
}

void SDL_FreeSurface(SDL_Surface *surface) {
  static const auto forward = real<decltype(&SDL_FreeSurface)>("SDL_FreeSurface");
  // SDL frees a surface when its last reference goes, and never the screen.
  if (surface != nullptr && surface->refcount <= 1 && surface != SDL_GetVideoSurface()) {
    Surfaces &all = surfaces();
    std::lock_guard<std::mutex> hold(all.lock);
    if (all.alive.erase(surface) != 0) ++all.freed;
  }
  forward(surface);
}

int main(int argc, char **argv) {
  const long repaints = argc > 1 ? std::atol(argv[1]) : 1000000;
  const std::string folder = argc > 2 ? argv[2] : ".";
  if (repaints < 1) {
    std::fprintf(stderr, "usage: soak [REPAINTS [ASSET_FOLDER]]\n");
    return 2;
  }
  // The first warm-up repaints fill the font caches; after them nothing may grow.
  const long warm_up = std::min(repaints, std::max(1000L, repaints / 100));
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  if (!init(pantaX, pantaY)) return 1;
  const std::string picture = folder + "/reloj.jpg", fontFile = folder + "/setam.ttf";
  if (!load_files(picture.c_str(), nullptr, fontFile.c_str())) return 2;
  Creacion();

  const Sample start = sample();
  report("start", 0, start);
  Sample warm;
  time_t first = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (long i = 1; i <= repaints; ++i) {
    Repaint();
    if (i == 1) first = ahora;
    if (i == warm_up) {
      warm = sample();
      report("warm-up", i, warm);
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const Sample end = sample();
  report("end", repaints, end);
  std::printf("time     %.1f s, %.1f us a repaint; the clock read %s to %s UTC\n", seconds,
              1e6 * seconds / static_cast<double>(repaints), when(first).c_str(),
              when(ahora).c_str());
  std::printf("surfaces at most %zu alive at once\n", surfaces().most);

  const bool surfaces_match = start.alive == warm.alive && warm.alive == end.alive;
  const bool rss_match = warm.rss_kb == end.rss_kb;
  std::printf("surfaces %s (start %zu, warm-up %zu, end %zu)\n",
              surfaces_match ? "MATCH" : "DIFFER", start.alive, warm.alive, end.alive);
  std::printf("VmRSS    %s (warm-up %ld kB, end %ld kB, %+ld kB)\n", rss_match ? "MATCH" : "DIFFER",
              warm.rss_kb, end.rss_kb, end.rss_kb - warm.rss_kb);
  std::printf("soak     %s\n", surfaces_match && rss_match ? "MATCH" : "DIFFER");
  clean_up();
  return surfaces_match && rss_match ? 0 : 3;
}
