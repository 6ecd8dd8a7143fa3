// A repeating timer whose ticks arrive as messages of its form's window, each tick a guarded
// entry. Starting it fails with "Not enough timers available" when the system has none left.
#pragma once

#include <cstdint>

#include "toolkit/TComponent.h"

namespace spanly {

class TForm;

class TTimer : public TComponent {
  public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    std::uint32_t Interval() const { return interval_; }
    void SetInterval(std::uint32_t milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent handler);

    // Called by the form at each tick.
    void Tick();

  private:
    friend class TForm;
    // Starts or stops the system timer to match Enabled, Interval and OnTimer.
    void UpdateTimer();
    TForm* Form() const;

    std::uint32_t interval_ = 1000;
    bool enabled_ = true;
    // The form whose window the running timer ticks through; kept, since the owner chain is
    // already cut while an owner destroys what it owns.
    TForm* runningOn_ = nullptr;
    std::uint32_t id_ = 0;
    TNotifyEvent onTimer_;
};

}  // namespace spanly
