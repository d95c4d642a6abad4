// The names of the two floor benchmarks, which the ratio table divides by.
#ifndef BENCH_FLOORS_H
#define BENCH_FLOORS_H

// A full-window SDL_BlitSurface of the background onto screen: what every
// frame starts with.
constexpr const char *kFloorBlit = "floor/SDL_BlitSurface";
// A memcpy of the window's pixels: moving them at all costs this much.
constexpr const char *kFloorMemcpy = "floor/memcpy";

#endif
