#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sources' own checks, each of which must find nothing: clang-format's layout
# (.clang-format) on the C and C++ files of the source folders, shellcheck (.shellcheckrc) on
# every shell script, pyflakes on every Python file, ESLint (.eslintrc.json) on every
# JavaScript file, templates included. Files are found by name and by their first line, so a
# new one is checked too; build trees and dist/ are left out.
#
#   scripts/lint.sh      (scripts/install-deps.sh ci installs the four tools)
set -euo pipefail
cd "$(dirname "$0")/.."

source_folders=(app bench core fuzz packaging runtime tests tools ui web)
# Everything but what the build and the packaging make.
all_files() {
  find . \( -path ./.git -o -path './build*' -o -path ./dist -o -name __pycache__ \) -prune \
    -o -type f -print0 | sort -z
}
starts_with() { head -n1 "$2" 2>/dev/null | grep -Eq "$1"; }

mapfile -d '' cxx < <(find "${source_folders[@]}" -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print0 | sort -z)
shell=()
python=()
javascript=()
while IFS= read -r -d '' file; do
  case "${file##*/}" in
    *.sh) shell+=("$file") ;;
    *.py) python+=("$file") ;;
    *.js | *.js.in) javascript+=("$file") ;;
    *.*) ;;
    *)
      if starts_with '^#!.*[/ ](ba)?sh( |$)' "$file"; then
        shell+=("$file")
      elif starts_with '^#!.*python' "$file"; then
        python+=("$file")
      fi
      ;;
  esac
done < <(all_files)

echo "clang-format: ${#cxx[@]} files"
clang-format --dry-run -Werror "${cxx[@]}"
echo "shellcheck: ${#shell[@]} files"
shellcheck "${shell[@]}"
echo "pyflakes: ${#python[@]} files"
# Debian's Python, which python3-pyflakes belongs to, whatever python3 comes first on PATH.
/usr/bin/python3 -m pyflakes "${python[@]}"
echo "eslint: ${#javascript[@]} files"
# Debian's ESLint finds its modules under /usr/share/nodejs, which a Node.js not of Debian's
# own does not search; the plain formatter needs no colour module.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
for file in "${javascript[@]}"; do
  if [[ "$file" == *.in ]]; then
    # A template's @NAME@ stands where the build writes a value: any value parses there.
    sed 's/@[A-Za-z_]*@/0/g' "$file" | eslint -f unix --stdin --stdin-filename "${file#./}"
  else
    eslint -f unix "$file"
  fi
done
echo "PASS: the sources are clean"
