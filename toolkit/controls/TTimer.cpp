/*
 * Runs a repeating system timer through the window of the nearest form among the timer's owners,
 * and restarts it whenever the interval, the enabled flag or the handler changes. It runs only
 * when a form is found, the timer is enabled, the interval is nonzero and a handler is set;
 * otherwise any running timer is stopped.
 */
#include "toolkit/controls/TTimer.h"

#include "core/EOutOfResources.h"
#include "toolkit/TForm.h"

namespace spanly {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

TTimer::~TTimer() {
    if (runningOn_ != nullptr) runningOn_->StopTimer(this);
}

TForm* TTimer::Form() const {
    for (TComponent* c = Owner(); c != nullptr; c = c->Owner()) {
        if (auto* form = dynamic_cast<TForm*>(c)) return form;
    }
    return nullptr;
}

void TTimer::SetInterval(std::uint32_t milliseconds) {
    if (milliseconds == interval_) return;
    interval_ = milliseconds;
    UpdateTimer();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
    onTimer_ = std::move(handler);
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    if (runningOn_ != nullptr) {
        runningOn_->StopTimer(this);
        runningOn_ = nullptr;
    }
    TForm* form = Form();
    if (form == nullptr || !enabled_ || interval_ == 0 || !onTimer_) return;
    // A refused start leaves runningOn_ null, so a later change tries again.
    if (!form->StartTimer(this, interval_)) throw EOutOfResources("Not enough timers available");
    runningOn_ = form;
}

void TTimer::Tick() {
    if (onTimer_) onTimer_(this);
}

}  // namespace spanly
