// LD_PRELOAD library: wraps SDL_RenderPresent and, at exit, writes one line of figures
// for the process to the file named by PRESENTWATCH_OUT (appended), or to stderr:
//   frames=N startup_ms=F wall_s=F cpu_s=F cpu_per_wall=F cpu_ms_per_frame=F
//   median_frame_ms=F peak_rss_mb=F
// PRESENTWATCH_KEYS="30:Return,400:Escape" presses those keys after those presents.
// PRESENTWATCH_SKIP=N leaves the first N presents out; PRESENTWATCH_FRAMES=N ends the
// process after N measured frames (for games that do not stop by themselves).
// startup_ms is from the process's start to the end of its first present. CPU counts
// from the first present on (start-up excluded), so it is the cost of drawn frames.
// Any SDL2 game can be measured the same way without changing it.
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static double Now(clockid_t c) {
    struct timespec t;
    clock_gettime(c, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// The process's start, from /proc (clock ticks since boot).
static double StartedAt(void) {
    FILE* f = fopen("/proc/self/stat", "r");
    if (!f) return -1;
    char buf[4096];
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    char* p = strrchr(buf, ')');
    if (!p) return -1;
    unsigned long long start = 0;
    int field = 2;
    for (char* tok = strtok(p + 1, " "); tok; tok = strtok(NULL, " "))
        if (++field == 22) {
            start = strtoull(tok, NULL, 10);
            break;
        }
    return (double)start / sysconf(_SC_CLK_TCK);
}

enum { kMaxFrames = 1 << 20 };
static float* gFrameMs;  // time between presents
static long gFrames;
static double gFirstWall = -1, gFirstCpu, gLastWall, gLastCpu, gStartupMs = -1;
static long gSkip;  // presents to leave out of the figures (PRESENTWATCH_SKIP)
static long gPresents;
static long gStopAfter;  // measured frames after which the process ends (PRESENTWATCH_FRAMES)

static int CompareFloat(const void* a, const void* b) {
    float x = *(const float*)a, y = *(const float*)b;
    return (x > y) - (x < y);
}

static void Report(void) {
    if (gFrames < 2) return;
    const double wall = gLastWall - gFirstWall, cpu = gLastCpu - gFirstCpu;
    const long n = gFrames - 1;  // intervals
    qsort(gFrameMs, n, sizeof *gFrameMs, CompareFloat);
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    char line[512];
    snprintf(line, sizeof line,
             "frames=%ld startup_ms=%.1f wall_s=%.3f cpu_s=%.3f cpu_per_wall=%.3f cpu_ms_per_frame=%.3f "
             "median_frame_ms=%.3f peak_rss_mb=%.1f\n",
             n, gStartupMs, wall, cpu, wall > 0 ? cpu / wall : 0, cpu * 1000 / n, gFrameMs[n / 2],
             ru.ru_maxrss / 1024.0);
    const char* out = getenv("PRESENTWATCH_OUT");
    FILE* f = out ? fopen(out, "a") : NULL;
    fputs(line, f ? f : stderr);
    if (f) fclose(f);
}

// Keys pressed at given presents (PRESENTWATCH_KEYS="30:Return,400:Escape"): a level intro
// that waits for a key (SuperTux's, under a demo replay) is passed, a pause menu opened.
enum { kMaxKeys = 16 };
static long gKeyAt[kMaxKeys];
static SDL_Keycode gKey[kMaxKeys];
static int gKeys;

static void ReadKeys(const char* spec) {
    char buf[512];
    snprintf(buf, sizeof buf, "%s", spec ? spec : "");
    for (char* tok = strtok(buf, ","); tok && gKeys < kMaxKeys; tok = strtok(NULL, ",")) {
        char* colon = strchr(tok, ':');
        if (!colon) continue;
        *colon = 0;
        gKeyAt[gKeys] = atol(tok);
        gKey[gKeys] = SDL_GetKeyFromName(colon + 1);
        if (gKey[gKeys] != SDLK_UNKNOWN) ++gKeys;
    }
}

// Down, and up two presents later: a game that reads held keys once a step must see it held.
static void Send(SDL_Keycode key, int down) {
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    e.key.windowID = SDL_GetWindowID(SDL_GetKeyboardFocus());
    SDL_PushEvent(&e);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    if (!real) {
        real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
        const char* skip = getenv("PRESENTWATCH_SKIP");
        gSkip = skip ? atol(skip) : 0;
        const char* stop = getenv("PRESENTWATCH_FRAMES");
        ReadKeys(getenv("PRESENTWATCH_KEYS"));
        gStopAfter = stop ? atol(stop) : 0;
        gFrameMs = malloc(sizeof(float) * kMaxFrames);
        atexit(Report);
    }
    real(renderer);
    ++gPresents;
    for (int i = 0; i < gKeys; ++i)
        if (gKeyAt[i] == gPresents || gKeyAt[i] + 2 == gPresents) Send(gKey[i], gKeyAt[i] == gPresents);
    const double wall = Now(CLOCK_MONOTONIC), cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
    if (gStartupMs < 0) {
        struct timespec boot;
        clock_gettime(CLOCK_BOOTTIME, &boot);
        const double started = StartedAt();
        gStartupMs = started < 0 ? 0 : (boot.tv_sec + boot.tv_nsec * 1e-9 - started) * 1000;
    }
    if (gSkip > 0) {
        --gSkip;
        return;
    }
    if (gFirstWall >= 0 && gFrames - 1 < kMaxFrames) gFrameMs[gFrames - 1] = (float)((wall - gLastWall) * 1000);
    if (gFirstWall < 0) {
        gFirstWall = wall;
        gFirstCpu = cpu;
    }
    gLastWall = wall;
    gLastCpu = cpu;
    ++gFrames;
    if (gStopAfter > 0 && gFrames > gStopAfter) {
        Report();
        _exit(0);  // a game that would run on (a demo replay ends in an idle level) stops here
    }
}
