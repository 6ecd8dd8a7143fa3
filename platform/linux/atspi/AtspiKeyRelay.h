// Hands the keys typed into the program to the screen reader before the program sees them, as the
// desktop's toolkits do: each key event goes to the accessibility registry's device event
// controller, and its messages are held until the registry answers. A key the screen reader takes
// for itself (a review command) never reaches the program; every other key does, in the order
// typed, and the answer is never waited for in a blocking call.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/Message.h"
#include "platform/common/MessageQueue.h"
#include "platform/linux/KeyStroke.h"

#include <systemd/sd-bus.h>

namespace spanly {

class BusConnection;

class AtspiKeyRelay {
  public:
    explicit AtspiKeyRelay(MessageQueue& queue) : queue_(queue) {}
    ~AtspiKeyRelay();
    AtspiKeyRelay(const AtspiKeyRelay&) = delete;
    AtspiKeyRelay& operator=(const AtspiKeyRelay&) = delete;

    // Reports the event on the bus and holds its messages until the answer. The messages are
    // posted at once when the report cannot be sent.
    void Report(const BusConnection& bus, const KeyStroke& event, std::vector<Message> messages);
    // Posts every message held, as when the bus has gone.
    void ReleaseAll();

  private:
    struct Held {
        AtspiKeyRelay* Relay = nullptr;
        sd_bus_slot* Call = nullptr;
        bool Answered = false;
        bool Consumed = false;
        std::vector<Message> Messages;
    };

    static int OnAnswer(sd_bus_message* reply, void* userdata, sd_bus_error* error);
    void PostAnswered();

    MessageQueue& queue_;
    std::deque<std::unique_ptr<Held>> held_;
};

}  // namespace spanly
