#!/usr/bin/env python3
"""Writes sancai.tsv: the class (吉, 平, 凶) of the 125 three-talent configurations 天人地.

Origin: the 39 configurations of the program's initial three-talent filter text are the favourable
ones; among them the nine with one restraining (克) relation between neighbouring talents are 平,
the other 30 吉; the remaining 86 are 凶. Rows are in the order 木 火 土 金 水 for each talent.
Run: python3 derive_sancai.py (then ../chars/make_tables.py).
"""
from pathlib import Path

FAVOURABLE = ('土木木,土木火,土火木,土火火,土火土,土火金,土土火,土土土,土土金,土金土,土金金,金土木,金土火,金土土,'
              '金土金,金金土,金水金,水木木,水木火,水木土,木木木,木木火,木木土,木火木,木火火,木火土,木土火,木水木,'
              '木水水,火木木,火木火,火木土,火火木,火火火,火土木,火土火,火土土,水金土,水金金').split(',')
ORDER = '木火土金水'
RESTRAINS = {('木', '土'), ('土', '水'), ('水', '火'), ('火', '金'), ('金', '木')}


def restraints(a, b):
    return (a, b) in RESTRAINS or (b, a) in RESTRAINS


def main():
    assert len(FAVOURABLE) == 39 and len(set(FAVOURABLE)) == 39
    rows = []
    for t in ORDER:
        for r in ORDER:
            for d in ORDER:
                title = t + r + d
                if title in FAVOURABLE:
                    cls = '平' if restraints(t, r) + restraints(r, d) == 1 else '吉'
                else:
                    cls = '凶'
                rows.append((title, cls))
    counts = {c: sum(1 for _, x in rows if x == c) for c in '吉平凶'}
    assert counts == {'吉': 30, '平': 9, '凶': 86}, counts
    with open(Path(__file__).with_name('sancai.tsv'), 'w', encoding='utf-8') as f:
        f.write('# Three-talent classes, made by derive_sancai.py: title<TAB>jx\n')
        for title, cls in rows:
            f.write(f'{title}\t{cls}\n')


if __name__ == '__main__':
    main()
