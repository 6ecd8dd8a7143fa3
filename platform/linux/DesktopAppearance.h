// The desktop's appearance as its portal tells it (org.freedesktop.portal.Settings on the session
// bus): whether it prefers dark, and whether it asks for high contrast. It is asked once when the
// backend starts, without waiting for the answer, and followed through the portal's
// SettingChanged signal, believed from the portal alone. It speaks through the small bus client,
// so it never loads sd-bus; without a session bus, without a portal, or with a portal that never
// answers, the scheme stays classic and nothing is said. On a session without a portal (the bus
// says it has none to start) it closes its connection again.
#pragma once

#include <poll.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/appearance/ColorScheme.h"
#include "platform/linux/dbus/BusCalls.h"
#include "platform/linux/dbus/BusWire.h"
#include "platform/linux/dbus/ServiceSender.h"

namespace spanly {

class DesktopAppearance final : BusWire::Reader {
  public:
    // Starts connecting to the session bus at the address; nothing at all for an empty one.
    explicit DesktopAppearance(const std::string& sessionBus);
    // Asks its questions through another's calls, and reads only what is handed to Read: with
    // no connection of its own, it is never Listening. The tests feed it replies and signals so.
    explicit DesktopAppearance(BusCalls& calls);
    DesktopAppearance(const DesktopAppearance&) = delete;
    DesktopAppearance& operator=(const DesktopAppearance&) = delete;

    // Whether there is a connection for the backend's wait to watch.
    bool Listening() const { return wire_ && !wire_->Failed(); }
    pollfd PollEntry() const { return wire_->PollEntry(); }
    // Handles what the bus brought and sends what waits; true when the scheme has changed.
    bool Process();

    ColorScheme Scheme() const;

    // A message from the bus: a reply to one of its questions, the portal's owner, or a change
    // of a setting. False for one it cannot read (see ServiceSender::Follow).
    bool Read(const BusMessage& message) override;

  private:
    void Ask(BusCalls& calls);
    void Take(std::string_view space, std::string_view key, std::uint32_t value);

    std::optional<BusWire> wire_;
    ServiceSender sender_;
    std::uint32_t ownerSerial_ = 0;
    std::vector<std::uint32_t> readSerials_;  // each setting's question, in the settings' order
    std::uint32_t colorScheme_ = 0;
    bool highContrast_ = false;
    bool higherContrast_ = false;
    bool noPortal_ = false;  // the bus has none to start: the connection is closed
};

}  // namespace spanly
