#!/usr/bin/env bash
# Writes the source release: every file git tracks, as it is in the working tree (a tracked file
# deleted there is left out), under the folder NAME/, plus NAME/source-date-epoch, the last
# commit's time. The same tree gives the same bytes: names sorted, every entry owned by root and
# stamped with that time, the modes as git knows them (644, or 755 for a program), gzip without
# a name or time. The build target `dist` runs it (cmake/SourceTarball.cmake).
#
#   scripts/source-tarball.sh OUTPUT.tar.gz NAME
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 OUTPUT.tar.gz NAME" >&2; exit 2; }
output=$(realpath -m "$1")
name=$2
cd "$(dirname "$0")/.."
epoch=$(git log -1 --format=%ct)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

git ls-files -z | while IFS= read -r -d '' file; do
    if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
done >"$stage/files"
echo "$epoch" >"$stage/source-date-epoch"
common=(--format=gnu --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner
        --mode=u+rw,go-w,a+rX --transform="s,^,$name/,")
tar "${common[@]}" --null --no-recursion -cf "$stage/release.tar" -T "$stage/files"
tar "${common[@]}" -C "$stage" -rf "$stage/release.tar" source-date-epoch
gzip -9 -n <"$stage/release.tar" >"$output.tmp"
mv "$output.tmp" "$output"
echo "source-tarball: $output ($(wc -l < <(tr '\0' '\n' <"$stage/files")) files and source-date-epoch)"
