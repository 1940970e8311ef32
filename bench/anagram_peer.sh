#!/bin/sh
# The peer of `filetools anagram` in the benchmarks: trim trailing bytes 1..32, skip lines under
# two bytes, key each line by its letters in sorted order, sort, cut runs of equal keys into
# "%2d: " entries, sort the entries.
#   bench/anagram_peer.sh FILE
LC_ALL=C awk '{
    sub(/[\001- ]+$/, "")
    n = length($0)
    if (n < 2) next
    for (i = 1; i <= n; i++) c[i] = substr($0, i, 1)
    for (i = 2; i <= n; i++) { x = c[i]; for (j = i - 1; j >= 1 && c[j] > x; j--) c[j + 1] = c[j]; c[j + 1] = x }
    key = ""
    for (i = 1; i <= n; i++) key = key c[i]
    print key "\t" $0
}' "$1" | LC_ALL=C sort | LC_ALL=C awk -F'\t' '
    function flush() { if (count >= 2) printf "%2d: %s\n", count, group }
    $1 != key { flush(); key = $1; count = 0; group = "" }
    { count++; group = group $2 " " }
    END { flush() }' | LC_ALL=C sort
