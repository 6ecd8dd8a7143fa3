# Writes OUTPUT, a C++ source that defines FindEmbeddedResource over the files in FILES.
# Run as a script: cmake -DOUTPUT=... -DFILES="a|b" -P EmbedResources.cmake
string(REPLACE "|" ";" FILES "${FILES}")
set(entries "")
set(arrays "")
set(index 0)
foreach(file IN LISTS FILES)
    get_filename_component(name "${file}" NAME_WE)
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" hexLength)
    math(EXPR size "${hexLength} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND arrays "constexpr unsigned char kData${index}[] = {${bytes}0};\n")
    string(APPEND entries "    {\"${name}\", {reinterpret_cast<const char*>(kData${index}), ${size}}},\n")
    math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from resources/ at build time; do not edit.
#include \"resources/EmbeddedResources.h\"

#include <utility>

namespace spanly {
namespace {

${arrays}
const std::pair<std::string_view, std::string_view> kResources[] = {
${entries}    {{}, {}},
};

}  // namespace

std::optional<std::string_view> FindEmbeddedResource(std::string_view name) {
    for (const auto& [resourceName, data] : kResources) {
        if (!resourceName.empty() && resourceName == name) return data;
    }
    return std::nullopt;
}

}  // namespace spanly
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
