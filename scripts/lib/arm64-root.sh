#!/usr/bin/env bash
# Makes (once per machine) the arm64 Debian root whose Wine runs the ARM64
# build's programs: Debian's own Wine for arm64, run through qemu-user.
# The root lives outside any clone so that every CI run on a machine reuses
# it. Run as root; safe to run again.
set -euo pipefail

root=${LAUNCHER_ARM64_ROOT:-/var/lib/launcher-arm64/root}
mirror=$(sed -n 's/^URIs: *\(http[^ ]*\/debian\)$/\1/p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n1)
mirror=${mirror:-http://deb.debian.org/debian}

# The kernel's entry is gone on every new boot; the root stays. F: qemu is
# opened now, so it also runs programs inside the root.
if [ ! -e /proc/sys/fs/binfmt_misc/qemu-aarch64 ]; then
  printf '%s' ':qemu-aarch64:M::\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00:\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-aarch64-static:F' \
    > /proc/sys/fs/binfmt_misc/register
fi

# The root's programs run on the host's file system, not inside the root:
# the tests' folders keep their paths, and Wine's Z: drive is the host's /.
# The arm64 loader and libraries are found where an arm64 system keeps
# them, through links into the root (no host package uses these paths).
# A link of an earlier root is replaced; a real folder is left as it is.
link_loader() {
  local libraries=$root/usr/lib/aarch64-linux-gnu
  if { [ -L /usr/lib/aarch64-linux-gnu ] && [ "$(readlink /usr/lib/aarch64-linux-gnu)" != "$libraries" ]; } ||
     [ ! -e /usr/lib/aarch64-linux-gnu ]; then
    ln -sfn "$libraries" /usr/lib/aarch64-linux-gnu
  fi
  [ -e /usr/lib/ld-linux-aarch64.so.1 ] || ln -sfn aarch64-linux-gnu/ld-linux-aarch64.so.1 /usr/lib/ld-linux-aarch64.so.1
  "$root/usr/bin/true" || { echo "arm64 programs of $root do not run on this host" >&2; exit 1; }
}

if [ -f "$root/.launcher-root-ready" ]; then
  link_loader
  exit 0
fi

mounted=()
release_mounts() {
  local m
  for m in "${mounted[@]}"; do umount -l "$m" 2>/dev/null || true; done
}
trap release_mounts EXIT
in_root() {
  chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"
}

if [ ! -x "$root/usr/bin/apt-get" ] || [ ! -f "$root/.launcher-second-stage" ]; then
  # Never delete through a mount point left behind by a run cut short.
  if findmnt -rn -o TARGET | grep -q "^$root/"; then
    echo "$root has mounts below it: unmount them first" >&2
    exit 1
  fi
  rm -rf "$root"
  mkdir -p "$root"
  debootstrap --arch=arm64 --foreign --variant=minbase bookworm "$root" "$mirror"
  chroot "$root" /debootstrap/debootstrap --second-stage
  touch "$root/.launcher-second-stage"
fi

cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
in_root apt-get update -q
in_root apt-get install -y -q --no-install-recommends wine wine64
in_root apt-get clean
touch "$root/.launcher-root-ready"
link_loader
echo "arm64 root ready: $root"
