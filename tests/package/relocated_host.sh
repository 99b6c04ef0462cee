#!/usr/bin/env bash
# Installs the module into a prefix, moves the prefix, covers the source and build trees (a mount
# namespace with empty folders over them), then builds a host against the moved package and walks
# step one with it, and walks the whole flow with the installed app, each against the installed
# sandbox. What the package needs from either tree shows up here as a failure.
set -euo pipefail
if [[ ${1-} == -h || ${1-} == --help ]]; then
  echo "Usage: tests/package/relocated_host.sh BUILD_DIR SOURCE_DIR"
  exit 0
fi
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
work="$(mktemp -d /tmp/ekyc-package.XXXXXX)"
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
# Every library the installed module and programs link is named in the NOTICE installed with them.
# (A static module, lib/libekyc-onboarding.a, links nothing itself: the programs link its parts.)
linked="$work/moved/bin/ekyc;$work/moved/bin/ekyc-sandbox;$work/moved/bin/ekyc-identity-check"
if [[ -e $work/moved/lib/libekyc-onboarding.so ]]; then
  linked="$work/moved/lib/libekyc-onboarding.so;$linked"
elif [[ ! -e $work/moved/lib/libekyc-onboarding.a ]]; then
  echo "relocated host: the prefix holds neither lib/libekyc-onboarding.so nor lib/libekyc-onboarding.a" >&2; exit 1
fi
# The contract's request guard, when the build has Qt WebEngine's view.
for plugin in "$work"/moved/lib/qml/EKyc/ContractGuard/*.so; do
  [[ -e $plugin ]] && linked="$linked;$plugin"
done
cmake "-DNOTICE=$work/moved/share/doc/EKycOnboarding/NOTICE" "-DFILES=$linked" \
  -P "$source/tests/package/notice_check.cmake"
cp -r "$source/tests/package/host" "$work/host"
mkdir -p "$work/host/driver"
cp "$source"/app/driver/screen_driver.{h,cpp} "$source"/app/driver/screen_names.h "$work/host/driver/"

# A sanitized build's options name suppression files inside the trees about to be covered: the
# installed programs read copies.
for var in LSAN_OPTIONS ASAN_OPTIONS UBSAN_OPTIONS; do
  value="${!var-}"
  [[ $value == *suppressions=* ]] || continue
  file="$(tr ':' '\n' <<<"$value" | sed -n 's/^suppressions=//p' | head -n 1)"
  [[ -n $file ]] || continue
  cp "$file" "$work/$var.supp"
  export "$var=${value/suppressions=$file/suppressions=$work/$var.supp}"
done

unshare --mount bash -euo pipefail -s "$build" "$source" "$work" <<'INNER'
build="$1" source="$2" work="$3"
mount -t tmpfs tmpfs "$build"
mount -t tmpfs tmpfs "$source"
prefix="$work/moved"
for file in "$prefix"/lib/*.so* "$prefix"/bin/*; do
  if readelf -d "$file" | grep -E 'R(UN)?PATH' | grep -v '\$ORIGIN' | grep -q .; then
    echo "relocated host: $file has a run path outside \$ORIGIN" >&2; exit 1
  fi
done
cmake -S "$work/host" -B "$work/host-build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" -DDRIVER_DIR="$work/host" >/dev/null
cmake --build "$work/host-build" >/dev/null

sandbox() {
  "$prefix/bin/ekyc-sandbox" --port 0 --db "$work/$1.db" --fixed-otp 123456 >"$work/$1.log" 2>&1 &
  sandbox_pid=$!
  for _ in $(seq 100); do
    base_url="$(sed -n 's|^listening on \(http://[^ ]*/\)$|\1|p' "$work/$1.log" | head -n 1)"
    [[ -n $base_url ]] && return 0
    kill -0 "$sandbox_pid" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/$1.log" >&2; echo "relocated host: the installed sandbox did not start" >&2; exit 1
}
sandbox host
"$work/host-build/package_host" "--base-url=$base_url"
kill "$sandbox_pid"

sandbox app
"$prefix/bin/ekyc" "--base-url=$base_url" --store "$work/app-store.ini" --headless --walk=whole --out "$work/pictures"
kill "$sandbox_pid"
# The operators' tool reads the models installed with the module.
"$prefix/bin/ekyc-identity-check" faces "$prefix/share/ekyc-onboarding/virtual_camera_footage/front.png" >/dev/null
echo "relocated host: the moved package served a host and the whole walk"
INNER
