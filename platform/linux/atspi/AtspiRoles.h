// The model's roles, states and relations in the numbers and names of AT-SPI2.
#pragma once

#include <cstdint>

#include "platform/accessibility/AccessibleNode.h"

namespace spanly {

constexpr std::uint32_t kAtspiRoleApplication = 75;
constexpr std::uint32_t kAtspiRoleNotification = 101;

std::uint32_t AtspiRoleOf(AccessibleRole role);
// The role's name as the clients spell it ("push button").
const char* AtspiRoleName(AccessibleRole role);
// The node's states as the 64 bits of AT-SPI2's state set, focusable where a client may move the
// focus (TakesFocus), focused where the clients see it (ShowsFocus); a node out of every exposed
// tree is defunct.
std::uint64_t AtspiStateBits(const AccessibleNode& node);
// The name of the state in a state-changed event ("focused"); null for a state that has none.
const char* AtspiStateName(AccessibleState state);
// The states of the announcement: shown, as a notification on the screen is.
std::uint32_t AtspiAnnouncementStateBits();
std::uint32_t AtspiRelationOf(AccessibleRelationKind kind);

}  // namespace spanly
