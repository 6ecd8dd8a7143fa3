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
// The node's states as the 64 bits of AT-SPI2's state set; a node out of every exposed tree is
// defunct.
std::uint64_t AtspiStateBits(const AccessibleNode& node);
// A focused node that manages its descendants (a calendar) has the focus in its active
// descendant (the current cell): the clients look for the focused object and read that, as
// other toolkits put the focus on the current cell of a view.
bool AtspiFocusIsInDescendant(const AccessibleNode& node);
bool AtspiHasInheritedFocus(const AccessibleNode& node);
// The name of the state in a state-changed event ("focused"); null for a state that has none.
const char* AtspiStateName(AccessibleState state);
// The states of the announcement: shown, as a notification on the screen is.
std::uint32_t AtspiAnnouncementStateBits();
std::uint32_t AtspiRelationOf(AccessibleRelationKind kind);

}  // namespace spanly
