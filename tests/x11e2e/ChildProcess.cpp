/*
 * Starts a program with posix_spawnp under the test's environment merged with given items, and
 * tracks it until its exit status is collected. Unless output is kept, standard input and output
 * go to /dev/null and standard error to a temporary file, which ErrorOutput reads back and the
 * destructor removes. WaitForExit polls waitpid and caches the exit code, which Running and Signal
 * consult, so a reaped process is not signalled again.
 */
#include "tests/x11e2e/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace spanly::test {
namespace {

// The test's environment with the given items put in, each replacing one of the same name.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& changes) {
    std::vector<std::string> merged;
    for (char** item = environ; *item != nullptr; ++item) {
        const std::string entry(*item);
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& change : changes) {
            // Names are compared up to the first '='; an entry without one counts as a whole name.
            replaced = replaced || change.substr(0, change.find('=')) == name;
        }
        if (!replaced) merged.push_back(entry);
    }
    // The changes come after the kept entries, in their given order.
    merged.insert(merged.end(), changes.begin(), changes.end());
    return merged;
}

// The pointers point into items, so items must outlive them and not be resized; the final null
// ends the list as posix_spawn expects.
std::vector<char*> Pointers(std::vector<std::string>& items) {
    std::vector<char*> pointers;
    for (std::string& item : items) pointers.push_back(item.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.KeepOutput) {
        std::string path = std::filesystem::temp_directory_path() / "spanly-stderr-XXXXXX";
        // mkstemp fills in the XXXXXX in place and creates the file; it is closed here and
        // reopened in the child with O_TRUNC.
        const int fd = mkstemp(path.data());
        if (fd < 0) throw std::runtime_error("cannot create a file for standard error");
        close(fd);
        errorFile_ = path;
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile_.c_str(),
                                         O_WRONLY | O_TRUNC, 0);
    }
    if (options.PassDescriptor >= 0) {
        posix_spawn_file_actions_adddup2(&actions, options.PassDescriptor, 3);
    }
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = MergedEnvironment(options.Environment);
    const std::vector<char*> argPointers = Pointers(args);
    const std::vector<char*> environmentPointers = Pointers(environment);
    // args is a copy because Pointers needs non-const data; argv[0] is looked up on PATH.
    const int error = posix_spawnp(&pid_, argPointers[0], &actions, nullptr, argPointers.data(),
                                   environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        throw std::runtime_error("cannot start " + argv[0] + ": " + std::strerror(error));
    }
}

ChildProcess::~ChildProcess() {
    if (Running()) {
        Signal(SIGKILL);
        // After SIGKILL, up to five seconds for the child to be reaped.
        WaitForExit(std::chrono::seconds(5));
    }
    if (!errorFile_.empty()) std::remove(errorFile_.c_str());
}

// A zero timeout makes a single waitpid check.
bool ChildProcess::Running() { return !WaitForExit(std::chrono::milliseconds(0)).has_value(); }

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!exitCode_) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // A killed child gives 128 + its signal, so SIGKILL (9) gives 137, as a shell reports
            // it.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else if (done < 0 && errno != EINTR) {
            exitCode_ = -1;
        } else if (std::chrono::steady_clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return exitCode_;
}

void ChildProcess::Signal(int signal) const {
    if (!exitCode_) kill(pid_, signal);
}

std::string ChildProcess::ErrorOutput() const {
    if (errorFile_.empty()) return {};
    std::ifstream in(errorFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace spanly::test
