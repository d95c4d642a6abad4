// The wall clock that tools/timepin pins, as a 32-bit program built with
// 64-bit time reads it, and as one built with 32-bit time would. Each test
// runs in a process of its own under the FAKETIME and TZ=UTC that
// tests/CMakeLists.txt gives it, since the library reads FAKETIME at load.
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <string>

static_assert(sizeof(time_t) == 8, "the 32-bit build reads the time with 64-bit calls");

// The C library's 32-bit calls, which the headers of this build redirect to
// the 64-bit ones: bound here by their own symbol names.
struct Timespec32 {
  int32_t tv_sec;
  int32_t tv_nsec;
};
struct Timeval32 {
  int32_t tv_sec;
  int32_t tv_usec;
};
extern "C" int32_t Time32(int32_t *seconds) __asm__("time");
extern "C" int ClockGettime32(clockid_t clock, Timespec32 *ts) __asm__("clock_gettime");
extern "C" int Gettimeofday32(Timeval32 *tv, void *tz) __asm__("gettimeofday");

namespace {

constexpr int64_t kAt2040 = 2222158170;  // 2040-06-01 10:09:30 UTC
constexpr int64_t kAt2026 = 1797934170;  // 2026-12-22 10:09:30 UTC
constexpr int64_t kDay = 86400;
constexpr int64_t kLast32 =
    INT32_MAX;  // 2038-01-19 03:14:07 UTC, the last second of a 32-bit time_t
constexpr int64_t kNs = 1000000000;

// The process's first reading of the wall clock, made before gtest's own.
struct timespec primera {};
__attribute__((constructor(101))) void LeerPrimero() { clock_gettime(CLOCK_REALTIME, &primera); }

// The wall clock's seconds by each of the three 64-bit calls.
struct Lectura {
  int64_t time, clock, timeofday;
};

Lectura Leer() {
  struct timespec ts {};
  struct timeval tv {};
  const int64_t seconds = time(nullptr);
  EXPECT_EQ(clock_gettime(CLOCK_REALTIME, &ts), 0);
  EXPECT_EQ(gettimeofday(&tv, nullptr), 0);
  return {seconds, ts.tv_sec, tv.tv_sec};
}

// Every call of the reading within [from, from + 1]: a running clock may pass
// a second between the calls.
void Entre(const Lectura &read, int64_t from, const char *what) {
  for (const int64_t seconds : {read.time, read.clock, read.timeofday}) {
    EXPECT_GE(seconds, from) << what;
    EXPECT_LE(seconds, from + 1) << what;
  }
}

// The real wall clock, from the kernel, which no preloaded library answers.
int64_t Real() {
  struct {
    int64_t tv_sec, tv_nsec;
  } ts{};
  EXPECT_EQ(syscall(SYS_clock_gettime64, CLOCK_REALTIME, &ts), 0);
  return ts.tv_sec;
}

double Monotonic() {
  struct timespec ts {};
  EXPECT_EQ(clock_gettime(CLOCK_MONOTONIC, &ts), 0);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void Dormir() { usleep(1200 * 1000); }

}  // namespace

// FAKETIME="2040-06-01 10:09:30"
TEST(TimePin, FrozenPast2038) {
  const double before = Monotonic();
  Entre(Leer(), kAt2040, "at the start");
  Dormir();
  const Lectura later = Leer();
  EXPECT_EQ(later.time, kAt2040) << "the frozen time ran";
  EXPECT_EQ(later.clock, kAt2040) << "the frozen time ran";
  EXPECT_EQ(later.timeofday, kAt2040) << "the frozen time ran";
  EXPECT_GE(Monotonic() - before, 1.2) << "the monotonic clock is the C library's, and runs";

  // Past a 32-bit time_t, as the C library's own 32-bit calls answer.
  int32_t seconds = 7;
  Timespec32 ts{7, 7};
  Timeval32 tv{7, 7};
  errno = 0;
  EXPECT_EQ(Time32(&seconds), -1);
  EXPECT_EQ(errno, EOVERFLOW) << "time";
  errno = 0;
  EXPECT_EQ(ClockGettime32(CLOCK_REALTIME, &ts), -1);
  EXPECT_EQ(errno, EOVERFLOW) << "clock_gettime";
  errno = 0;
  EXPECT_EQ(Gettimeofday32(&tv, nullptr), -1);
  EXPECT_EQ(errno, EOVERFLOW) << "gettimeofday";
  EXPECT_EQ(ClockGettime32(CLOCK_MONOTONIC, &ts), 0) << "the 32-bit monotonic clock still fits";
}

// FAKETIME="@2026-12-22 10:09:30"
TEST(TimePin, RunningBefore2038) {
  Entre(Leer(), kAt2026, "at the start");
  Dormir();
  const Lectura later = Leer();
  Entre(later, kAt2026 + 1, "1.2 s later");

  // Within a 32-bit time_t the 32-bit calls read the same clock.
  Timespec32 ts{};
  Timeval32 tv{};
  const int32_t seconds = Time32(nullptr);
  ASSERT_EQ(ClockGettime32(CLOCK_REALTIME, &ts), 0);
  ASSERT_EQ(Gettimeofday32(&tv, nullptr), 0);
  Entre({seconds, ts.tv_sec, tv.tv_sec}, later.time, "the 32-bit calls");
}

// FAKETIME="-86400"
TEST(TimePin, ADayBehindTheRealTime) {
  Entre(Leer(), Real() - kDay, "at the start");
  Dormir();
  Entre(Leer(), Real() - kDay, "1.2 s later");
}

// FAKETIME="@2026-12-22 10:09:30 i2,0"
TEST(TimePin, SteppingTwoSecondsAReading) {
  EXPECT_EQ(primera.tv_sec, kAt2026) << "the first reading is the start, not a step on";
  EXPECT_EQ(primera.tv_nsec, 0) << "the first reading is the start, not a step on";
  struct timespec ts {};
  const int64_t first = time(nullptr);
  EXPECT_GE(first, kAt2026) << "the library's own readings before the test step it too";
  ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &ts), 0);
  EXPECT_EQ(ts.tv_sec, first + 2) << "clock_gettime, the next reading";
  EXPECT_EQ(ts.tv_nsec, 0) << "whole steps";
  Dormir();
  EXPECT_EQ(time(nullptr), first + 4) << "the time stands still between readings";
  const int32_t seconds = Time32(nullptr);
  EXPECT_EQ(seconds, first + 6) << "the 32-bit calls read the same clock";
}

