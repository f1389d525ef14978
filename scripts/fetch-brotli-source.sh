#!/usr/bin/env bash
# The Windows build compiles brotli from source (Debian ships no MinGW build of it). Fetches the
# source of Debian's own brotli package with apt, which checks it against the archive's signed
# index, and unpacks it into .deps/brotli/.
set -euo pipefail
cd "$(dirname "$0")/.."

target=.deps/brotli
[ -f "$target/c/include/brotli/decode.h" ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
  >"$work/sources.list"
apt_options=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o "Dir::State::Lists=$work/lists" -o APT::Sandbox::User=root)
apt-get "${apt_options[@]}" update -qq
(cd "$work" && apt-get "${apt_options[@]}" source --download-only -qq brotli)

rm -rf "$target"
mkdir -p "$target"
tar -xzf "$work"/brotli_*.orig.tar.gz -C "$target" --strip-components=1
