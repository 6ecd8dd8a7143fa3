/*
 * Tracks org.a11y.Bus's owner from the bus's own signals and believes status signals only from
 * that owner.
 */
#include "platform/x11/atspi/StatusSender.h"

namespace spanly {

void StatusSender::OwnerChanged(std::string_view sender, std::string_view name,
                                std::string_view newOwner) {
    if (sender == kBus && name == kService) owner_ = newOwner;
}

bool StatusSender::Believes(std::string_view sender) const {
    return !owner_.empty() && sender == owner_;
}

}  // namespace spanly
