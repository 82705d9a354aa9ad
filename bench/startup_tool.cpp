// Start-up of two programs side by side under the same display: the time from just before
// the process is spawned to the return of its first SDL_RenderPresent, and its peak memory
// (max RSS), at that first present and over the run. The first present is reported by
// first_present_probe, preloaded into both programs, so neither program is changed. Each
// program runs on for a moment after its first present, then gets SIGTERM (which SDL turns
// into a quit) and its peak memory comes from wait4.
//   startup_tool PROBE.so RUNS BASELINE PROGRAM
// Runs alternate between the two programs; the medians and their ratios are printed, and
// for the time also the median of the ratios of each pair of runs.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr int kProbeFd = 100;

struct Run {
    bool ok = false;
    double first_present_ms = 0;
    long rss_at_present_kib = 0;
    long peak_rss_kib = 0;
};

long long monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Reads the probe's line, waiting up to timeout_ms; empty on timeout or end of pipe.
std::string read_line(int fd, int timeout_ms) {
    std::string line;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (line.find('\n') == std::string::npos) {
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
        if (left <= 0) return {};
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) continue;
        char buf[128];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return {};
        line.append(buf, size_t(n));
    }
    return line;
}

// Waits for the child, SIGKILL after timeout_ms; its max RSS in KiB, or -1.
long reap(pid_t pid, int timeout_ms) {
    rusage usage{};
    int status = 0;
    for (int waited = 0; waited < timeout_ms; waited += 10) {
        pid_t r = wait4(pid, &status, WNOHANG, &usage);
        if (r == pid) return usage.ru_maxrss;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    return wait4(pid, &status, 0, &usage) == pid ? usage.ru_maxrss : -1;
}

Run measure(const std::string& probe, const std::string& program) {
    Run run;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], kProbeFd);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> env_text;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LD_PRELOAD=", 11) != 0 && std::strncmp(*e, "FIRST_PRESENT_FD=", 17) != 0) env_text.push_back(*e);
    env_text.push_back("LD_PRELOAD=" + probe);
    env_text.push_back("FIRST_PRESENT_FD=" + std::to_string(kProbeFd));
    std::vector<char*> env;
    for (auto& s : env_text) env.push_back(s.data());
    env.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};

    pid_t pid = 0;
    long long start = monotonic_ns();
    int err = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (err != 0) {
        std::fprintf(stderr, "startup_tool: cannot start %s: %s\n", program.c_str(), std::strerror(err));
        close(fds[0]);
        return run;
    }
    std::string line = read_line(fds[0], 30000);
    close(fds[0]);
    long long presented = 0;
    long rss = 0;
    if (std::sscanf(line.c_str(), "%lld %ld", &presented, &rss) == 2) {
        run.ok = true;
        run.first_present_ms = double(presented - start) / 1e6;
        run.rss_at_present_kib = rss;
    } else {
        std::fprintf(stderr, "startup_tool: %s reported no first present\n", program.c_str());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // running, past start-up
    kill(pid, SIGTERM);
    run.peak_rss_kib = reap(pid, 5000);
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n == 0 ? 0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

struct Summary {
    double first_present_ms, rss_at_present_kib, peak_rss_kib;
};

Summary summarize(const std::vector<Run>& runs) {
    std::vector<double> t, a, p;
    for (const Run& r : runs) {
        t.push_back(r.first_present_ms);
        a.push_back(double(r.rss_at_present_kib));
        p.push_back(double(r.peak_rss_kib));
    }
    return {median(t), median(a), median(p)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: startup_tool PROBE.so RUNS BASELINE PROGRAM\n");
        return 2;
    }
    const std::string probe = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));
    const std::string programs[2] = {argv[3], argv[4]};
    std::vector<Run> results[2];
    for (int i = 0; i < runs; ++i)
        for (int k = 0; k < 2; ++k) {
            Run r = measure(probe, programs[k]);
            if (!r.ok) return 1;
            results[k].push_back(r);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    Summary s[2] = {summarize(results[0]), summarize(results[1])};
    for (int k = 0; k < 2; ++k) {
        std::printf("%s: first present %.1f ms, max RSS at first present %.0f KiB, over the run %.0f KiB (median of %d)\n",
                    programs[k].c_str(), s[k].first_present_ms, s[k].rss_at_present_kib, s[k].peak_rss_kib, runs);
        std::printf("  first present, each run (ms):");
        for (const Run& r : results[k]) std::printf(" %.1f", r.first_present_ms);
        std::printf("\n");
    }
    // Each run of PROGRAM follows one of BASELINE, so the ratio of each pair sees nearly the
    // same load on the machine; their median is the steadier figure when the load moves.
    std::vector<double> pair_ratios;
    for (int i = 0; i < runs; ++i) pair_ratios.push_back(results[1][i].first_present_ms / results[0][i].first_present_ms);
    std::printf("ratio first present: %.3f (of the medians), %.3f (median of the %d pairs)\n",
                s[1].first_present_ms / s[0].first_present_ms, median(pair_ratios), runs);
    std::printf("ratio max RSS at first present: %.3f\n", s[1].rss_at_present_kib / s[0].rss_at_present_kib);
    std::printf("ratio max RSS over the run: %.3f\n", s[1].peak_rss_kib / s[0].peak_rss_kib);
    return 0;
}
