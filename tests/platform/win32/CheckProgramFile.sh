#!/usr/bin/env bash
# Checks the Windows program file: its format, the GUI subsystem, that it imports only
# libraries every Windows has (the C++ and GCC run times are linked in), each function from the
# library that has it on Windows 7, and its manifest: the architecture Windows checks against the
# file's, and the awareness of the system's pixels per inch, for which the program scales itself.
# UI Automation's library is loaded by name when a client asks: Windows 7 and Wine lack some of
# its functions, and one missing import stops the program.
#   CheckProgramFile.sh OBJDUMP WINDRES PROGRAM FORMAT
# FORMAT as objdump names it: pei-i386, pei-x86-64.
set -euo pipefail
objdump="$1" windres="$2" program="$3" format="$4"
headers=$("$objdump" -p "$program")
grep -q "file format $format\$" <<<"$headers" || { echo "not $format: $program" >&2; exit 1; }
grep -Eq '^Subsystem[[:space:]]+0*2[[:space:]]' <<<"$headers" || { echo "not a GUI program" >&2; exit 1; }
status=0
while read -r dll; do
    case "${dll^^}" in
        KERNEL32.DLL | USER32.DLL | GDI32.DLL | USP10.DLL | MSVCRT.DLL | OLE32.DLL | OLEAUT32.DLL | \
            OLEACC.DLL) echo "imports $dll" ;;
        UIAUTOMATIONCORE.DLL) echo "imports UI Automation's functions, which it must load by name" >&2; status=1 ;;
        *) echo "imports a library that is not the system's: $dll" >&2; status=1 ;;
    esac
done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers")
# The script processor's functions come from its own library: the import library of GDI32 names
# them too, but the GDI32 of Windows 7 has none of them.
fromGdi=$(sed -n '/DLL Name: GDI32/I,/^$/p' <<<"$headers" | awk '$3 ~ /^Script/ {print $3}')
[ -z "$fromGdi" ] || { echo "imports from GDI32 what Windows 7's lacks:" $fromGdi >&2; status=1; }

# The manifest, resource 1 of type 24, as its text.
manifest=$("$windres" -i "$program" -O rc | sed -n '/^1 24 /,/^END/p' |
    sed -n 's/^  "\(.*\)"$/\1/p' | sed 's/\\n$//; s/""/"/g')
[ -n "$manifest" ] || { echo "no manifest" >&2; exit 1; }
case "$format" in
    pei-i386) architecture=x86 ;;
    pei-x86-64) architecture=amd64 ;;
    *) echo "no architecture known for $format" >&2; exit 2 ;;
esac
named=$(sed -n 's/.*<assemblyIdentity [^>]*processorArchitecture="\([^"]*\)".*/\1/p' <<<"$manifest")
if [ "$named" = "$architecture" ] || [ "$named" = "*" ]; then
    echo "manifest for $named"
else
    echo "the manifest names the architecture '$named', the program is $architecture" >&2
    status=1
fi
# Aware of the system's pixels per inch, not of each monitor's.
setting() {  # NAME: the text of the manifest's element NAME
    sed -n "s|.*<$1\\( [^>]*\\)\\{0,1\\}>\\([^<]*\\)</$1>.*|\\2|p" <<<"$manifest"
}
dpiAware=$(setting dpiAware)
dpiAwareness=$(setting dpiAwareness)
if [ "${dpiAware,,}" = true ] && { [ -z "$dpiAwareness" ] || [ "${dpiAwareness,,}" = system ]; }; then
    echo "aware of the system's pixels per inch"
else
    echo "the manifest declares the awareness '$dpiAware' '$dpiAwareness', not the system's" >&2
    status=1
fi
exit $status
