// The announcement's object (see AtspiEvents), a notification: a name, the showing states and
// its window as parent, through the Accessible interface alone and its properties' Get.
#pragma once

#include "platform/x11/atspi/AtspiCall.h"

namespace spanly {

// Answers a call on it into the reply; -ENOENT for what it lacks.
int AtspiAnswerAnnouncement(AtspiCall& call);

}  // namespace spanly
