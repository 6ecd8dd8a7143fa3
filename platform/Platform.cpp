/*
 * Keeps the process's platform in one pointer: Install overwrites it, Current throws
 * std::logic_error while it is null, and the installed platform's destructor nulls it.
 */
#include "platform/Platform.h"

#include <stdexcept>

namespace spanly {
namespace {

Platform* installed = nullptr;

}  // namespace

Platform::~Platform() {
    if (installed == this) installed = nullptr;
}

Platform& Platform::Current() {
    if (installed == nullptr) throw std::logic_error("no platform is installed");
    return *installed;
}

bool Platform::IsInstalled() { return installed != nullptr; }

void Platform::Install(Platform* platform) { installed = platform; }

}  // namespace spanly
