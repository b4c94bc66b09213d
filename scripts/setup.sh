# Shared by run.sh and test.sh: install missing Debian packages, configure and build.
# Usage: source scripts/setup.sh; ltpk_install; ltpk_build <build-dir> [cmake options...]

LTPK_PACKAGES=(cmake g++ make pkg-config zlib1g-dev libxml2-dev libxml2-utils qt6-base-dev
  libgtest-dev libbenchmark-dev xdg-utils fonts-noto-cjk clang libclang-rt-14-dev)

ltpk_install() {
  local missing=()
  for p in "${LTPK_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

ltpk_build() {
  local dir=$1; shift
  cmake -S "$LTPK_ROOT" -B "$LTPK_ROOT/$dir" "$@" >/dev/null
  cmake --build "$LTPK_ROOT/$dir" -j "$(nproc)"
}
