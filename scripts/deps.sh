#!/usr/bin/env bash
# Installs the Debian packages that the given purposes need, when any are missing.
#   deps.sh build        what the program needs to build and run
#   deps.sh test         that, and what the tests and benchmarks need (the windows purpose too)
#   deps.sh bench        what bench/gui_bench.sh runs beside the program
#   deps.sh package      what the Debian package is made with
#   deps.sh screenshot   what scripts/screenshot.sh runs the program with
#   deps.sh windows      the cross compilers of the Windows program, makensis for its installer
#                        and Wine to test them
set -euo pipefail

# Wine's 32-bit half comes from the i386 architecture. Wine draws with the machine's fonts too:
# the Windows tests need faces with Arabic and Japanese letters and the window font's stand-ins.
windows=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix nsis wine wine64 wine32:i386
         fonts-wine fonts-dejavu-core fonts-dejavu-extra fonts-wqy-microhei xvfb xauth xdotool
         openbox x11-utils imagemagick locales file)
i386=0
packages=(cmake g++ make pkg-config libcairo2-dev libfontconfig-dev libharfbuzz-dev libx11-dev
          libsystemd-dev fonts-liberation2 librsvg2-bin)
# The screen reader's end-to-end tests: a private session bus, the accessibility bus and registry,
# a client of the accessibility interfaces and the screen reader itself.
accessibility=(dbus dbus-bin at-spi2-core python3-pyatspi gir1.2-atspi-2.0 orca)
# The appearance tests: the desktop portal with its GTK back end, and the desktop's settings in
# dconf, changed with gsettings.
appearance=(xdg-desktop-portal xdg-desktop-portal-gtk dconf-service dconf-gsettings-backend
            gsettings-desktop-schemas libglib2.0-bin)
for purpose in "$@"; do
    case "$purpose" in
        build) ;;
        test) packages+=(googletest libgtest-dev libbenchmark-dev clang libclang-rt-dev xvfb xdotool
                         openbox x11-utils dpkg-dev file desktop-file-utils appstream lintian
                         locales fonts-dejavu-core fonts-dejavu-extra fonts-wqy-microhei
                         fonts-thai-tlwg "${accessibility[@]}" "${appearance[@]}"
                         "${windows[@]}")
              i386=1 ;;
        bench) packages+=(xvfb openbox zenity gsimplecal x11-apps strace) ;;
        package) packages+=(dpkg-dev file) ;;
        screenshot) packages+=(xvfb openbox imagemagick xdotool x11-utils) ;;
        windows) packages+=("${windows[@]}")
                 i386=1 ;;
        *) echo "deps.sh: unknown purpose '$purpose'" >&2; exit 2 ;;
    esac
done

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
# Another package manager may hold the lock (an unattended upgrade): wait for it, do not fail.
lock=(-o DPkg::Lock::Timeout=600)
if [ "$i386" = 1 ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" apt-get "${lock[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends \
    "${missing[@]}"
