// Runtime errors, program end, log file and debugger texts.
#include "errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

// end_program exits with this code, and the text of the last fatal failure is kept beside it in
// g_last_error_line.
int g_last_error = 0;
std::string g_last_error_line;
bool g_debug_mode = false;
int g_log_fd = -1;
std::string g_program = "tarnel_loader";
std::function<void(int, const std::string&)> g_fatal_handler;
std::function<void()> g_shutdown_hook;
std::function<void(const std::string&)> g_debug_sink;

// Loops because write may take fewer bytes than asked. It retries on EINTR and drops the rest of
// the text on any other error.
void write_all(int fd, const std::string& s) {
    const char* p = s.data();
    size_t left = s.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// A non-zero pid on the TracerPid line of /proc/self/status means a tracer is attached; a missing
// file or line reads as not attached.
bool tracer_attached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, 10, "TracerPid:") == 0) return std::atoi(line.c_str() + 10) != 0;
    }
    return false;
}

// Looking at /proc costs a file read; a debugger attaching is rare, so look at most
// once every half second.
bool debugger_present() {
    using clock = std::chrono::steady_clock;
    // Starts at the clock's epoch, so the first call always reads /proc.
    static clock::time_point next{};
    static bool present = false;
    auto now = clock::now();
    if (now >= next) {
        present = tracer_attached();
        next = now + std::chrono::milliseconds(500);
    }
    return present;
}

}  // namespace

void set_last_error(int code) {
    g_last_error = code;
    // A zero code drops the stored line so that end_program logs no stale text; runtime_fatal
    // stores its own line right after calling this.
    if (code == 0) g_last_error_line.clear();
}

int last_error() { return g_last_error; }

void set_program_name(const std::string& name) { g_program = name; }
const std::string& program_name() { return g_program; }
void runtime_message(const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", g_program.c_str(), text.c_str());
    std::fflush(stderr);
}
void set_debug_mode(bool on) { g_debug_mode = on; }
void set_fatal_handler(std::function<void(int, const std::string&)> handler) { g_fatal_handler = std::move(handler); }
void set_shutdown_hook(std::function<void()> hook) { g_shutdown_hook = std::move(hook); }
void set_debug_sink(std::function<void(const std::string&)> sink) { g_debug_sink = std::move(sink); }

std::string log_path() {
    const char* dir = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    std::string base = (dir && *dir) ? dir : "/tmp";
    return base + "/" + g_program + ".log";
}

bool log_restart() {
    // Closing first means that a failed open leaves g_log_fd at -1, so log_line writes nothing.
    log_close();
    std::string path = log_path();
    // O_NOFOLLOW: a symbolic link planted at the path is refused, not followed.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "%s: log file %s not opened: %s\n", g_program.c_str(), path.c_str(),
                     errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
        return false;
    }
    struct stat st;
    // Refuses anything that is not a regular file, such as a directory or a device, even though
    // open succeeded.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "%s: log file %s not opened: not a regular file\n", g_program.c_str(), path.c_str());
        ::close(fd);
        return false;
    }
    ::fchmod(fd, 0600);  // an existing file keeps its old mode otherwise
    g_log_fd = fd;
    return true;
}

void log_line(const std::string& line) {
    if (g_log_fd >= 0) write_all(g_log_fd, line + "\n");
}

void log_close() {
    if (g_log_fd >= 0) ::close(g_log_fd);
    g_log_fd = -1;
}

void end_program() {
    if (g_shutdown_hook) {
        // The hook is moved out and cleared before it runs. A runtime_fatal raised inside it then
        // reaches end_program again without running the hook a second time.
        auto hook = std::move(g_shutdown_hook);
        g_shutdown_hook = nullptr;
        hook();
    }
    if (g_debug_mode) {
        log_line("last error: " + std::to_string(g_last_error) +
                 (g_last_error_line.empty() ? std::string() : " line: " + g_last_error_line));
    }
    log_close();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(g_last_error == 0 ? 0 : g_last_error);
}

void runtime_fatal(int code, const std::string& what) {
    set_last_error(code);
    g_last_error_line = what;
    // Goes straight to descriptor 2, so the line is out before the handler runs or the program
    // ends.
    write_all(2, g_program + ": fatal error " + std::to_string(code) + ": " + what + "\n");
    if (g_fatal_handler) g_fatal_handler(code, what);
    end_program();
}

bool debug_listening() { return g_debug_sink || debugger_present(); }

void debug_output(const RuntimeString& text) {
    // A sink takes precedence: while one is set, texts never reach stderr, even with a debugger
    // attached.
    if (g_debug_sink) {
        g_debug_sink(text.str());
        return;
    }
    // With no sink, texts go to stderr only while debugger_present reports a tracer. Its cached
    // answer may lag an attach or detach by up to half a second.
    if (debugger_present()) write_all(2, text.str());
}
