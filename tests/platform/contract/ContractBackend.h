// One backend under the platform contract: the platform itself, and what the test cannot do
// through the seam because the system does it (time passing, a user closing a box, a settings
// change, the session's end). Each backend's test program defines MakeContractBackend.
#pragma once

#include <memory>

#include "platform/Platform.h"

namespace spanly {

class ContractBackend {
  public:
    virtual ~ContractBackend() = default;

    virtual Platform& Get() = 0;
    // Lets the clock pass the timers' deadlines, taking no message: sleeps on a real system; the
    // headless clock jumps to the next deadline.
    virtual void LetTimePass(int milliseconds) = 0;
    // Presses the open message box's OK button, as its user would.
    virtual void CloseBox();
    // The system's settings change, as the desktop tells it.
    virtual void ChangeSettings() = 0;
    // The session ends, as the session manager tells it.
    virtual void EndSession() = 0;
};

std::unique_ptr<ContractBackend> MakeContractBackend();

}  // namespace spanly
