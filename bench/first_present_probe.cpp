// Preloaded into a measured program (LD_PRELOAD): passes SDL_RenderPresent on to SDL and,
// after the first one returns, writes "<CLOCK_MONOTONIC ns> <max RSS KiB>" to the file
// descriptor named by FIRST_PRESENT_FD. Nothing else of the program changes, except that
// with FIRST_PRESENT_EXIT set the program ends right there (for profiling the start alone).
#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
using PresentFn = void (*)(void*);
bool g_reported = false;
}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_RenderPresent(void* renderer) {
    static PresentFn real = reinterpret_cast<PresentFn>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (real) real(renderer);
    if (g_reported) return;
    g_reported = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    if (std::getenv("FIRST_PRESENT_EXIT")) _exit(0);
    const char* fd = std::getenv("FIRST_PRESENT_FD");
    if (!fd) return;
    char line[64];
    int n = std::snprintf(line, sizeof line, "%lld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                          usage.ru_maxrss);
    if (n > 0 && write(std::atoi(fd), line, static_cast<size_t>(n)) != n) return;
}
