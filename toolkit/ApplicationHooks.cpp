#include "toolkit/ApplicationHooks.h"

#include <cstdio>

namespace spanly {
namespace {

ApplicationHooks* installed = nullptr;

}  // namespace

ApplicationHooks* ApplicationHooks::Installed() { return installed; }

void ApplicationHooks::Install(ApplicationHooks* hooks) { installed = hooks; }

void ReportEscapedError(std::exception_ptr error) noexcept {
    if (installed != nullptr) {
        try {
            installed->ReportError(error);
            return;
        } catch (...) {
            error = std::current_exception();
        }
    }
    // No application to show it: say it on the terminal rather than lose it.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "spanly: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "spanly: unknown error\n");
    }
}

}  // namespace spanly
