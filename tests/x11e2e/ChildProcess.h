// A program the tests start and own: its process id, its exit status, and what it wrote to
// standard error. The destructor kills it if it still runs, so no test leaves one behind.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace spanly::test {

class ChildProcess {
  public:
    struct Options {
        std::vector<std::string> Environment;  // "NAME=value" items added to the test's own
        int PassDescriptor = -1;               // handed to the child as its descriptor 3
        bool KeepOutput = false;               // standard output and error stay the test's
    };

    // Starts the program; throws std::runtime_error when it cannot be started.
    ChildProcess(const std::vector<std::string>& argv, const Options& options);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    bool Running();
    // The exit code once the process has ended (128 + the signal for one killed by a signal),
    // or none if it still runs after the time given.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    void Signal(int signal) const;
    // Standard error so far (empty with KeepOutput).
    std::string ErrorOutput() const;

  private:
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    std::string errorFile_;
};

}  // namespace spanly::test
