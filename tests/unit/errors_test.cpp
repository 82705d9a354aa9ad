/*
 * Exercises the error and log layer through child processes and a temporary log directory. A fatal
 * out-of-range array access must print one line, record the error in the log and exit with code 9.
 * A normal end must exit 0 and log error 0. Restarting the log truncates it, leaves it owner-only
 * and refuses a symbolic link. Debug texts must reach the capture sink unchanged. LogDir points
 * TMPDIR at a fresh directory so the log lands there, then restores the variable.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "array.h"
#include "errors.h"
#include "support/debug_capture.h"
#include "support/temp_dir.h"

namespace {
// Points the log at a fresh temporary directory for one test.
class LogDir {
public:
    LogDir() {
        // getenv may return null, so an unset variable is saved as an empty string, and the
        // destructor unsets TMPDIR again in that case.
        old_ = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
        ::setenv("TMPDIR", dir_.path().c_str(), 1);
        // The program name gives both the log file name used by log() and the prefix expected in
        // the fatal message.
        set_program_name("tl_errors_test");
    }
    ~LogDir() {
        // Members are destroyed after this body, so the log is closed before dir_ removes its
        // directory.
        log_close();
        if (old_.empty()) ::unsetenv("TMPDIR");
        else ::setenv("TMPDIR", old_.c_str(), 1);
    }
    std::string log() const { return dir_.file("tl_errors_test.log"); }
    TempDir dir_;

private:
    std::string old_;
};
}  // namespace

using ErrorsDeathTest = ::testing::Test;

TEST(ErrorsDeathTest, FatalErrorPrintsOneLineLogsAndExitsNonZero) {
    LogDir logdir;
    // The block runs in a child process, so the log it writes is read back from disk by the parent
    // afterwards.
    EXPECT_EXIT(
        {
            set_debug_mode(true);
            log_restart();
            IntegerArray a("npc");
            a.redim(40);
            (void)a(40);
        },
        ::testing::ExitedWithCode(9), "tl_errors_test: fatal error 9: index \\[40\\] outside array 'npc'");
    std::string log = read_file(logdir.log());
    EXPECT_NE(log.find("last error: 9 line: index [40] outside array 'npc'"), std::string::npos) << log;
}

TEST(ErrorsDeathTest, NormalEndExitsZeroAndLogsErrorZero) {
    LogDir logdir;
    EXPECT_EXIT(
        {
            set_debug_mode(true);
            log_restart();
            set_last_error(0);
            end_program();
        },
        ::testing::ExitedWithCode(0), "");
    // The whole log is exactly this one line.
    EXPECT_EQ(read_file(logdir.log()), "last error: 0\n");
}

TEST(Errors, LogIsRestartedOwnerOnlyAndRefusesSymlinks) {
    LogDir logdir;
    {
        // A pre-existing 0644 file with old text shows that restarting both truncates the file and
        // tightens its mode to 0600.
        std::ofstream(logdir.log()) << "old contents\n";
        ::chmod(logdir.log().c_str(), 0644);
    }
    ASSERT_TRUE(log_restart());
    log_line("fresh");
    log_close();
    EXPECT_EQ(read_file(logdir.log()), "fresh\n");
    struct stat st;
    ASSERT_EQ(::stat(logdir.log().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A link planted at the log's path is not followed: its target stays untouched.
    std::string target = logdir.dir_.write("target.txt", "keep me");
    std::filesystem::remove(logdir.log());
    std::filesystem::create_symlink(target, logdir.log());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(log_restart());
    std::string err = testing::internal::GetCapturedStderr();
    // Writing after the refused restart must not go through the link.
    log_line("must not reach the target");
    EXPECT_EQ(read_file(target), "keep me");
    EXPECT_NE(err.find("symbolic link"), std::string::npos) << err;
}

TEST(Errors, DebugTextsGoToTheSinkUnchanged) {
    DebugCapture capture;
    debug_output("\ncollide x");
    debug_output(cstr_concat_number("layer:", 2));
    ASSERT_EQ(capture.texts.size(), 2u);
    EXPECT_EQ(capture.texts[0], "\ncollide x");
    EXPECT_EQ(capture.texts[1], "layer:2");
}
