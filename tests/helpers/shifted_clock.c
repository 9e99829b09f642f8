/* shifted_clock: preloaded (LD_PRELOAD) into a program, and into Wine running a Windows one, it moves
 * the wall clock so that it reads TROVIX_CLOCK_AT (seconds since 1970, UTC) when the program starts, and
 * runs on from there; with TROVIX_CLOCK_STOPPED_AT (seconds and nanoseconds, "1786761129 250000000")
 * it stops the wall clock at that instant instead. The monotonic clocks are left alone, so that the
 * program's timers run as ever. faketime cannot do this for 32-bit Wine,
 * which reads the clock through glibc's 64-bit time calls of a 32-bit system (__clock_gettime64 and its
 * kin), so every name the clock is read by is taken here, on 64-bit and 32-bit systems alike. */

#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

/* The 64-bit time of a 32-bit system, as glibc's __clock_gettime64 and __gettimeofday64 take it. */
struct time64 {
    int64_t seconds;
    int64_t nanoseconds;
};
struct timeval64 {
    int64_t seconds;
    int64_t microseconds;
};

/* glibc's own `name` into `function`, in the way POSIX gives for taking a function from dlsym. */
#define TAKE_REAL(function, name) (*(void**)(&(function)) = dlsym(RTLD_NEXT, name))

static int64_t shift;
static int shifted;
static int stopped;
static int64_t stopped_seconds;
static int64_t stopped_nanoseconds;

/* The real clock, read once when the program starts, gives the shift. */
__attribute__((constructor)) static void take_shift(void)
{
    const char* stop = getenv("TROVIX_CLOCK_STOPPED_AT");
    if (stop) {
        char* rest = NULL;
        stopped_seconds = strtoll(stop, &rest, 10);
        stopped_nanoseconds = strtoll(rest, NULL, 10);
        stopped = 1;
        return;
    }
    const char* at = getenv("TROVIX_CLOCK_AT");
    int (*real)(clockid_t, struct timespec*);
    TAKE_REAL(real, "clock_gettime");
    struct timespec now;
    if (!at || !real || real(CLOCK_REALTIME, &now) != 0)
        return;
    shift = strtoll(at, NULL, 10) - (int64_t)now.tv_sec;
    shifted = 1;
}

static int is_wall_clock(clockid_t clock)
{
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE;
}

int clock_gettime(clockid_t clock, struct timespec* now)
{
    static int (*real)(clockid_t, struct timespec*);
    if (!real)
        TAKE_REAL(real, "clock_gettime");
    const int result = real(clock, now);
    if (result == 0 && stopped && is_wall_clock(clock)) {
        now->tv_sec = (time_t)stopped_seconds;
        now->tv_nsec = (long)stopped_nanoseconds;
    } else if (result == 0 && shifted && is_wall_clock(clock)) {
        now->tv_sec += (time_t)shift;
    }
    return result;
}

int gettimeofday(struct timeval* now, void* zone)
{
    static int (*real)(struct timeval*, void*);
    if (!real)
        TAKE_REAL(real, "gettimeofday");
    const int result = real(now, zone);
    if (result == 0 && stopped) {
        now->tv_sec = (time_t)stopped_seconds;
        now->tv_usec = (suseconds_t)(stopped_nanoseconds / 1000);
    } else if (result == 0 && shifted) {
        now->tv_sec += (time_t)shift;
    }
    return result;
}

time_t time(time_t* now)
{
    struct timespec reading;
    clock_gettime(CLOCK_REALTIME, &reading);
    if (now)
        *now = reading.tv_sec;
    return reading.tv_sec;
}

#if defined(__i386__)
int __clock_gettime64(clockid_t clock, struct time64* now)
{
    static int (*real)(clockid_t, struct time64*);
    if (!real)
        TAKE_REAL(real, "__clock_gettime64");
    const int result = real(clock, now);
    if (result == 0 && stopped && is_wall_clock(clock)) {
        now->seconds = stopped_seconds;
        now->nanoseconds = stopped_nanoseconds;
    } else if (result == 0 && shifted && is_wall_clock(clock)) {
        now->seconds += shift;
    }
    return result;
}

int __gettimeofday64(struct timeval64* now, void* zone)
{
    static int (*real)(struct timeval64*, void*);
    if (!real)
        TAKE_REAL(real, "__gettimeofday64");
    const int result = real(now, zone);
    if (result == 0 && stopped) {
        now->seconds = stopped_seconds;
        now->microseconds = stopped_nanoseconds / 1000;
    } else if (result == 0 && shifted) {
        now->seconds += shift;
    }
    return result;
}

int64_t __time64(int64_t* now)
{
    struct time64 reading;
    __clock_gettime64(CLOCK_REALTIME, &reading);
    if (now)
        *now = reading.seconds;
    return reading.seconds;
}
#endif
