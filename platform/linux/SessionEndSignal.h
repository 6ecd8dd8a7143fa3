// The end of the session as a Linux program sees it: the session manager or the system sends
// SIGTERM or SIGHUP. The handler only writes to a pipe that the event loop watches, so the
// program ends its session in its own thread, between messages.
#pragma once

namespace spanly {

class SessionEndSignal {
  public:
    // Installs the handlers; at most one instance at a time.
    SessionEndSignal();
    ~SessionEndSignal();
    SessionEndSignal(const SessionEndSignal&) = delete;
    SessionEndSignal& operator=(const SessionEndSignal&) = delete;

    // The descriptor to poll for reading.
    int Descriptor() const;
    // True once for every arrival of the signals since the last call (several count as one).
    bool Take();
};

}  // namespace spanly
