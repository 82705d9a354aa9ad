// Runtime errors, program end, the runtime's log file and debugger texts.
#pragma once

#include <functional>
#include <string>

#include "values.h"

// Error codes of fatal runtime failures.
enum RuntimeErrorCode {
    kErrorShortRead = 3,
    kErrorOutOfMemory = 7,
    kErrorAppendMultiDim = 8,
    kErrorBounds = 9,
};

void set_last_error(int code);
int last_error();

// Ends the program: shuts the runtime down, adds the last error code and line to the
// log while the debug mode is on, and exits. Status 0 after a normal end (last error 0),
// the error code after a fatal error.
[[noreturn]] void end_program();

// A fatal runtime failure: records the code, prints one line on stderr naming what failed
// and the code, and ends the program with a non-zero status.
[[noreturn]] void runtime_fatal(int code, const std::string& what);

// Called by runtime_fatal after the message, instead of ending the program, when set.
// It must not return (a test harness throws from it); if it returns, the program ends.
void set_fatal_handler(std::function<void(int code, const std::string& what)> handler);

// The program's name, used in messages and for the log file's name.
void set_program_name(const std::string& name);
const std::string& program_name();
// Prints "<program>: <text>" as one line on stderr: what the user should know of a
// failure that the program runs on after.
void runtime_message(const std::string& text);

// Debug mode: end_program writes the last error to the log only while it is on.
void set_debug_mode(bool on);

// Restarts the log file "<program>.log" in $TMPDIR (else /tmp): truncated, owner-only,
// never opened through a symbolic link. Returns false (and says why on stderr) when it
// cannot be opened; the program runs on without a log.
bool log_restart();
// Path of the log file log_restart uses.
std::string log_path();
void log_line(const std::string& line);
void log_close();

// Shutdown work that end_program runs before exiting (window, renderer); set by the
// graphics layer at start-up.
void set_shutdown_hook(std::function<void()> hook);

// Sends one text to an attached debugger (stderr while a tracer is attached), unchanged.
void debug_output(const RuntimeString& text);
inline void debug_output(const char* text) { debug_output(RuntimeString(text)); }
// True when debugger texts go somewhere (a sink is set or a debugger is attached), so that
// callers can skip making texts nobody receives.
bool debug_listening();
// Tests capture debugger texts through a sink; with a sink set every text goes to it.
void set_debug_sink(std::function<void(const std::string&)> sink);
