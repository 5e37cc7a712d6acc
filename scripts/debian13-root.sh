#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a source tree inside a minimal Debian 13 (trixie) root, as a normal user
# with Debian's umask 0002, after the program's own install script has installed what it
# needs there. By default the command is the README's test command, so this tries the program
# as a new user of Debian 13 would, on a Debian 12 machine.
#
#   bash scripts/debian13-root.sh [--source DIR] [--deps GROUP] [--as-root] [--mirror URL]
#                                 [--security-mirror URL] [-- COMMAND...]
#     --source DIR   the tree to copy in (default: this repository); of a git checkout its
#                    tracked and untracked files are taken, not what git ignores
#     --mirror URL   the Debian archive to make the chroot from and update it from (default:
#                    the one this machine's apt installs Debian from)
#     --security-mirror URL
#                    the security archive (default: the one this machine's apt uses)
#     --deps GROUP   scripts/install-deps.sh GROUP, as root in the chroot (default: test;
#                    "none" skips it)
#     --as-root      run COMMAND as root in the chroot (e.g. scripts/build-windows.sh, which
#                    installs packages)
#     COMMAND        run from the copied tree (default: bash scripts/build-and-test.sh)
#                    A dist/ folder the command leaves is copied back into the source folder.
#
# The chroot is made once with debootstrap and kept in
# ${POWER_PRODUCT_CACHE:-~/.cache/power-product}/debian13-root; later runs reuse it and only
# bring it up to date. Each source folder gets a user of its own in the chroot (named after the
# folder's whole path: its name and a hash of the path, with a uid no account of this machine
# has), whose home keeps the copy and its build trees between runs, so a second run rebuilds
# only what changed, and two checkouts of the same name never share one. Everything is
# mounted in a mount namespace of this run's own and unmounted when it ends, also on failure.
# Where this machine's apt names no Debian archive and no --mirror is given, it stops and says
# so: it never guesses an address.
#
# Environment:
#   apt's Acquire::http::Proxy and Acquire::https::Proxy, if this machine sets them, are used
#   for making the chroot and given to apt inside it.
#   JOBS              parallel build jobs inside (default: every core this process may use)
#   CI                passed in, so the tests behave as in CI
set -euo pipefail
cd "$(dirname "$0")/.."

source_dir="$PWD"
deps="test"
as_root=no
mirror=""
security_mirror=""
usage="usage: $0 [--source DIR] [--deps GROUP] [--as-root] [--mirror URL] [--security-mirror URL] [-- COMMAND...]"
while (($# > 0)); do
  case "$1" in
    --mirror | --security-mirror)
      [[ $# -ge 2 && "$2" =~ ^https?:// ]] || {
        echo "$0: $1 takes an http:// or https:// address" >&2
        exit 2
      }
      if [[ "$1" == --mirror ]]; then mirror="${2%/}"; else security_mirror="${2%/}"; fi
      shift 2
      ;;
    --source)
      source_dir="$(cd "$2" && pwd)"
      shift 2
      ;;
    --deps)
      deps="$2"
      shift 2
      ;;
    --as-root)
      as_root=yes
      shift
      ;;
    --)
      shift
      break
      ;;
    *)
      echo "$usage" >&2
      exit 2
      ;;
  esac
