#include "platform/win32/PendingException.h"

#include <utility>

namespace spanly {

void PendingException::Rethrow() {
    if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
}

}  // namespace spanly
