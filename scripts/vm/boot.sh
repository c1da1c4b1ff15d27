#!/usr/bin/env bash
# boot.sh <dir> <share> <seconds> <console log> [--snapshot]: boots the test
# machine of <dir> once with <share> as its "job" share; the machine runs the
# share's "job" script and powers off. Killed after <seconds>; with
# --snapshot the disk is left as it was. no_timer_check: a loaded host once
# made the kernel's timer check fail (a panic) at boot.
set -uo pipefail
dir=$1 share=$2 seconds=$3 log=$4
drive="file=$dir/disk.img,format=raw,if=virtio"
[ "${5:-}" = --snapshot ] && drive+=",snapshot=on"
nice -n 19 timeout --kill-after=10 "$seconds" qemu-system-i386 \
  -accel tcg,thread=multi -cpu qemu32 -smp 2 -m 3000 \
  -display none -monitor none -serial "file:$log" -no-reboot -nic none \
  -kernel "$dir/vmlinuz" -initrd "$dir/initrd" -append "console=ttyS0 panic=-1 quiet no_timer_check" \
  -drive "$drive" \
  -virtfs "local,path=$share,mount_tag=job,security_model=none,id=job"
