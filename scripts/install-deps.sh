#!/usr/bin/env bash
# Installs the Debian packages that Lumeno needs, in three groups:
#   scripts/install-deps.sh --run    building the viewer and the publisher, and running them
#   scripts/install-deps.sh --test   the above and what the tests, fuzzers and benchmarks need
#                                    (the default)
#   scripts/install-deps.sh --ci     what .ci/run needs on its own machine: the fresh Debian
#                                    root's tools, and the above but the cross build for the
#                                    sanitizer build and the fuzzers it runs there
# Idempotent: installs only what is missing.
set -euo pipefail

run_packages=(
  build-essential cmake pkg-config
  # The publisher's text handling: Unicode data, transliteration and encodings, Markdown.
  libutf8proc-dev libicu-dev libmd4c-dev
)
test_packages=(
  libgtest-dev libgmock-dev googletest
  # The terminfo entries that the terminal tests read and compare with infocmp.
  ncurses-base ncurses-term ncurses-bin
  tmux python3
  # x11-utils carries luit; the separate luit package conflicts with it, and Chromium needs it.
  xvfb xterm xdotool imagemagick fonts-dejavu-core x11-utils
  # The web edition: its compiler, and a real browser driven by selenium for its tests.
  emscripten chromium chromium-driver python3-selenium
  clang libclang-rt-14-dev
  valgrind strace less
  # Real texts that the publisher's tests and the benchmarks publish.
  jargon-text man-db bash
)
ci_packages=(
  mmdebstrap debian-archive-keyring
  git mount e2fsprogs
)

group="${1:---test}"
case "$group" in
  --run) packages=("${run_packages[@]}") ;;
  --test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  --ci) packages=("${run_packages[@]}" "${test_packages[@]}" "${ci_packages[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh [--run | --test | --ci]" >&2
    exit 2
    ;;
esac

# On x86-64 the full build also makes the viewer for ARM64 readers and tests it under
# emulation: the cross compiler, the emulator, and the arm64 Unicode library (the publisher's)
# through multiarch. It makes the viewer for Windows readers too, tested under Wine (the
# 64-bit loader is enough: the viewer is a 64-bit program). Running the sample needs none
# of it, nor do the builds that CI runs on its own machine (the full build runs in the
# fresh root, through --test).
cross_arch=""
if [ "$group" = --test ] && [ "$(dpkg --print-architecture)" = amd64 ]; then
  cross_arch=arm64
  packages+=(g++-aarch64-linux-gnu qemu-user-static libutf8proc-dev:arm64
    libicu-dev:arm64 libmd4c-dev:arm64)
  packages+=(g++-mingw-w64-x86-64 wine wine64)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: these Debian packages are missing: ${missing[*]}" >&2
  if [ -n "$cross_arch" ] && ! dpkg --print-foreign-architectures | grep -qx "$cross_arch"; then
    echo "install-deps: run as root, or: sudo dpkg --add-architecture $cross_arch &&" \
      "sudo apt-get update && sudo apt-get install ${missing[*]}" >&2
  else
    echo "install-deps: run as root, or: sudo apt-get install ${missing[*]}" >&2
  fi
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [ -n "$cross_arch" ] && ! dpkg --print-foreign-architectures | grep -qx "$cross_arch"; then
  echo "install-deps: adding the $cross_arch architecture"
  dpkg --add-architecture "$cross_arch"
fi
echo "install-deps: installing ${missing[*]}"
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
