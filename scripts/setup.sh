# Shared by run.sh, test.sh and fuzz/run.sh: install the Debian packages that are
# missing for a need, configure and build.
# Usage: source scripts/setup.sh; ltpk_install NEED...; ltpk_build <build-dir> [cmake options...]
#   needs: build (compile the programs), run (run them), test (the test suite),
#          sanitize (the sanitizer and fuzz builds), bench (the benchmarks and the tools they time),
#          fresh (scripts/fresh-debian.sh: a minimal Debian root to run test.sh in)

LTPK_NEED_build=(cmake g++ make pkg-config zlib1g-dev libisal-dev libxml2-dev qt6-base-dev qt6-l10n-tools help2man gettext libcli11-dev libcurl4-openssl-dev nlohmann-json3-dev)
LTPK_NEED_run=(xdg-utils fonts-noto-cjk shared-mime-info qt6-translations-l10n libc-l10n)
LTPK_NEED_test=(libgtest-dev libgmock-dev python3-jsonschema appstream bash-completion zsh libglib2.0-bin groff-base dpkg-dev file lintian xvfb xauth xdotool x11-utils desktop-file-utils python3-pyftpdlib strace)
LTPK_NEED_sanitize=(clang libclang-rt-14-dev libbenchmark-dev)
LTPK_NEED_fresh=(debootstrap git)
LTPK_NEED_bench=(libbenchmark-dev libssl-dev openssl gzip pigz isal libxml2-utils curl zip unzip)

# Installs what the needs ask for and is missing. Without apt-get, or without the
# right to install, it names what is missing and goes on: the build may still work.
ltpk_install() {
  local need missing=()
  for need in "$@"; do
    local -n wanted="LTPK_NEED_$need"
    local p
    for p in "${wanted[@]}"; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null; then sudo=(sudo); else
      ltpk_missing "not root and no sudo" "${missing[@]}"; return 0
    fi
  fi
  if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
    ltpk_missing "no apt-get on this system" "${missing[@]}"; return 0
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" ||
    ltpk_missing "apt-get failed" "${missing[@]}"
}

ltpk_missing() {
  local why=$1; shift
  echo "setup: $why; these Debian packages (or your system's equivalents) are missing:" >&2
  echo "  $*" >&2
  echo "setup: trying the build anyway" >&2
}

# The prefix is the packages' (/usr), so that the libraries go to the multiarch folder;
# "cmake --install <dir> --prefix ..." installs elsewhere.
ltpk_build() {
  local dir=$1; shift
  cmake -S "$LTPK_ROOT" -B "$LTPK_ROOT/$dir" -DCMAKE_INSTALL_PREFIX=/usr "$@" >/dev/null
  cmake --build "$LTPK_ROOT/$dir" -j "$(nproc)"
}
