#!/usr/bin/env bash
# check-folders.sh [root]: the folders of src/ and tools/ depend one way.
# Reads every #include "folder/..." and the libraries each src/<folder>/
# CMakeLists.txt links (ts_<folder>, ts_<folder>_forms), and fails, naming
# the files, when
#  - a folder includes one of a higher layer: base <- platform <- ui <-
#    subsystems (every other folder of src/) <- src/main.cpp and tools/;
#  - folders include each other, directly or through a cycle.
# Includes of a name that is no folder of src/ (system headers, a tool's own
# files) are not counted.
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

folders=$(find src -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort)
dirs=(src)
[ -d tools ] && dirs+=(tools)

# One line per include or link: "<file> <folder> <used folder> <what>".
edges=$({
  grep -rHn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "${dirs[@]}" |
  awk -v folders="$folders" '
    BEGIN { n = split(folders, f, "\n"); for (i = 1; i <= n; i++) known[f[i]] = 1 }
    {
      file = $0; sub(/:[0-9]+:.*/, "", file)
      path = $0; sub(/^[^"]*"/, "", path); sub(/".*/, "", path)
      to = path; sub(/\/.*/, "", to)
      if (!(to in known)) next
      split(file, p, "/")
      if (p[1] == "tools") from = "tools/" p[2]
      else if (p[3] == "") from = "main"   # src/main.cpp
      else from = p[2]
      if (from != to) print file, from, to, "\"" path "\""
    }'
  for f in $folders; do
    [ -f "src/$f/CMakeLists.txt" ] || continue
    grep -v '^[[:space:]]*#' "src/$f/CMakeLists.txt" | grep -oE '\<ts_[a-z0-9]+(_forms)?\>|DEPENDS[[:space:]a-z0-9]*' |
      awk -v f="$f" -v folders="$folders" '
        BEGIN { n = split(folders, d, "\n"); for (i = 1; i <= n; i++) known[d[i]] = 1 }
        /^DEPENDS/ { for (i = 2; i <= NF; i++) if ($i in known && $i != f) print "src/" f "/CMakeLists.txt", f, $i, "ts_" $i; next }
        { to = $0; sub(/^ts_/, "", to); sub(/_forms$/, "", to); if (to in known && to != f) print "src/" f "/CMakeLists.txt", f, to, $0 }'
  done
} | sort -u)

[ -n "$edges" ] || { echo "check-folders: no includes between folders"; exit 0; }

awk '
  function rank(d) {
    if (d == "base") return 0
    if (d == "platform") return 1
    if (d == "ui") return 2
    if (d == "main" || d ~ /^tools\//) return 4
    return 3
  }
  function verb(i) { return file[i] ~ /CMakeLists\.txt$/ ? "links" : "includes" }
  function layer(r) {
    return r == 0 ? "base" : r == 1 ? "platform" : r == 2 ? "ui" : r == 3 ? "a subsystem" : "the program"
  }
  {
    file[NR] = $1; from[NR] = $2; to[NR] = $3; path[NR] = $4
    node[$2] = 1; node[$3] = 1
    # A use of a higher layer is told as such, and left out of the cycles.
    if (rank($3) <= rank($2)) reach[$2, $3] = 1
  }
  END {
    bad = 0
    for (i = 1; i <= NR; i++)
      if (rank(to[i]) > rank(from[i])) {
        printf "check-folders: %s/ (%s) uses %s/ (%s), a layer above it: %s %s %s\n",
               from[i], layer(rank(from[i])), to[i], layer(rank(to[i])), file[i], verb(i), path[i]
        bad = 1
      }
    # Reachability between folders (Floyd-Warshall over a dozen nodes).
    for (k in node) for (a in node) if ((a, k) in reach) for (b in node) if ((k, b) in reach) reach[a, b] = 1
    # Each cycle once: the folders that reach each other, in name order.
    for (a in node) {
      if (a in done) continue
      members = ""
      n = 0
      for (b in node) if (b == a || (((a, b) in reach) && ((b, a) in reach))) { m[++n] = b }
      if (n < 2) continue
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (m[j] < m[i]) { t = m[i]; m[i] = m[j]; m[j] = t }
      for (i = 1; i <= n; i++) { members = members (i > 1 ? " " : "") m[i] "/"; done[m[i]] = 1; in_cycle[m[i]] = a }
      printf "check-folders: folders depend on each other: %s\n", members
      for (i = 1; i <= NR; i++)
        if ((from[i] in in_cycle) && (to[i] in in_cycle) && in_cycle[from[i]] == a && in_cycle[to[i]] == a &&
            rank(to[i]) <= rank(from[i]))
          printf "  %s %s %s\n", file[i], verb(i), path[i]
      bad = 1
    }
    if (bad) exit 1
    print "check-folders: every folder depends one way"
  }' <<<"$edges"
