#!/usr/bin/env bash
# Builds a text file of real lines for the sort benchmarks, in one of several shapes, from what
# Debian ships: the English and Dutch word lists (packages wamerican-huge and wdutch), the
# licence and copyright texts, the package database, the C headers and the changelogs. Every
# choice comes from a fixed seed, so the same machine builds the same file every time.
#   bench/make_corpus.sh OUTPUT [MEGABYTES] [SHAPE]   (defaults 100 and words)
# Shapes:
#   words      words alone and in pairs and triples, mixed with licence lines (the first corpus)
#   duplicates real lines of every source, each repeated about ten times, in random order
#   prefixes   lines that share their first 20 to 60 bytes: header lines behind their path,
#              changelog lines behind their package and version, package fields behind the name
#   sorted     the words shape, sorted;  reversed: the same reversed;  identical: one line
#   lengths    lines of mixed length up to 100 KB, and a few of several MB
#   utf8words  the Dutch and English word lists (UTF-8) repeated, in random order
#   utf8records a record file in UTF-8: a Dutch word padded to 24 characters, a number of 8
#              digits, an English word padded to 20 characters, a Dutch word, blank-separated
set -euo pipefail
out=${1:?usage: make_corpus.sh OUTPUT [MEGABYTES] [SHAPE]}
megabytes=${2:-100}
shape=${3:-words}
target=$((megabytes * 1024 * 1024))

lists=(/usr/share/dict/american-english-huge /usr/share/dict/nederlands)
for list in "${lists[@]}"; do
  [ -r "$list" ] || { echo "make_corpus: $list is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The first N lines of a stream, reading it to its end: `head` would leave the writer to die of
# SIGPIPE, which under pipefail ends the script part-way.
first_lines() { LC_ALL=C awk -v n="$1" 'NR <= n'; }

# Non-empty lines of a stream, without CR, in a fixed order.
plain_lines() { tr -d '\r' | LC_ALL=C grep -a -v '^[[:space:]]*$' || true; }

licence_lines() {
  cat /usr/share/common-licenses/* $(find /usr/share/doc -name copyright -size -200k 2>/dev/null | LC_ALL=C sort | first_lines 400) 2>/dev/null | plain_lines
}

# Header lines behind their path, changelog lines behind package and version, package fields
# behind the package name: lines that share their first 20 to 60 bytes in long runs.
prefixed_lines() {
  find /usr/include -name '*.h' -size -400k 2>/dev/null | LC_ALL=C sort | first_lines 3000 |
    xargs -d '\n' awk 'NF { print FILENAME ": " $0 }'
  for log in $(ls /usr/share/doc/*/changelog.Debian.gz 2>/dev/null | LC_ALL=C sort | first_lines 600); do
    echo "@@"; zcat "$log" 2>/dev/null || true
  done | LC_ALL=C awk '$0 == "@@" { head = ""; next } head == "" { head = $1 " " $2 " " $3 } NF { print head ": " $0 }'
  LC_ALL=C awk '/^Package: / { name = $2 } NF { print "/var/lib/dpkg/status: " name ": " $0 }' /var/lib/dpkg/status
}

words_shape() {
  licence_lines > "$tmp/text"
  LC_ALL=C awk -v target="$target" -v textfile="$tmp/text" '
    BEGIN { srand(20261215) }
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
    }' "${lists[@]}"
}

# Lines of the files on standard input picked at random, with repetition, until the target
# size; with `distinct` set, first a pool of lines worth a tenth of the target is drawn, so
# each line comes about ten times.
sample_lines() {
  LC_ALL=C awk -v target="$target" -v distinct="${1:-0}" '
    BEGIN { srand(20261216) }
    { lines[n++] = $0 }
    END {
      if (distinct) {
        size = 0
        while (size < target / 10) { s = lines[int(rand() * n)]; pool[p++] = s; size += length(s) + 1 }
      } else {
        for (i = 0; i < n; i++) pool[p++] = lines[i]
      }
      size = 0
      while (size < target) { s = pool[int(rand() * p)]; print s; size += length(s) + 1 }
    }'
}

# Lines made of real lines glued together up to a length drawn from 1 byte to 100 KB (most
# short, a few long), and three lines of 2 to 5 MB.
lengths_shape() {
  { cat "${lists[@]}"; licence_lines; prefixed_lines | first_lines 200000; } > "$tmp/text"
  LC_ALL=C awk -v target="$target" '
    BEGIN { srand(20261217) }
    { lines[n++] = $0 }
    function glued(length_wanted,   s) {
      s = lines[int(rand() * n)]
      while (length(s) < length_wanted) s = s " " lines[int(rand() * n)]
      return substr(s, 1, length_wanted)
    }
    END {
      size = 0; huge = 0
      while (size < target) {
        if (huge < 3 && rand() < 0.0001) { s = glued(2000000 + int(rand() * 3000000)); huge++ }
        else s = glued(int(exp(rand() * log(100000))))
        print s
        size += length(s) + 1
      }
    }' "$tmp/text"
}

# Random lines of the two word lists until the target size; most hold ASCII only, about one in
# seventy a character of two or three bytes (é, ë, ï, è, ², €, ...).
utf8_words_shape() {
  LC_ALL=C awk -v target="$target" '
    BEGIN { srand(20261221) }
    { words[n++] = $0 }
    END { size = 0; while (size < target) { s = words[int(rand() * n)]; print s; size += length(s) + 1 } }' "${lists[@]}"
}

# Records of fixed columns counted in characters: each field is padded with blanks to its
# width in characters (awk counts bytes, so a field's continuation bytes are added to its width).
utf8_records_shape() {
  LC_ALL=C awk -v target="$target" -v dutch="${lists[1]}" '
    BEGIN {
      srand(20261222)
      while ((getline line < dutch) > 0) nl[n++] = line
    }
    { en[m++] = $0 }
    function padded(s, width,   t) { t = s; return sprintf("%-" (width + gsub(/[\200-\277]/, "", t)) "s", s) }
    END {
      size = 0
      while (size < target) {
        s = padded(nl[int(rand() * n)], 24) " " sprintf("%08d", int(rand() * 100000000)) " " \
            padded(en[int(rand() * m)], 20) " " nl[int(rand() * n)]
        print s
        size += length(s) + 1
      }
    }' "${lists[0]}"
}

case "$shape" in
  words) words_shape > "$out" ;;
  duplicates) { cat "${lists[@]}"; licence_lines; prefixed_lines; } | sample_lines 1 > "$out" ;;
  prefixes) prefixed_lines | sample_lines > "$out" ;;
  sorted) words_shape | LC_ALL=C sort > "$out" ;;
  reversed) words_shape | LC_ALL=C sort -r > "$out" ;;
  identical) LC_ALL=C awk -v target="$target" 'BEGIN {
      s = "Debian GNU/Linux comes with ABSOLUTELY NO WARRANTY, to the extent permitted by law."
      for (size = 0; size < target; size += length(s) + 1) print s }' > "$out" ;;
  lengths) lengths_shape > "$out" ;;
  utf8words) utf8_words_shape > "$out" ;;
  utf8records) utf8_records_shape > "$out" ;;
  *) echo "make_corpus: unknown shape $shape" >&2; exit 2 ;;
esac
