#include "platform/posix/ProcessEnd.h"

#include <unistd.h>

#include <string>

namespace spanly {

void EndProcess(std::string_view line) {
    std::string text(line);
    text += '\n';
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
    _exit(1);
}

}  // namespace spanly
