# Sourced by run.sh and test.sh: makes sure the build's packages are present on Debian.
# As root it installs what is missing; otherwise it names the packages and stops.

SOWTALLY_PACKAGES=(cmake make g++ qt6-base-dev zlib1g-dev libgl-dev libx11-dev libgtest-dev libgmock-dev
                   fonts-liberation fonts-dejavu-core xvfb xauth)
# The Windows stage (tools/windows/): the MinGW-w64 cross compiler, GoogleTest's sources, Wine,
# and what its end-to-end test and the zip need. Installed only when that stage runs.
SOWTALLY_WINDOWS_PACKAGES=(g++-mingw-w64-x86-64-posix libgtest-dev qt6-base-dev wine64 xz-utils zip unzip
                           xvfb xauth xdotool xclip x11-utils g++ libx11-dev locales)

# Under Wine the Windows programs run in a Russian system locale (ANSI code page 1251, as on the
# players' Windows). Wine takes the code page from the locale's name, but it can map non-ASCII
# file names only when the Linux locale really exists: it is made here when missing.
ensure_wine_locale() {
    locale -a 2>/dev/null | grep -qix 'ru_RU.utf8' && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "setup: the locale ru_RU.UTF-8 is missing; make it with: sudo localedef -i ru_RU -f UTF-8 ru_RU.UTF-8" >&2
        exit 1
    fi
    echo "setup: making the locale ru_RU.UTF-8"
    localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
}

ensure_packages() {
    if ! command -v dpkg-query >/dev/null 2>&1; then
        echo "setup: not a Debian system; make sure Qt 6, CMake and GoogleTest are installed." >&2
        return 0
    fi
    local missing=() pkg
    for pkg in "${SOWTALLY_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "setup: these packages are missing: ${missing[*]}" >&2
        echo "setup: install them with: sudo apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "setup: installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
    local dir=$1; shift
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
