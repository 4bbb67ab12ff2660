#!/usr/bin/env python3
"""Writes char_levels.tsv: the level in the 通用规范汉字表 (2013) of every GBK character that
the table lists, from Unihan kTGH (number 1-3500 level 1, 3501-6500 level 2, 6501-8105 level 3).
Source: Debian unicode-data, /usr/share/unicode/Unihan_OtherMappings.txt.bz2 (Unihan 15.0).
Run: python3 assets/numerology/pools/make_levels.py [Unihan_OtherMappings.txt(.bz2)]
"""
import bz2
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
SOURCE = Path(sys.argv[1] if len(sys.argv) > 1 else '/usr/share/unicode/Unihan_OtherMappings.txt.bz2')


def level(number):
    return 1 if number <= 3500 else 2 if number <= 6500 else 3


def main():
    opener = bz2.open if SOURCE.suffix == '.bz2' else open
    rows = []
    with opener(SOURCE, 'rt', encoding='utf-8') as f:
        for line in f:
            parts = line.rstrip('\n').split('\t')
            if len(parts) != 3 or parts[1] != 'kTGH':
                continue
            ch = chr(int(parts[0][2:], 16))
            try:
                if len(ch.encode('gbk')) != 2:
                    continue
            except UnicodeEncodeError:
                continue
            number = int(parts[2].split()[0].split(':')[1])
            rows.append((number, ch))
    rows.sort()
    out = ['# 通用规范汉字表 (2013) levels of GBK characters, from Unihan kTGH; made by make_levels.py.',
           '# char<TAB>level<TAB>number in the table']
    out += [f'{ch}\t{level(n)}\t{n}' for n, ch in rows]
    (HERE / 'char_levels.tsv').write_text('\n'.join(out) + '\n', encoding='utf-8')
    print(f'char_levels.tsv: {len(rows)} characters')


if __name__ == '__main__':
    main()
