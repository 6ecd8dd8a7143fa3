// Feeds arbitrary text to the layout loader: every fault must come out as one of the program's
// own errors, never as a crash, a hang or another kind of exception.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/Exception.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/EmbeddedResources.h"
#include "toolkit/layout/LayoutLoader.h"

using namespace spanly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static HeadlessPlatform platform{FindEmbeddedResource};
    static const LayoutBindings bindings = [] {
        LayoutBindings b;
        for (const char* name :
             {"FormCreate", "Calendar1Change", "ComboBox1Change", "SpinEdit1Change"}) {
            b.Handler(name, [](TComponent*) {});
        }
        return b;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        TForm form(nullptr);
        LoadLayoutText(form, "TForm1", "FUZZ", text, bindings);
        form.PaintArea({0, 0, 400, 400});
    } catch (const Exception&) {
        // A fault the loader reports: what it is for.
    } catch (...) {
        std::abort();
    }
    return 0;
}
