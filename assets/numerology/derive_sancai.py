#!/usr/bin/env python3
"""Writes sancai.tsv: the class (吉, 平, 凶) of the 125 three-talent configurations 天人地.

The 39 configurations of the program's initial three-talent filter text are the favourable ones
(吉 or 平); the other 86 are 凶. The split of the 39 into 26 吉 and 13 平 follows the usual reading
of the five-element relations around 人格, the centre of the name:
  平 (a) a restraint (克) between 人格 and a neighbour, unless 天格 generates 人格 and 人格 is the one
        that restrains 地格 (水木土: supported from above, the self in control): 9 - 1 = 8 rows;
  平 (b) 天格 and 人格 of one element (比和) while 地格 does not generate 人格, so nothing feeds the
        centre (土土土 木木木 火火火 土土金 木木火): 5 rows;
  吉 every other favourable configuration (26 rows).
No published three-talent table reachable here gives this split row by row, so the rule above is
ours; the worked examples keep their classes (金土金 吉, 木火土 吉, 土木木 平, 木金水 凶, 金金木 凶).
Run: python3 derive_sancai.py (then ../chars/make_tables.py and ../sc/make_sc_texts.py).
"""
from pathlib import Path

FAVOURABLE = ('土木木,土木火,土火木,土火火,土火土,土火金,土土火,土土土,土土金,土金土,土金金,金土木,金土火,金土土,'
              '金土金,金金土,金水金,水木木,水木火,水木土,木木木,木木火,木木土,木火木,木火火,木火土,木土火,木水木,'
              '木水水,火木木,火木火,火木土,火火木,火火火,火土木,火土火,火土土,水金土,水金金').split(',')
ORDER = '木火土金水'
GENERATES = {'木': '火', '火': '土', '土': '金', '金': '水', '水': '木'}
RESTRAINS = {'木': '土', '土': '水', '水': '火', '火': '金', '金': '木'}


def restrain(a, b):
    return RESTRAINS[a] == b or RESTRAINS[b] == a


def favourable_class(t, r, d):
    if restrain(t, r) or restrain(r, d):
        supported_controller = GENERATES[t] == r and RESTRAINS[r] == d
        return '吉' if supported_controller else '平'
    if t == r and GENERATES[d] != r:
        return '平'
    return '吉'


def classes():
    rows = []
    for t in ORDER:
        for r in ORDER:
            for d in ORDER:
                title = t + r + d
                rows.append((title, favourable_class(t, r, d) if title in FAVOURABLE else '凶'))
    return rows


def main():
    assert len(FAVOURABLE) == 39 and len(set(FAVOURABLE)) == 39
    rows = classes()
    counts = {c: sum(1 for _, x in rows if x == c) for c in '吉平凶'}
    assert counts == {'吉': 26, '平': 13, '凶': 86}, counts
    fixed = {'金土金': '吉', '木火土': '吉', '土木木': '平', '木金水': '凶', '金金木': '凶'}
    assert all(dict(rows)[k] == v for k, v in fixed.items())
    with open(Path(__file__).with_name('sancai.tsv'), 'w', encoding='utf-8') as f:
        f.write('# Three-talent classes, made by derive_sancai.py: title<TAB>jx\n')
        for title, cls in rows:
            f.write(f'{title}\t{cls}\n')


if __name__ == '__main__':
    main()
