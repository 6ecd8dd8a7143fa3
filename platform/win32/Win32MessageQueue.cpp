#include "platform/win32/Win32MessageQueue.h"

#include <utility>

namespace spanly {
namespace {

constexpr wchar_t kQueueClass[] = L"SpanlyQueue";
// Tells the queue window that Post put a message in the program's own queue.
constexpr UINT kQueuedMessage = WM_APP + 1;

}  // namespace

Win32MessageQueue::Win32MessageQueue(HINSTANCE instance, Win32Windows& windows,
                                     PendingException& pending)
    : windows_(windows), pending_(pending), queueClass_(instance, kQueueClass, QueueProcedure) {
    if (queueClass_.Registered()) {
        hwnd_ = CreateWindowExW(0, queueClass_.Name(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                instance, nullptr);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
}

Win32MessageQueue::~Win32MessageQueue() {
    if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
}

bool Win32MessageQueue::PeekNextMessage(Message& message) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    message = {};
    message.Time = static_cast<std::uint32_t>(msg.time);
    peeked_.reset();
    if (msg.message == WM_QUIT) {
        message.Kind = MessageKind::Quit;
        message.Code = static_cast<int>(msg.wParam);
    } else if (msg.hwnd == hwnd_ && msg.message == kQueuedMessage) {
        const auto queued = TakeQueued();
        if (!queued) return PeekNextMessage(message);
        message = *queued;
    } else {
        peeked_ = msg;
        message.Window = windows_.IdOf(msg.hwnd);
        switch (msg.message) {
            case WM_PAINT:
                message.Kind = MessageKind::Paint;
                break;
            case WM_TIMER:
                message.Kind = MessageKind::Timer;
                message.TimerId = static_cast<std::uint32_t>(msg.wParam);
                break;
            default:
                message.Kind = MessageKind::None;
                break;
        }
    }
    return true;
}

void Win32MessageQueue::WaitMessage() { ::WaitMessage(); }

void Win32MessageQueue::Enqueue(const Message& message) {
    queued_.push_back(message);
    PostMessageW(hwnd_, kQueuedMessage, 0, 0);
}

void Win32MessageQueue::PostQuitMessage(int code) { ::PostQuitMessage(code); }

bool Win32MessageQueue::DispatchToWindow(const Message& message) {
    if (peeked_ && windows_.IdOf(peeked_->hwnd) == message.Window &&
        static_cast<std::uint32_t>(peeked_->time) == message.Time) {
        // A message of the system: its window procedure gives the answers the system asks for.
        const MSG msg = *std::exchange(peeked_, std::nullopt);
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        pending_.Rethrow();
        return true;
    }
    return windows_.Deliver(message);
}

bool Win32MessageQueue::SetTimer(WindowId window, std::uint32_t id, std::uint32_t milliseconds) {
    const HWND hwnd = windows_.HwndOf(window);
    return hwnd != nullptr && ::SetTimer(hwnd, id, milliseconds, nullptr) != 0;
}

void Win32MessageQueue::KillTimer(WindowId window, std::uint32_t id) {
    if (const HWND hwnd = windows_.HwndOf(window)) ::KillTimer(hwnd, id);
}

std::optional<Message> Win32MessageQueue::TakeQueued() {
    if (queued_.empty()) return std::nullopt;
    const Message message = queued_.front();
    queued_.pop_front();
    if (IsInputMessage(message.Kind) && !windows_.IsWindowEnabled(message.Window))
        return std::nullopt;
    return message;
}

void Win32MessageQueue::DeliverQueued() {
    if (const auto message = TakeQueued()) windows_.Deliver(*message);
}

LRESULT CALLBACK Win32MessageQueue::QueueProcedure(HWND hwnd, UINT msg, WPARAM wParam,
                                                   LPARAM lParam) {
    // A modal loop of the system (a message box) dispatches the queue's messages here.
    auto* self = reinterpret_cast<Win32MessageQueue*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr || msg != kQueuedMessage) return DefWindowProcW(hwnd, msg, wParam, lParam);
    try {
        self->DeliverQueued();
    } catch (...) {
        self->pending_.KeepCurrent();
    }
    return 0;
}

}  // namespace spanly
