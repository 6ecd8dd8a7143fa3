#!/usr/bin/env bash
# Checks that no name in the code above the seam is a macro of <windows.h>: such a name would be
# renamed (PeekMessage to PeekMessageA) or broken (CreateWindow) wherever a Windows header comes
# first, so the seam must never use one.
#   CheckWindowsMacros.sh CXX SOURCE_DIR
set -euo pipefail
cxx="$1"
cd "$2"
macros=$(echo '#include <windows.h>' | "$cxx" -x c++ -dM -E - | awk '{ sub(/\(.*/, "", $2); print $2 }' |
         sort -u)
# The program's own code: comments and string literals dropped, names beginning with "_" (the
# compilers' own) left out. The two program entries belong to their systems.
files=(core/*.h core/*.cpp platform/*.h platform/*.cpp platform/accessibility/*.h
       platform/accessibility/*.cpp platform/appearance/*.h platform/appearance/*.cpp
       platform/common/*.h platform/common/*.cpp toolkit/*.h toolkit/*.cpp toolkit/controls/*.h toolkit/controls/*.cpp
       toolkit/layout/*.h toolkit/layout/*.cpp ui/*.h ui/*.cpp app/*.h app/Program.cpp app/Spanly.cpp
       app/TApplication.cpp)
names=$(sed -e 's://.*$::' -e 's/"\([^"\\]\|\\.\)*"//g' "${files[@]}" |
        grep -oE '\b[A-Za-z][A-Za-z0-9_]*\b' | sort -u)
clashes=$(comm -12 <(echo "$macros") <(echo "$names"))
if [ -n "$clashes" ]; then
    echo "names that <windows.h> defines as macros:" >&2
    for name in $clashes; do grep -n -w "$name" "${files[@]}" >&2 || true; done
    exit 1
fi
echo "no name of ${#files[@]} files is a macro of <windows.h>"
