// The tests' pinned wall clock for a 32-bit program built with 64-bit time,
// loaded with LD_PRELOAD. Debian's i386 libfaketime answers only the 32-bit
// calls, which such a program no longer makes, so it would read the real time
// behind it. This library answers both kinds:
//   __time64, __clock_gettime64, __gettimeofday64: the pinned time;
//   time, clock_gettime, gettimeofday: the pinned time while it fits in a
//   32-bit time_t, and past that -1 with EOVERFLOW, as the C library's own.
// Only CLOCK_REALTIME is pinned: the other clocks, and with them the sleeps
// and SDL's ticks, are the C library's.
//
// FAKETIME says the time, in the forms the tests give libfaketime:
//   "2040-06-01 10:09:30"   frozen at that local time;
//   "@2040-06-01 10:09:30"  starts at that local time, then runs;
//   "+N", "-N"              N seconds from the real time, running;
//   any of these then " iS,F" (libfaketime's step form): the time stands
//                           still and every reading steps it S.F seconds on.
// A FAKETIME it cannot read stops the program: a test would otherwise go on
// at the real time.

// This file defines the 32-bit calls under their own names, so it sees the C
// library's 32-bit time_t whatever the build says; the 64-bit calls take the
// layouts below.
#undef _TIME_BITS

#include <dlfcn.h>
#include <errno.h>
#include <pthread.h>
#include <sys/time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

static_assert(sizeof(time_t) == 4, "timepin stands in for the calls of a 32-bit C library");

extern "C" int64_t __mktime64(struct tm *date);

namespace {

// The C library's 64-bit time layouts on i386.
struct Timespec64 {
  int64_t tv_sec;
  int32_t tv_nsec;
  int32_t padding;
};
struct Timeval64 {
  int64_t tv_sec;
  int64_t tv_usec;
};

using ClockGettime64 = int (*)(clockid_t, Timespec64 *);
using ClockGettime32 = int (*)(clockid_t, struct timespec *);

constexpr int32_t NS_PER_S = 1000000000;

// The pinned time: `base` when the library read FAKETIME, and from then on,
// when it runs, `base` plus the monotonic time gone since `start`; when it
// steps, `base` plus `step` once for every reading before.
struct Pin {
  Timespec64 base{};
  bool runs = false;
  Timespec64 start{};
  Timespec64 step{};  // zero when the time does not step
  int64_t readings = 0;
  ClockGettime64 real64 = nullptr;
  ClockGettime32 real32 = nullptr;
};

Pin pin;
pthread_once_t pinRead = PTHREAD_ONCE_INIT;

[[noreturn]] void Fail(const char *what, const char *value) {
  std::fprintf(stderr, "timepin: %s%s\n", what, value);
  std::abort();
}

template <typename Fn>
Fn Real(const char *name) {
  void *found = dlsym(RTLD_NEXT, name);
  if (found == nullptr) Fail("no C library function behind this one: ", name);
  return reinterpret_cast<Fn>(found);
}

// "+N" or "-N": N seconds from the real time.
Timespec64 FromReal(const char *text) {
  char *end = nullptr;
  errno = 0;
  const long long offset = std::strtoll(text, &end, 10);
  Timespec64 now{};
  pin.real64(CLOCK_REALTIME, &now);
  if (errno != 0 || end == text || *end != '\0' ||
      __builtin_add_overflow(now.tv_sec, offset, &now.tv_sec))
    Fail("FAKETIME is not a time it reads: ", text);
  return now;
}

// A local date, as mktime takes it.
Timespec64 FromDate(const char *text) {
  struct tm date {};
  date.tm_isdst = -1;
  const char *rest = strptime(text, "%Y-%m-%d %T", &date);
  if (rest == nullptr || *rest != '\0') Fail("FAKETIME is not a time it reads: ", text);
  errno = 0;
  const int64_t seconds = __mktime64(&date);
  if (seconds == -1 && errno != 0) Fail("FAKETIME is past the dates of the C library: ", text);
  return {seconds, 0, 0};
}

// " iS,F" or " iS": S.F seconds a reading, S at most a day.
Timespec64 Step(const char *text, const char *whole) {
  char *end = nullptr;
  errno = 0;
  const long long seconds = std::strtoll(text, &end, 10);
  int64_t nanoseconds = 0;
  if (*end == ',' || *end == '.') {
    int64_t scale = NS_PER_S;
    for (++end; *end >= '0' && *end <= '9'; ++end)
      if ((scale /= 10) > 0) nanoseconds += (*end - '0') * scale;
  }
  if (errno != 0 || end == text || *end != '\0' || seconds < 0 || seconds > 86400)
    Fail("FAKETIME is not a time it reads: ", whole);
  return {seconds, static_cast<int32_t>(nanoseconds), 0};
}

bool Steps(const Pin &p) { return p.step.tv_sec != 0 || p.step.tv_nsec != 0; }

void ReadPin() {
  pin.real64 = Real<ClockGettime64>("__clock_gettime64");
  pin.real32 = Real<ClockGettime32>("clock_gettime");
  pin.real64(CLOCK_MONOTONIC, &pin.start);
  const char *whole = std::getenv("FAKETIME");
  if (whole == nullptr) Fail("FAKETIME is not set", "");
  char text[128];
  if (std::snprintf(text, sizeof text, "%s", whole) >= static_cast<int>(sizeof text))
    Fail("FAKETIME is not a time it reads: ", whole);
  if (char *step = std::strstr(text, " i")) {
    pin.step = Step(step + 2, whole);
    *step = '\0';
  }
  const bool offset = *text == '+' || *text == '-';
  pin.runs = !Steps(pin) && (offset || *text == '@');
  pin.base = offset ? FromReal(text) : FromDate(*text == '@' ? text + 1 : text);
}

// FAKETIME is read once: at load, so that a running time starts with the
// program as libfaketime's does, or at an earlier call from another library.
const Pin &Pinning() {
  pthread_once(&pinRead, ReadPin);
  return pin;
}

__attribute__((constructor)) void ReadAtLoad() { Pinning(); }

Timespec64 Pinned() {
  const Pin &p = Pinning();
  Timespec64 now{};
  if (Steps(p)) {
    const int64_t before = __atomic_fetch_add(&pin.readings, 1, __ATOMIC_RELAXED);
    const int64_t nanoseconds = before * p.step.tv_nsec;
    now = {before * p.step.tv_sec + nanoseconds / NS_PER_S,
           static_cast<int32_t>(nanoseconds % NS_PER_S), 0};
  } else if (p.runs) {
    p.real64(CLOCK_MONOTONIC, &now);
    now.tv_sec -= p.start.tv_sec;
    now.tv_nsec -= p.start.tv_nsec;
  } else {
    return p.base;
  }
  int64_t seconds = p.base.tv_sec + now.tv_sec;
  int32_t nanoseconds = p.base.tv_nsec + now.tv_nsec;
  if (nanoseconds < 0) {
    nanoseconds += NS_PER_S;
    --seconds;
  } else if (nanoseconds >= NS_PER_S) {
    nanoseconds -= NS_PER_S;
    ++seconds;
  }
  return {seconds, nanoseconds, 0};
}

// Whether the seconds fit in a 32-bit time_t; when not, errno is EOVERFLOW.
bool FitsIn32(int64_t seconds) {
  if (seconds >= INT32_MIN && seconds <= INT32_MAX) return true;
  errno = EOVERFLOW;
  return false;
}

}  // namespace

