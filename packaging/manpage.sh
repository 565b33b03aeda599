#!/bin/sh
# Writes the manual page of a program from its own --help text, so that the
# two never tell different stories: the usage lines at the top become the
# SYNOPSIS, everything after them the DESCRIPTION, kept line for line as the
# program prints it. EXTRA, in roff, adds the sections --help has no room for
# (FILES, EXAMPLES, SEE ALSO).
#
#   manpage.sh PROGRAM NAME SUMMARY DATE VERSION EXTRA OUTPUT
set -eu
program=$1 name=$2 summary=$3 date=$4 version=$5 extra=$6 output=$7

help="$("$program" --help)"
{
  printf '.TH %s 1 %s "Corvane %s" "User Commands"\n' "$(printf '%s' "$name" | tr a-z A-Z)" "$date" "$version"
  printf '.SH NAME\n%s \\- %s\n' "$name" "$summary"
  printf '%s\n' "$help" | awk '
    # roff: a backslash is \e, a minus sign \-, and a line must not start
    # with a control character.
    function roff(line) {
      gsub(/\\/, "\\e", line)
      gsub(/-/, "\\-", line)
      if (line ~ /^[.\047]/) line = "\\&" line
      return line
    }
    BEGIN { part = "synopsis"; print ".SH SYNOPSIS"; print ".nf" }
    part == "synopsis" && /^$/ { part = "description"; print ".fi"; print ".SH DESCRIPTION"; print ".nf"; next }
    part == "synopsis" { sub(/^Usage: */, ""); sub(/^ */, ""); print roff($0); next }
    /^$/ { print ".sp"; next }
    { print roff($0) }
    END { print ".fi" }'
  cat "$extra"
} >"$output"
