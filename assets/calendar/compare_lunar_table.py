#!/usr/bin/python3
"""Compares lunar_years.tsv (computed by make_calendar_tables.py) with the month table that the
npm package solarlunar (ISC licence) carries, the widely copied table of the published calendar
(leap month in bits 0-3, months 1..12 in bits 15..4, leap month length in bit 16, 1 = 30 days).
Usage: compare_lunar_table.py path/to/solarlunar/dist/solarlunar.esm.js
Prints every year that differs and exits non-zero when any does.
"""
import os
import re
import sys

src = open(sys.argv[1], encoding='utf-8').read()
body = src[src.index('lunarInfo = ['):]
body = body[:body.index(']')]
info = [int(x, 16) for x in re.findall(r'0x[0-9a-fA-F]+', body)]
here = os.path.dirname(os.path.abspath(__file__))
bad = 0
for line in open(os.path.join(here, 'lunar_years.tsv')):
    if line.startswith('#'):
        continue
    year, leap, lens, _first = line.split('\t')
    year, leap = int(year), int(leap)
    v = info[year - 1900]
    ref_leap = v & 0xF
    ref = ''
    for m in range(1, 13):
        ref += 'L' if v & (0x10000 >> m) else 's'
        if m == ref_leap:
            ref += 'L' if v & 0x10000 else 's'
    if (leap, lens) != (ref_leap, ref):
        bad += 1
        print('%d: ours leap %d %s, table leap %d %s' % (year, leap, lens, ref_leap, ref))
print('%d years differ' % bad)
sys.exit(1 if bad else 0)
