// The end of the session, for the backends whose system tells it by a signal of its own rather
// than by messages: the application window is asked at once whether the session may end and,
// when it agrees, told that it ends; then the program is asked to quit, having no session left
// to run in. Without an application window the program is asked to quit at once.
#pragma once

#include "platform/EventLoop.h"

namespace spanly {

void EndSessionOf(EventLoop& loop, WindowId application);

}  // namespace spanly