done
command=("$@")
((${#command[@]} > 0)) || command=(bash scripts/build-and-test.sh)

if [[ $(id -u) -ne 0 ]]; then
  echo "$0: debootstrap, chroot and the mounts need root; run it with sudo" >&2
  exit 1
fi

# Mounts made in a namespace of our own vanish with it, whatever ends the run; and a second
# run using the same root at once does not see, or unmount, this run's mounts.
if [[ -z "${DEBIAN13_ROOT_NAMESPACE:-}" ]]; then
  options=(--source "$source_dir" --deps "$deps")
  [[ $as_root == yes ]] && options+=(--as-root)
  [[ -n $mirror ]] && options+=(--mirror "$mirror")
  [[ -n $security_mirror ]] && options+=(--security-mirror "$security_mirror")
  exec unshare --mount --propagation private env DEBIAN13_ROOT_NAMESPACE=1 \
    bash "$0" "${options[@]}" -- "${command[@]}"
fi

# The archives this machine's apt installs Debian from, found by their Release files' label,
# whichever way the sources are written: a machine that cannot reach deb.debian.org, or that
# goes through a mirror or a caching proxy's address, makes the chroot from the same place.
host_archive() {
  # shellcheck disable=SC2016 # apt's own fields, not the shell's
  apt-get indextargets --format '$(TARGET_OF) $(LABEL) $(REPO_URI)' 2>/dev/null |
    awk -v label="$1" '$1 == "deb" && $2 == label && $3 ~ /^https?:/ {
        sub(/\/$/, "", $3); print $3; exit }'
}
mirror="${mirror:-$(host_archive Debian)}"
security_mirror="${security_mirror:-$(host_archive Debian-Security)}"
for archive in "Debian:$mirror:--mirror" "Debian-Security:$security_mirror:--security-mirror"; do
  [[ "$archive" != *::* ]] && continue
  echo "$0: this machine's apt installs from no archive labelled ${archive%%:*} (apt-get" >&2
  echo "  indextargets lists none), so the chroot's archive is not known: name it with" >&2
  echo "  ${archive##*:} URL, e.g. ${archive##*:} http://deb.debian.org/debian$([[ ${archive%%:*} == Debian ]] || echo -security)" >&2
  exit 1
done
http_proxy_="" https_proxy_=""
eval "$(apt-config shell http_proxy_ Acquire::http::Proxy https_proxy_ Acquire::https::Proxy)"
cache="${POWER_PRODUCT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/power-product}"
root="$cache/debian13-root"
jobs="${JOBS:-$(nproc)}"
started=$SECONDS
say() { echo "=== Debian 13 chroot: $* ($((SECONDS - started)) s) ==="; }

missing=()
command -v debootstrap >/dev/null || missing+=(debootstrap)
command -v ip >/dev/null || missing+=(iproute2)
if ((${#missing[@]} > 0)); then
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y \
    --no-install-recommends "${missing[@]}"
fi

run="$$.$(date +%s%N)"
mounted=()
# The long steps run in the background and are waited for, because bash would act on a TERM
# only once a step in the foreground had ended.
step_pid=""
interruptible() {
  "$@" <&0 &
  step_pid=$!
  wait "$step_pid"
  step_pid=""
}
cleanup() {
  local status=$? i pid
  # Every step of the cleanup is tried, whatever fails before it.
  set +e
  [[ -z "$step_pid" ]] || kill "$step_pid" 2>/dev/null
  # What the command left running in the chroot (a bus, a server) would keep the mounts busy:
  # whatever carries this run's mark in its environment, and what its user still runs there.
  for pid in /proc/[0-9]*; do
    pid="${pid#/proc/}"
    [[ "$(readlink "/proc/$pid/root" 2>/dev/null)" == "$root" ]] || continue
    if grep -qzx "DEBIAN13_ROOT_RUN=$run" "/proc/$pid/environ" 2>/dev/null ||
      [[ -n "${user_uid:-}" && "$(stat -c %u "/proc/$pid")" == "$user_uid" ]]; then
      kill "$pid" 2>/dev/null
    fi
  done
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || status=1
  done
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

bind_system() {
  local target="$1" dir
  for dir in /proc /sys /dev /dev/pts /dev/shm; do
    mkdir -p "$target$dir"
    mount --bind "$dir" "$target$dir"
    mounted+=("$target$dir")
  done
  # Name resolution as the host has it, for apt.
  cp -L /etc/resolv.conf "$target/etc/resolv.conf"
}
unbind_system() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[i]}"
  done
  mounted=()
}
in_root() { chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

mkdir -p "$cache"
# One run at a time makes the chroot or installs into it; building and testing need no lock.
exec 8>"$cache/debian13-root.lock"
flock 8

if [[ ! -f "$root/.complete" ]]; then
  say "making it with debootstrap from $mirror"
  rm -rf "$root.new"
  interruptible env ${http_proxy_:+http_proxy="$http_proxy_"} \
    ${https_proxy_:+https_proxy="$https_proxy_"} debootstrap --variant=minbase trixie "$root.new" "$mirror"
  rm -f "$root.new/etc/apt/sources.list"
  # Packages installed in the chroot start no services.
  printf '#!/bin/sh\nexit 101\n' >"$root.new/usr/sbin/policy-rc.d"
  chmod 755 "$root.new/usr/sbin/policy-rc.d"
  touch "$root.new/.complete"
  mv "$root.new" "$root"
fi

# Written at every run, so that a kept root follows the machine's archives and proxy.
printf '%s\n' \
  'Types: deb' "URIs: $mirror" 'Suites: trixie trixie-updates' 'Components: main' \
  'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' '' \
  'Types: deb' "URIs: $security_mirror" 'Suites: trixie-security' 'Components: main' \
  'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' \
  >"$root/etc/apt/sources.list.d/debian.sources"
{
  [[ -z "$http_proxy_" ]] || echo "Acquire::http::Proxy \"$http_proxy_\";"
  [[ -z "$https_proxy_" ]] || echo "Acquire::https::Proxy \"$https_proxy_\";"
} >"$root/etc/apt/apt.conf.d/50host-proxy"
bind_system "$root"
say "bringing it up to date from $mirror"
in_root apt-get -q update
interruptible in_root apt-get -q -o DPkg::Lock::Timeout=900 -y dist-upgrade
if [[ "$deps" != none ]]; then
  say "scripts/install-deps.sh $deps, as root"
  tar -C "$source_dir" -c scripts/install-deps.sh | tar -C "$root/tmp" -x
  interruptible in_root bash /tmp/scripts/install-deps.sh "$deps"
fi
flock -u 8

# A user for this source folder, with a uid no account of this machine or of the chroot has:
# its Orca, bus and files meet no one else's. Named after the folder's name, for whoever
# looks, and a hash of its whole path, so that /a/src and /b/src get two (32 characters at
# most, as useradd allows).
path_hash="$(printf '%s' "$source_dir" | sha256sum | cut -c1-8)"
user="pp-$(basename "$source_dir" | tr -c 'a-zA-Z0-9\n' - | tr '[:upper:]' '[:lower:]' | cut -c1-19)-$path_hash"
if ! in_root getent passwd "$user" >/dev/null; then
  uid=20000
  while getent passwd "$uid" >/dev/null || in_root getent passwd "$uid" >/dev/null ||
    getent group "$uid" >/dev/null || in_root getent group "$uid" >/dev/null; do
    uid=$((uid + 1))
  done
  in_root groupadd -g "$uid" "$user"
  in_root useradd -m -u "$uid" -g "$uid" -s /bin/bash "$user"
fi
user_uid="$(in_root id -u "$user")"
home="$(in_root getent passwd "$user" | cut -d: -f6)"
work="$home/src"

say "copying $source_dir to $work for $user"
user_net=()
# shellcheck disable=SC2016 # the inner shell's own arguments
as_user() { "${user_net[@]}" chroot --userspec="$user_uid:$user_uid" --groups="$user_uid" "$root" env -i \
  PATH=/usr/local/bin:/usr/bin:/bin HOME="$home" USER="$user" LOGNAME="$user" SHELL=/bin/bash \
  LANG=C.UTF-8 TERM="${TERM:-dumb}" ${CI:+CI="$CI"} CMAKE_BUILD_PARALLEL_LEVEL="$jobs" \
  JOBS="$jobs" DEBIAN13_ROOT_RUN="$run" bash -c 'umask 0002; cd "$1" && shift && exec "$@"' as_user "$@"; }
mkdir -p "$root$work"
chown "$user_uid:$user_uid" "$root$work"
# The build trees stay, so that a rebuild is incremental; every source file is replaced.
find "$root$work" -mindepth 1 -maxdepth 1 ! -name 'build*' -exec rm -rf {} +
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source_dir" ls-files -z --cached --others --exclude-standard |
    (cd "$source_dir" && while IFS= read -r -d '' file; do
      [[ -e "$file" ]] && printf '%s\0' "$file"
    done) | tar -c -C "$source_dir" --null -T -
else
  tar -c -C "$source_dir" --exclude='./build*' --exclude=./dist .
fi | as_user "$work" tar -x

if [[ $as_root == yes ]]; then
  say "running as root: ${command[*]}"
  # shellcheck disable=SC2016 # the inner shell's own arguments
  interruptible chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" ${CI:+CI="$CI"} JOBS="$jobs" \
    CMAKE_BUILD_PARALLEL_LEVEL="$jobs" DEBIAN13_ROOT_RUN="$run" bash -c 'cd "$1" && shift && exec "$@"' as_root \
    "$work" "${command[@]}"
else
  say "running as $user (uid $user_uid, umask 0002): ${command[*]}"
  # With a network of its own that has only a loopback, the abstract sockets of the X servers
  # and buses the command starts are its own: a display or bus of the host, or of another
  # run, cannot be met through them, nor can they meet the host's.
  user_net=(unshare --net sh -c 'ip link set lo up && exec "$@"' own-network)
  interruptible as_user "$work" "${command[@]}"
fi
# What the command made for a user to take away (the Windows and web builds' dist/) comes back
# into the source folder, owned as that folder is.
if [[ -d "$root$work/dist" ]]; then
  say "copying dist/ back to $source_dir/dist"
  mkdir -p "$source_dir/dist"
  cp -r --preserve=mode,timestamps "$root$work/dist/." "$source_dir/dist/"
  chown -R "$(stat -c %u:%g "$source_dir")" "$source_dir/dist"
fi
say "done"
