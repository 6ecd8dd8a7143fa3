/*
 * Ends the session by asking the application window first; when that dispatch returns false,
 * neither EndSession nor the quit follows.
 */
#include "platform/common/SessionEnd.h"

namespace spanly {

void EndSessionOf(EventLoop& loop, WindowId application) {
    if (application != kNoWindow) {
        if (!loop.DispatchToWindow(Message::For(application, MessageKind::QueryEndSession))) {
            return;
        }
        loop.DispatchToWindow(Message::For(application, MessageKind::EndSession));
    }
    loop.PostQuitMessage(0);
}

}  // namespace spanly
