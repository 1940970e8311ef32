#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the benchmarks need, when missing.
set -euo pipefail

# libgl-dev is what Qt's CMake package looks for (OpenGL), pkg-config serves scripts/makeicons.cpp,
# hyperfine and time the benchmarks, the word lists the benchmarks and the README's examples;
# clang-tidy the checks of scripts/tidy.sh, appstream and desktop-file-utils the tests of the
# desktop files, dpkg-dev the dependencies of `cpack -G DEB`; qt6-translations-l10n holds Qt's own
# texts in Dutch (file chooser, message box buttons).
# groff-base renders the manual page for its test.
packages=(
  cmake ninja-build g++ clang clang-format clang-tidy pkg-config ccache git
  appstream desktop-file-utils dpkg-dev
  qt6-base-dev libgl-dev qt6-translations-l10n
  libcli11-dev libgtest-dev
  hyperfine time wdutch wamerican-huge
  groff-base
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
