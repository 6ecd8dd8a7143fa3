#include "platform/common/SessionEnd.h"

namespace spanly {

void EndSessionOf(Platform& platform, WindowId application) {
    if (application != kNoWindow) {
        if (!platform.DispatchToWindow(Message::For(application, MessageKind::QueryEndSession))) {
            return;
        }
        platform.DispatchToWindow(Message::For(application, MessageKind::EndSession));
    }
    platform.PostQuitMessage(0);
}

}  // namespace spanly
