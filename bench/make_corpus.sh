#!/usr/bin/env bash
# Builds a text file of real lines for the sort benchmarks: words from Debian's English and Dutch
# word lists (packages wamerican-huge and wdutch), alone and in pairs and triples, mixed with
# lines of the licence and copyright texts that Debian ships. The order is shuffled with a fixed
# seed, so the same machine builds the same file every time.
#   bench/make_corpus.sh OUTPUT [MEGABYTES]   (default 100)
set -euo pipefail
out=${1:?usage: make_corpus.sh OUTPUT [MEGABYTES]}
megabytes=${2:-100}

lists=(/usr/share/dict/american-english-huge /usr/share/dict/nederlands)
for list in "${lists[@]}"; do
  [ -r "$list" ] || { echo "make_corpus: $list is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

text=$(mktemp)
trap 'rm -f "$text"' EXIT
cat /usr/share/common-licenses/* $(find /usr/share/doc -name copyright -size -200k 2>/dev/null | head -400) 2>/dev/null |
  tr -d "\r" | LC_ALL=C grep -a -v '^[[:space:]]*$' > "$text" || true

LC_ALL=C awk -v target=$((megabytes * 1024 * 1024)) -v textfile="$text" '
  BEGIN { srand(20261215) }
  FNR == 1 { file++ }
  { words[n++] = $0 }
  END {
    while ((getline line < textfile) > 0) lines[m++] = line
    size = 0
    while (size < target) {
      r = rand()
      if (r < 0.35)      s = words[int(rand() * n)]
      else if (r < 0.75) s = words[int(rand() * n)] " " words[int(rand() * n)]
      else if (r < 0.90) s = words[int(rand() * n)] " " words[int(rand() * n)] " " words[int(rand() * n)]
      else if (m > 0)    s = lines[int(rand() * m)]
      else               s = words[int(rand() * n)]
      print s
      size += length(s) + 1
    }
  }' "${lists[@]}" > "$out"
