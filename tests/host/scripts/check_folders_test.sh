#!/usr/bin/env bash
# scripts/check-folders.sh over small trees: each case writes a few files
# that include others and says whether the check fails, and what it names.
set -uo pipefail
script=$(cd "$(dirname "$0")/../../.." && pwd)/scripts/check-folders.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check <name> <want rc> <want output lines (grep -F, one per line; "!"
# first: a line that must not show)> <file=include...>
# An include "-" makes the file with no include; a file ending in
# CMakeLists.txt gets the text after "=" as a line.
check() {
  local name=$1 want_rc=$2 want=$3; shift 3
  local tree="$work/$name"
  mkdir -p "$tree/src/base" "$tree/src/platform" "$tree/src/ui" "$tree/src/memory" "$tree/src/search" "$tree/src/pe"
  local spec file inc
  for spec in "$@"; do
    file=${spec%%=*}; inc=${spec#*=}
    mkdir -p "$tree/$(dirname "$file")"
    if [[ $file == *CMakeLists.txt ]]; then
      echo "$inc" >>"$tree/$file"
    elif [ "$inc" = - ]; then
      : >>"$tree/$file"
    else
      echo "#include \"$inc\"" >>"$tree/$file"
    fi
  done
  local out rc
  out=$(bash "$script" "$tree" 2>&1); rc=$?
  local ok=1 line
  [ "$rc" -eq "$want_rc" ] || ok=0
  while IFS= read -r line; do
    if [[ $line == '!'* ]]; then
      ! grep -qF -- "${line#!}" <<<"$out" || ok=0
    else
      [ -z "$line" ] || grep -qF -- "$line" <<<"$out" || ok=0
    fi
  done <<<"$want"
  if [ $ok = 1 ]; then
    echo "ok   $name"
  else
    echo "FAIL $name: rc $rc (want $want_rc), output:"; sed 's/^/     /' <<<"$out"
    echo "     wanted:"; sed 's/^/     /' <<<"$want"
    failures=$((failures + 1))
  fi
}

# Each layer on the ones below, a subsystem on another one way, the program
# and a tool on anything; system headers and a tool's own files not counted.
check one-way 0 "every folder depends one way" \
  "src/platform/files.h=base/hex_text.h" "src/ui/forms.h=platform/files.h" "src/ui/forms.cpp=base/hex_text.h" \
  "src/memory/UDump.cpp=search/USearch.h" "src/search/USearch.cpp=ui/forms.h" "src/main.cpp=memory/UIns.h" \
  "src/search/scanner.h=windows.h" "tools/tspe/tspe.cpp=pe/pe_tree.h" "tools/tspe/tspe.cpp=page_text.h" \
  "src/memory/CMakeLists.txt=target_link_libraries(ts_memory_forms PUBLIC ts_search ts_search_forms)"
check pair 1 'folders depend on each other: memory/ search/
src/memory/UDump.cpp includes "search/USearch.h"
src/search/USearch.cpp includes "memory/UIns.h"' \
  "src/memory/UDump.cpp=search/USearch.h" "src/search/USearch.cpp=memory/UIns.h" "src/pe/pe.h=base/hex_text.h"
check three-folder-cycle 1 'folders depend on each other: memory/ pe/ search/
src/pe/pe.cpp includes "memory/UDump.h"' \
  "src/memory/UDump.cpp=search/USearch.h" "src/search/USearch.cpp=pe/pe.h" "src/pe/pe.cpp=memory/UDump.h"
check cmake-link-back 1 'folders depend on each other: memory/ search/
src/search/CMakeLists.txt links ts_memory_forms' \
  "src/memory/UDump.cpp=search/USearch.h" \
  "src/search/CMakeLists.txt=target_link_libraries(ts_search_forms PUBLIC ts_memory_forms)"
check cmake-depends-back 1 'src/search/CMakeLists.txt links ts_memory' \
  "src/memory/UDump.cpp=search/USearch.h" "src/search/CMakeLists.txt=ts_subsystem(search DEPENDS memory FORMS USearch.cpp)"
check base-above 1 'base/ (base) uses platform/ (platform), a layer above it: src/base/text.h includes "platform/files.h"' \
  "src/base/text.h=platform/files.h"
# A use of a higher layer is told once, not again as a cycle with every
# use of the lower one.
check ui-on-subsystem 1 'ui/ (ui) uses search/ (a subsystem), a layer above it: src/ui/forms.cpp includes "search/USearch.h"
!depend on each other
!src/search/USearch.cpp' \
  "src/ui/forms.cpp=search/USearch.h" "src/search/USearch.cpp=ui/forms.h"
check platform-on-ui 1 'platform/ (platform) uses ui/ (ui), a layer above it' "src/platform/files.cpp=ui/forms.h"
check nothing 0 "no includes between folders" "src/base/a.h=-"

[ $failures -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
