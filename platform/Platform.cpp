#include "platform/Platform.h"

#include <stdexcept>

namespace spanly {
namespace {

Platform* installed = nullptr;

}  // namespace

Platform& Platform::Current() {
    if (installed == nullptr) throw std::logic_error("no platform is installed");
    return *installed;
}

bool Platform::IsInstalled() { return installed != nullptr; }

void Platform::Install(Platform* platform) { installed = platform; }

void Platform::PostToQueue(const Message& message) {
    if (message.Kind == MessageKind::Quit) {
        PostQuitMessage(message.Code);
    } else {
        Enqueue(message);
    }
}

std::optional<std::string_view> Platform::FindNamedResource(std::string_view name) const {
    if (findResource_ == nullptr) return std::nullopt;
    return findResource_(name);
}

}  // namespace spanly
