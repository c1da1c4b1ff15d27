#!/usr/bin/env bash
# image.sh <dir>: makes the i386 test machine in <dir>: disk.img (Debian with
# Wine, Xvfb and the X tools, a Wine prefix ready), vmlinuz and initrd. Debian's
# packages come from the mirror apt uses here. Ends with <dir>/ready.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$(realpath -m "$1")
suite=bookworm
# linux-image-686 names the kernel; busybox-static makes the initramfs.
packages=wine32,xvfb,x11-utils,x11-apps,xdotool,linux-image-686,busybox-static
# The drivers the initramfs loads: disk, file system, share.
modules="virtio_pci virtio_blk crc32c_generic ext4 9pnet_virtio 9p"

mirror=${TS_VM_MIRROR:-}
if [ -z "$mirror" ]; then
  mirror=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
fi
if [ -z "$mirror" ] && [ -f /etc/apt/sources.list ]; then
  mirror=$(awk '$1 == "deb" && $2 !~ /^\[/ { print $2; exit }' /etc/apt/sources.list)
fi
[ -n "$mirror" ] || { echo "image.sh: no Debian mirror in apt's sources (set TS_VM_MIRROR)" >&2; exit 1; }

rm -rf "$dir" && mkdir -p "$dir/work"
work=$dir/work
root=$work/root
echo "   debootstrap (first stage) from $mirror"
# Downloaded packages are kept beside the image for the next build.
cache=$(dirname "$dir")/debs
mkdir -p "$cache"
if ! debootstrap --foreign --variant=minbase --arch=i386 --include="$packages" --cache-dir="$cache" \
       "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1; then
  tail -n 20 "$work/debootstrap.log" >&2
  exit 1
fi
debs=$root/var/cache/apt/archives

# The kernel the metapackage names today, and its modules.
meta=$(ls "$debs"/linux-image-686_*_i386.deb)
kpkg=$(dpkg-deb -f "$meta" Depends | grep -o 'linux-image-[^ ,]*' | head -n 1)
kver=${kpkg#linux-image-}
dpkg-deb -x "$(ls "$debs/${kpkg}"_*_i386.deb)" "$work/kernel"
depmod -b "$work/kernel" "$kver"
cp "$work/kernel/boot/vmlinuz-$kver" "$dir/vmlinuz"

# The initramfs: busybox, /init, the drivers, each after what it needs.
ird=$work/initrd
mkdir -p "$ird/bin"
dpkg-deb -x "$(ls "$debs"/busybox-static_*_i386.deb)" "$work/busybox"
cp "$work/busybox/bin/busybox" "$ird/bin/busybox"
cp "$here/init" "$ird/init"
chmod 755 "$ird/init"
moddir=lib/modules/$kver
: >"$ird/modules.load"
for m in $modules; do
  line=$(grep -E "(^|/)$m\\.ko:" "$work/kernel/$moddir/modules.dep") || { echo "image.sh: no module $m" >&2; exit 1; }
  # modules.dep lists a module's needs, each before its own needs.
  read -r -a needs <<<"${line#*:}"
  for ((i = ${#needs[@]} - 1; i >= 0; i--)); do echo "$moddir/${needs[i]}"; done
  echo "$moddir/${line%%:*}"
done | awk '!seen[$0]++' >"$ird/modules.load"
while read -r ko; do
  mkdir -p "$ird/$(dirname "$ko")"
  cp "$work/kernel/$ko" "$ird/$ko"
done <"$ird/modules.load"
(cd "$ird" && find . | cpio -o -H newc --quiet | gzip -1) >"$dir/initrd"

# The system boots from the initramfs above: the kernel's own packages are
# left out of the second stage.
tr ' ' '\n' <"$root/debootstrap/base" | grep -v -E '^(linux-image-|initramfs-tools)' | tr '\n' ' ' \
  >"$work/base" && mv "$work/base" "$root/debootstrap/base"
rm -f "$debs"/linux-image-*.deb "$debs"/initramfs-tools*.deb
# --foreign leaves /proc a link to the host's.
rm -f "$root/proc" && mkdir -p "$root/proc"
mkfs.ext4 -q -F -L tsroot -d "$root" "$dir/disk.img" 8G
rm -rf "$root"

# One boot: the second stage, then the Wine prefix.
share=$work/share
mkdir -p "$share/out"
cp "$here/prepare.sh" "$share/job"
cp "$here/guest-env.sh" "$share/guest-env.sh"
echo "   second stage and Wine prefix in the machine"
bash "$here/boot.sh" "$dir" "$share" "${TS_VM_PREPARE_SECONDS:-2700}" "$dir/prepare.log" || true
if [ ! -f "$share/out/ready" ]; then
  echo "image.sh: the machine did not finish its set-up; the end of its console:" >&2
  tail -n 40 "$dir/prepare.log" >&2
  exit 1
fi
rm -rf "$work"
touch "$dir/ready"
