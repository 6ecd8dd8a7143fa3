#include "platform/EventLoop.h"

namespace spanly {

void EventLoop::PostToQueue(const Message& message) {
    if (message.Kind == MessageKind::Quit) {
        PostQuitMessage(message.Code);
    } else {
        Enqueue(message);
    }
}

}  // namespace spanly
