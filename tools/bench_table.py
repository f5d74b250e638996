#!/usr/bin/env python3
"""The README's performance table, from what ./dev.sh bench printed.

    ./dev.sh bench | tee bench.txt; tools/bench_table.py < bench.txt

Rows timed against a peer become | case | glimpak | peer | ratio | target |;
every other figure line keeps its text in the glimpak column. Section
headings (lines without a figure) are left out."""
import re
import sys

RATIO = re.compile(
    r"^(?P<what>.+?)\s+glimpak\s+(?P<ours>[\d.]+) ms \| (?P<peer>.+?)\s+(?P<theirs>[\d.]+) ms \| "
    r"ratio\s+(?P<ratio>[\d.]+) \(target (?P<target>[^)]*)\)\s*(?P<verdict>\S*)$")


def main():
    print("| case | glimpak-pack | beside | ratio | target |")
    print("|---|---|---|---|---|")
    for line in sys.stdin:
        line = line.rstrip("\n")
        match = RATIO.match(line)
        if match:
            verdict = match["verdict"]
            target = match["target"] + (f" ({verdict})" if verdict else "")
            print(f"| {match['what'].strip()} | {match['ours']} ms | {match['peer'].strip()} "
                  f"{match['theirs']} ms | {match['ratio']} | {target} |")
        elif "|" in line and not line.startswith(("Whole commands", "Packing")):
            what, _, rest = line.partition("  ")
            parts = [part.strip() for part in rest.strip().split("|")]
            figure = parts[0]
            target = parts[-1] if len(parts) > 1 else ""
            print(f"| {what.strip()} | {figure} | | | {target} |")


if __name__ == "__main__":
    main()