// FAKETIME="@2038-01-19 03:13:00 i0,25": every reading, by whichever call, a
// quarter of a second after the one before, so that the 32-bit calls take
// turns through the last second they hold, and past it refuse.
TEST(TimePin, SteppingAQuarterSecondPast2038) {
  EXPECT_EQ(primera.tv_sec, kLast32 - 67) << "the first reading is the start, not a step on";
  EXPECT_EQ(primera.tv_nsec, 0) << "the first reading is the start, not a step on";
  struct timespec ts {};
  ASSERT_EQ(clock_gettime(CLOCK_REALTIME, &ts), 0);
  ASSERT_LT(ts.tv_sec, kLast32)
      << "gtest's own readings stepped the clock past the start of the turns";
  const char *const calls[] = {"time", "clock_gettime", "gettimeofday"};
  bool lastSecond[3] = {};
  int64_t at = ts.tv_sec * kNs + ts.tv_nsec;
  for (int reading = 0; at / kNs <= kLast32 + 1 && !HasFailure(); ++reading) {
    at += kNs / 4;
    const int call = reading % 3;
    const int64_t seconds = at / kNs;
    const int32_t nanoseconds = static_cast<int32_t>(at % kNs);
    const bool fits = seconds <= kLast32;
    // The caller's values, which a refused call leaves as they were.
    int32_t s = 7;
    Timespec32 ts32{7, 7};
    Timeval32 tv32{7, 7};
    errno = 0;
    const int answer = call == 0   ? Time32(&s)
                       : call == 1 ? ClockGettime32(CLOCK_REALTIME, &ts32)
                                   : Gettimeofday32(&tv32, nullptr);
    const std::string where = std::string(calls[call]) + " at " + std::to_string(seconds) +
                              " s + " + std::to_string(nanoseconds) + " ns";
    if (!fits) {
      EXPECT_EQ(answer, -1) << where << ": past a 32-bit time_t";
      EXPECT_EQ(errno, EOVERFLOW) << where;
      EXPECT_EQ(call == 0   ? s
                : call == 1 ? ts32.tv_sec
                            : tv32.tv_sec,
                7)
          << where << ": left as it was";
      continue;
    }
    if (seconds == kLast32) lastSecond[call] = true;
    if (call == 0) {
      EXPECT_EQ(answer, seconds) << where;
      EXPECT_EQ(s, seconds) << where;
    } else if (call == 1) {
      EXPECT_EQ(answer, 0) << where;
      EXPECT_EQ(ts32.tv_sec, seconds) << where;
      EXPECT_EQ(ts32.tv_nsec, nanoseconds) << where << ": the nanoseconds";
    } else {
      EXPECT_EQ(answer, 0) << where;
      EXPECT_EQ(tv32.tv_sec, seconds) << where;
      EXPECT_EQ(tv32.tv_usec, nanoseconds / 1000) << where << ": the microseconds";
    }
  }
  for (int call = 0; call < 3; ++call)
    EXPECT_TRUE(lastSecond[call] || HasFailure()) << calls[call] << " never read the last second";
}
