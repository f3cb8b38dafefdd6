#!/bin/sh
# html_export_check.sh BUILD_DIR EXE: the HTML export of a real ledger is well-formed by tidy's reading (the
# legacy table and body attributes of the page's format aside), in code page 1250, with each row's texts escaped
# and the table written once. Exits 77 (skipped) when tidy is not installed.
set -eu
build=$1; exe=$2
command -v tidy >/dev/null 2>&1 || { echo "html export: SKIPPED, tidy is not installed (scripts/setup.sh installs it)"; exit 77; }
dir=$(mktemp -d); trap 'rm -rf "$dir"' EXIT
"$build/wine-run.sh" "$exe" 'Z:'"$dir"'/export.htm' >/dev/null 2>"$dir/err" || { cat "$dir/err"; exit 1; }
fail() { echo "html export: $*" >&2; exit 1; }
iconv -f CP1250 -t UTF-8 "$dir/export.htm" >"$dir/utf8.htm" || fail "not in code page 1250"
# tidy exits 1 on warnings, 2 on errors; what it reports is judged below.
tidy -errors -q -utf8 "$dir/utf8.htm" >"$dir/tidy.txt" 2>&1 || [ $? -eq 1 ] || { cat "$dir/tidy.txt"; fail "tidy found errors"; }
# The page's format keeps these attributes, which only a browser of its time knew; anything else fails.
grep -v -E 'Warning: <table> proprietary attribute "(rows|bordercolor)"$|Warning: <body> proprietary attribute "(leftmargin|topmargin|marginwidth|marginheight)"$|Warning: <table> lacks "summary" attribute$' \
  "$dir/tidy.txt" >"$dir/left.txt" || true
if [ -s "$dir/left.txt" ]; then
  cat "$dir/left.txt" >&2
  fail "tidy: the page is not well-formed"
fi
text=$(tr -d '\r' <"$dir/utf8.htm")
amount=$(printf -- '-12\302\240500,00 Kč') # Czech groups digits with the no-break space
[ "$(printf '%s\n' "$text" | grep -c '</table>')" -eq 1 ] || fail "the table must be closed exactly once"
for want in '<TITLE>Kasomat : Měsíc &lt;březen&gt; &amp; &quot;spol&quot;</TITLE>' \
            'Nájem &quot;byt&quot; &amp; garáž' 'Výplata – Žluťoučký kůň úpěl ďábelské ódy' \
            'Nákup &lt;potravin&gt; „drogerie“' "$amount" '<td nowrap  >&nbsp; </td>'; do
  case $text in *"$want"*) ;; *) fail "the page lacks \"$want\"" ;; esac
done
[ "$(printf '%s\n' "$text" | grep -c '^<tr>$')" -eq 5 ] || fail "expected the title row and 4 rows"
echo "html export: well-formed, 4 rows"
