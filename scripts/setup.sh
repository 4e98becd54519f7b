#!/usr/bin/env bash
# Makes a fresh Debian 12 machine ready to build and test the launcher.
# Run as root; safe to run again.
set -euo pipefail

export DEBIAN_FRONTEND=noninteractive

need_update=0
if ! grep -qx i386 <<<"$(dpkg --print-foreign-architectures)"; then
  dpkg --add-architecture i386
  need_update=1
fi

packages=(
  cmake ninja-build pkg-config perl-base
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 mingw-w64-tools binutils-mingw-w64
  wine wine64 wine32:i386 wine32-preloader:i386
  qemu-user-static xvfb x11-utils imagemagick procps zip unzip
  openjdk-17-jdk-headless
  googletest libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
  clang libclang-rt-14-dev
  lld llvm debootstrap
)

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ $need_update -eq 1 ] || [ ! -f /var/lib/apt/periodic/.launcher-updated ]; then
    apt-get update -q
    mkdir -p /var/lib/apt/periodic && touch /var/lib/apt/periodic/.launcher-updated
  fi
  apt-get install -y -q --no-install-recommends "${missing[@]}" \
    || { apt-get update -q && apt-get install -y -q --no-install-recommends "${missing[@]}"; }
fi

# The kernel here cannot run 32-bit code: let qemu-user run the 32-bit Wine loader.
if [ ! -e /proc/sys/fs/binfmt_misc/register ]; then
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
fi
if [ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ]; then
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
    > /proc/sys/fs/binfmt_misc/register
fi
/lib/ld-linux.so.2 --version >/dev/null 2>&1 || { echo "32-bit programs cannot run (qemu binfmt)" >&2; exit 1; }

# The ARM64 build's programs run under Debian's Wine for arm64, from a root
# of its own (made once per machine, about two minutes).
bash "$(dirname "$0")/lib/arm64-root.sh"

echo "setup: machine ready"
