// A C++ exception cannot unwind through the system: a window procedure keeps the first one it
// catches here, and the backend throws it again once the system call that sent the message has
// returned.
#pragma once

#include <exception>

namespace spanly {

class PendingException {
  public:
    // Keeps the exception being handled, unless one is kept already. Call it in a catch block.
    void KeepCurrent() noexcept {
        if (!pending_) pending_ = std::current_exception();
    }
    // Throws the kept exception, if any, and forgets it.
    void Rethrow();

  private:
    std::exception_ptr pending_;
};

}  // namespace spanly
