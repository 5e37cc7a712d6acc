#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# makensis, with the few texts NSIS's program stub shows before the installer's own Bulgarian
# ones are loaded in Bulgarian too: the message for a damaged or incomplete installer (a
# download cut short), its title, and the progress of the check. They are written into the
# stub, so the copies of the stubs made here get them in place of the English ones, never
# longer; everything else comes from NSIS's own folder. Arguments go to makensis; the copies
# are made beside the script (the last argument).
#
#   makensis.sh [OPTION...] SCRIPT.nsi
set -euo pipefail

script="${!#}"
# CPack first asks for the version.
[[ "$script" == *.nsi ]] || exec makensis "$@"
nsisdir="$(makensis -HDRINFO | tr ',' '\n' | sed -n 's/^[[:space:]]*NSISDIR=//p')"
[[ -d "$nsisdir/Stubs" ]] || {
  echo "makensis.sh: no NSIS folder (NSISDIR) found" >&2
  exit 1
}
own="$(cd "$(dirname "$script")" && pwd)/nsis-bulgarian"
rm -rf "$own"
mkdir -p "$own/Stubs"
for entry in "$nsisdir"/*; do
  [[ "$(basename "$entry")" == Stubs ]] || ln -s "$entry" "$own/"
done
cp "$nsisdir"/Stubs/* "$own/Stubs/"

# English, then Bulgarian; the stub's texts are UTF-16 and end with a 0.
texts=(
  "Installer integrity check has failed. Common causes include
incomplete download and damaged media. Contact the
installer's author to obtain a new copy.

More information at:
http://nsis.sf.net/NSIS_Error"
  "Инсталаторът е непълен или повреден. Най-често е прекъснато изтеглянето му.

Изтеглете го отново."
  "NSIS Error" "Грешка"
  "Error launching installer" "Инсталаторът не тръгва"
  "verifying installer: %d%%" "проверка: %d%%"
  "unpacking data: %d%%" "разопаковане: %d%%"
)
for stub in "$own"/Stubs/*-amd64-unicode; do
  perl -e '
    use strict; use warnings; use Encode;
    my ($file, @texts) = @ARGV;
    local $/; open my $in, "<:raw", $file or die; my $stub = <$in>; close $in;
    while (my ($english, $bulgarian) = splice @texts, 0, 2) {
      my $from = encode("UTF-16LE", $english) . "\0\0";
      my $to = encode("UTF-16LE", decode("UTF-8", $bulgarian));
      die "longer than the English text: $bulgarian\n" if length $to > length $from;
      $to .= "\0" x (length($from) - length $to);
      my $count = () = $stub =~ /\Q$from\E/g;
      # Only the solid stubs show the unpacking; every stub has the damaged download.
      die "$file: no text \"$english\"\n" if $count == 0 && $english =~ /^Installer integrity/;
      $stub =~ s/\Q$from\E/$to/g;
    }
    open my $out, ">:raw", $file or die; print $out $stub; close $out;
  ' "$stub" "${texts[@]}"
done

NSISDIR="$own" exec makensis "$@"