extern "C" {

int64_t __time64(int64_t *seconds) {
  const int64_t now = Pinned().tv_sec;
  if (seconds != nullptr) *seconds = now;
  return now;
}

int __clock_gettime64(clockid_t clock, Timespec64 *ts) {
  if (clock != CLOCK_REALTIME) return Pinning().real64(clock, ts);
  *ts = Pinned();
  return 0;
}

int __gettimeofday64(Timeval64 *tv, void *tz) {
  const Timespec64 now = Pinned();
  *tv = {now.tv_sec, now.tv_nsec / 1000};
  if (tz != nullptr) std::memset(tz, 0, sizeof(struct timezone));
  return 0;
}

time_t time(time_t *seconds) noexcept {
  const int64_t now = __time64(nullptr);
  if (!FitsIn32(now)) return -1;
  if (seconds != nullptr) *seconds = static_cast<time_t>(now);
  return static_cast<time_t>(now);
}

int clock_gettime(clockid_t clock, struct timespec *ts) noexcept {
  if (clock != CLOCK_REALTIME) return Pinning().real32(clock, ts);
  const Timespec64 now = Pinned();
  if (!FitsIn32(now.tv_sec)) return -1;
  ts->tv_sec = static_cast<time_t>(now.tv_sec);
  ts->tv_nsec = now.tv_nsec;
  return 0;
}

int gettimeofday(struct timeval *tv, void *tz) noexcept {
  Timeval64 now{};
  __gettimeofday64(&now, tz);
  if (!FitsIn32(now.tv_sec)) return -1;
  tv->tv_sec = static_cast<time_t>(now.tv_sec);
  tv->tv_usec = static_cast<suseconds_t>(now.tv_usec);
  return 0;
}

}  // extern "C"
