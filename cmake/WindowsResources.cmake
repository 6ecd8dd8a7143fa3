# Writes OUTPUT, the resource script of the Windows program: every file in FILES as raw data
# named after the file without its extension, ICON as the icon MAINICON, a version block of
# VERSION and MANIFEST as the application manifest.
# Run as a script: cmake -DOUTPUT=... -DFILES="a|b" -DICON=... -DMANIFEST=... -DVERSION=... -P ...
string(REPLACE "|" ";" FILES "${FILES}")
string(REPLACE "." "," versionCommas "${VERSION}")
string(REGEX MATCHALL "," commas "${versionCommas}")
list(LENGTH commas commaCount)
while(commaCount LESS 3)
    string(APPEND versionCommas ",0")
    math(EXPR commaCount "${commaCount} + 1")
endwhile()
set(script "// Generated at build time; do not edit.
#include <windows.h>

MAINICON ICON \"${ICON}\"
")
foreach(file IN LISTS FILES)
    get_filename_component(name "${file}" NAME_WE)
    string(TOUPPER "${name}" name)
    string(APPEND script "${name} RCDATA \"${file}\"\n")
endforeach()
string(APPEND script "
CREATEPROCESS_MANIFEST_RESOURCE_ID RT_MANIFEST \"${MANIFEST}\"

VS_VERSION_INFO VERSIONINFO
FILEVERSION ${versionCommas}
PRODUCTVERSION ${versionCommas}
FILEOS VOS_NT_WINDOWS32
FILETYPE VFT_APP
BEGIN
    BLOCK \"StringFileInfo\"
    BEGIN
        BLOCK \"041904B0\"
        BEGIN
            VALUE \"FileDescription\", \"Spanly\"
            VALUE \"FileVersion\", \"${VERSION}\"
            VALUE \"InternalName\", \"spanly\"
            VALUE \"OriginalFilename\", \"spanly.exe\"
            VALUE \"ProductName\", \"Spanly\"
            VALUE \"ProductVersion\", \"${VERSION}\"
        END
    END
    BLOCK \"VarFileInfo\"
    BEGIN
        VALUE \"Translation\", 0x0419, 1200
    END
END
")
file(WRITE "${OUTPUT}.tmp" "${script}")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
