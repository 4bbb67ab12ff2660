#!/usr/bin/python3
"""Compares the month starts of lunar_years.tsv with a listing 'YYYY-MM-DD<TAB>month<TAB>leap'
of another calendar computation (for example one made with the npm package date-chinese,
which computes the calendar from its own VSOP87/ELP ephemerides). Prints the differences."""
import datetime
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
ours = {}
for line in open(os.path.join(here, 'lunar_years.tsv')):
    if line.startswith('#'):
        continue
    year, leap, lens, first = line.rstrip('\n').split('\t')
    leap = int(leap)
    d = datetime.date.fromisoformat(first)
    month, isleap = 1, False
    for i, c in enumerate(lens):
        ours[d.isoformat()] = (month, isleap)
        d += datetime.timedelta(days=30 if c == 'L' else 29)
        if leap and month == leap and not isleap:
            isleap = True
        else:
            month, isleap = month + 1, False
theirs = {}
for line in open(sys.argv[1]):
    day, month, leap = line.split()
    theirs[day] = (int(month), leap == '1')
last = max(ours)
bad = 0
for day in sorted(set(ours) | set(theirs)):
    if day > last:
        continue
    if ours.get(day) != theirs.get(day):
        bad += 1
        print(day, 'ours', ours.get(day), 'theirs', theirs.get(day))
print(len(ours), 'month starts;', bad, 'differences')
