// Where a backend hands its key events while a screen reader may take keys for itself: the
// messages of each key are held until the listener has let the key through.
#pragma once

#include <vector>

#include "platform/Message.h"
#include "platform/linux/KeyStroke.h"

namespace spanly {

class KeyStrokeRelay {
  public:
    // Whether a listener hears the keys before the program; while none does, the backend posts
    // the messages itself and need not describe the key.
    virtual bool Relaying() const = 0;
    // Reports the key and posts its messages once the listener lets it through (at once when it
    // cannot be reported).
    virtual void Relay(const KeyStroke& key, std::vector<Message> messages) = 0;

  protected:
    ~KeyStrokeRelay() = default;
};

}  // namespace spanly
