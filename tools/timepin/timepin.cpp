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
//   any of them, then " iS" from there on S seconds ("2", "2.5" or "2,5")
//                           later at every reading, the first one included,
//                           whatever the real time does.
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

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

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

enum class Mode { Frozen, Runs, Steps };

// The pinned time: `base` when the library read FAKETIME; from then on, when
// it runs, `base` plus the monotonic time gone since `start`, and when it
// steps, `base` plus `step` for each reading so far.
struct Pin {
  Timespec64 base{};
  Mode mode = Mode::Frozen;
  Timespec64 start{};
  Timespec64 step{};
  std::atomic<int64_t> readings{0};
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

bool Digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A step of "S", "S.F" or "S,F" seconds (libfaketime takes the locale's
// separator; the tests give the comma); digits past the nanoseconds are cut.
Timespec64 StepOf(const char *text) {
  Timespec64 step{};
  const char *c = text;
  for (; Digit(*c) && step.tv_sec <= INT32_MAX / 10; ++c)
    step.tv_sec = step.tv_sec * 10 + (*c - '0');
  if (*c == '.' || *c == ',') {
    for (int32_t unit = NS_PER_S / 10; Digit(*++c); unit /= 10) step.tv_nsec += (*c - '0') * unit;
  }
  if (c == text || *c != '\0') Fail("FAKETIME's step is not a number of seconds: ", text);
  return step;
}

void ReadPin() {
  pin.real64 = Real<ClockGettime64>("__clock_gettime64");
  pin.real32 = Real<ClockGettime32>("clock_gettime");
  pin.real64(CLOCK_MONOTONIC, &pin.start);
  const char *text = std::getenv("FAKETIME");
  if (text == nullptr) Fail("FAKETIME is not set", "");
  const char *steps = std::strstr(text, " i");
  const std::string when(text,
                         steps != nullptr ? static_cast<size_t>(steps - text) : std::strlen(text));
  const bool offset = when[0] == '+' || when[0] == '-';
  pin.mode = steps != nullptr ? Mode::Steps : offset || when[0] == '@' ? Mode::Runs : Mode::Frozen;
  if (steps != nullptr) pin.step = StepOf(steps + 2);
  pin.base = offset ? FromReal(when.c_str()) : FromDate(when.c_str() + (when[0] == '@' ? 1 : 0));
}

// FAKETIME is read once: at load, so that a running time starts with the
// program as libfaketime's does, or at an earlier call from another library.
Pin &Pinning() {
  pthread_once(&pinRead, ReadPin);
  return pin;
}

__attribute__((constructor)) void ReadAtLoad() { Pinning(); }

// The base moved on by the time gone, whose nanoseconds are less than a
// second either way.
Timespec64 Later(const Timespec64 &base, int64_t seconds, int64_t nanoseconds) {
  int64_t ns = base.tv_nsec + nanoseconds;
  if (ns < 0) {
    ns += NS_PER_S;
    --seconds;
  }
  if (ns >= NS_PER_S) {
    ns -= NS_PER_S;
    ++seconds;
  }
  if (__builtin_add_overflow(base.tv_sec, seconds, &seconds))
    Fail("the pinned time went past 64 bits", "");
  return {seconds, static_cast<int32_t>(ns), 0};
}

Timespec64 Pinned() {
  Pin &p = Pinning();
  switch (p.mode) {
    case Mode::Frozen:
      return p.base;
    case Mode::Runs: {
      Timespec64 now{};
      p.real64(CLOCK_MONOTONIC, &now);
      return Later(p.base, now.tv_sec - p.start.tv_sec, now.tv_nsec - p.start.tv_nsec);
    }
    case Mode::Steps: {
      const int64_t n = p.readings.fetch_add(1) + 1;
      int64_t seconds = 0, nanoseconds = 0;
      if (__builtin_mul_overflow(n, p.step.tv_sec, &seconds) ||
          __builtin_mul_overflow(n, int64_t{p.step.tv_nsec}, &nanoseconds) ||
          __builtin_add_overflow(seconds, nanoseconds / NS_PER_S, &seconds))
        Fail("the pinned time went past 64 bits", "");
      return Later(p.base, seconds, nanoseconds % NS_PER_S);
    }
  }
  return p.base;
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
