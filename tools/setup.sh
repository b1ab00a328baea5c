# Sourced by run.sh and test.sh: makes sure the build's packages are present on Debian.
# As root it installs what is missing; otherwise it names the packages and stops.

SOWTALLY_PACKAGES=(cmake make g++ qt6-base-dev zlib1g-dev libgl-dev libx11-dev libgtest-dev libgmock-dev
                   fonts-liberation fonts-dejavu-core xvfb xauth)
# The tests only: the end-to-end test through AT-SPI (tests/e2e/atspi.sh) needs a session bus,
# the accessibility bus and Debian's Python bindings of AT-SPI.
SOWTALLY_TEST_PACKAGES=(dbus-daemon dbus-bin at-spi2-core python3-pyatspi)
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
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

# How long set-up waits for another package manager to finish, in seconds: on a new Debian
# install the daily upgrade job holds the package manager's lock for minutes.
SOWTALLY_APT_WAIT=${SOWTALLY_APT_WAIT:-1200}

# apt-get ARGUMENT...: runs apt-get, and while another package manager holds its lock, says so and
# waits for it (at most SOWTALLY_APT_WAIT seconds) instead of failing. apt-get waits for dpkg's
# lock itself (DPkg::Lock::Timeout), but silently when quiet, and not at all for the package
# lists' lock that "update" takes: the first try therefore does not wait, so that the holder
# can be named, and a try that still finds a lock held is made again a few seconds later.
apt_get() {
    local deadline=$((SECONDS + SOWTALLY_APT_WAIT)) timeout=0 errors said= held status
    errors=$(mktemp)
    while :; do
        status=0
        LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=$timeout "$@" 2>"$errors" || status=$?
        held=$(grep -m 1 -E 'Could not get lock|Unable to acquire the dpkg frontend lock' "$errors" | sed 's/^E: //' || true)
        if [ "$status" -eq 0 ] || [ -z "$held" ] || [ $SECONDS -ge $deadline ]; then
            cat "$errors" >&2
            rm -f "$errors"
            if [ -n "$said" ] && [ "$status" -eq 0 ]; then
                echo "setup: the package manager was free after $((SECONDS + SOWTALLY_APT_WAIT - deadline)) s"
            fi
            return "$status"
        fi
        if [ "$held" != "$said" ]; then
            echo "setup: another package manager is running; waiting for it (at most $((deadline - SECONDS)) s more): $held"
            said=$held
        fi
        sleep 5
        timeout=$((deadline - SECONDS > 0 ? deadline - SECONDS : 0))
    done
}

configure_and_build() {
    local dir=$1; shift
    cmake -S . -B "$dir" "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}
