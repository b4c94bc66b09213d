#!/usr/bin/env bash
# Runs ./test.sh on a fresh minimal Debian 12, as a new contributor's machine would
# be: a minbase root made by debootstrap with nothing but git installed, a clone of
# this repository in it, and ./test.sh run there, which installs the rest itself.
#   sudo scripts/fresh-debian.sh [ROOT] [REVISION]
#     ROOT      the folder for the Debian root (default: a new folder under $TMPDIR);
#               it is kept afterwards for a look, remove it with rm -rf
#     REVISION  what to clone and test (default: HEAD of this repository)
# Needs root (debootstrap, chroot, mount) and the network; it downloads a system
# (about 1.5 GB with the packages test.sh installs) and takes a while.
# Environment: LTPK_FRESH_MIRROR (default http://deb.debian.org/debian),
#              LTPK_FRESH_JOBS (test.sh's parallel jobs, default 4).
set -euo pipefail
LTPK_ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$LTPK_ROOT/scripts/setup.sh"

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-debian.sh: needs root (debootstrap, chroot and mount): run it with sudo" >&2
  exit 1
fi
ltpk_install fresh
command -v debootstrap >/dev/null || { echo "fresh-debian.sh: debootstrap is missing (Debian: debootstrap)" >&2; exit 1; }

root=${1:-$(mktemp -d "${TMPDIR:-/tmp}/ltpk-fresh-debian.XXXXXX")}
revision=${2:-HEAD}
mirror=${LTPK_FRESH_MIRROR:-http://deb.debian.org/debian}
jobs=${LTPK_FRESH_JOBS:-4}
commit=$(git -C "$LTPK_ROOT" rev-parse --verify "$revision^{commit}")

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R "${mounted[i]}" 2>/dev/null || umount -lR "${mounted[i]}" 2>/dev/null || true
  done
}
trap unmount_all EXIT
trap "exit 130" INT TERM HUP
mount_into() {  # mount_into <target under root> <mount arguments...>
  local target=$root$1; shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

if [ ! -x "$root/usr/bin/apt-get" ]; then
  echo "== debootstrap --variant=minbase bookworm $root"
  debootstrap --variant=minbase bookworm "$root" "$mirror"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount_into /proc -t proc proc
mount_into /sys --rbind /sys
mount_into /dev --rbind /dev
mount_into /tmp -t tmpfs tmpfs

# The repository to clone, read-only: a bare copy of the revision beside the root.
source_repo=$root/srv/ltpk.git
rm -rf "$source_repo"
git init -q --bare "$source_repo"
git -C "$LTPK_ROOT" push -q "$source_repo" "$commit:refs/heads/fresh"

in_root() { chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb PATH=/usr/sbin:/usr/bin:/sbin:/bin \
              LANG=C.UTF-8 "$@"; }
echo "== installing git"
in_root apt-get update -q
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends git
echo "== git clone; ./test.sh (commit $commit)"
in_root rm -rf /root/ltpk
in_root git clone -q --branch fresh /srv/ltpk.git /root/ltpk
in_root sh -c "cd /root/ltpk && OMP_NUM_THREADS=$jobs ./test.sh"
echo "== fresh Debian 12: ./test.sh passed at $commit"
