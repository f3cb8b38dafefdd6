#!/bin/sh
# txt_export_check.sh BUILD_DIR EXE: the text export of a real ledger read back by iconv from cp1250 gives every
# row in order, each line ended by CR LF, with the amounts as the columns put them.
set -eu
build=$1; exe=$2
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
"$build/wine-run.sh" "$exe" 'Z:'"$dir"'/export.txt' >/dev/null 2>"$dir/err" || { cat "$dir/err"; exit 1; }
iconv -f CP1250 -t UTF-8 "$dir/export.txt" >"$dir/utf8.txt"
fail() { echo "txt export: $*" >&2; exit 1; }
[ "$(wc -l <"$dir/utf8.txt")" -eq 4 ] || fail "expected 4 lines"
[ "$(grep -c "$(printf '\r')\$" "$dir/utf8.txt")" -eq 4 ] || fail "every line must end with CR LF"
tr -d '\r' <"$dir/utf8.txt" >"$dir/lines.txt"
n=0
while IFS= read -r want; do
  n=$((n + 1))
  line=$(sed -n "${n}p" "$dir/lines.txt")
  case $line in *"$want"*) ;; *) fail "line $n lacks \"$want\": $line" ;; esac
done <<'ROWS'
5.3.2026   Nájem                                                      -1500Kč                         Bydlení
6.3.2026   Výplata – Žluťoučký kůň úpěl ďábelské ódy                   38250,5Kč                       Příjem
7.3.2026   Čokoláda, šampaňské a řízek                                 -0,5Kč
8.3.2026   Dlouhý text, který je delší než šedesát znaků, aby posunul další sloupce doprava1234,5Kč                        Ř
ROWS
echo "txt export: 4 rows read back"
