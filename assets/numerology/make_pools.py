#!/usr/bin/env python3
"""Builds the four character pools (assets/numerology/pools/{boys,girls,star_boys,star_girls}.txt)
from their fixed openings and the authored candidate lists (pools/*.candidates), in order, and
checks every rule of pools/README.md; a broken rule or a pool that cannot be filled stops it
with a message naming the character and the rule.
Run: python3 assets/numerology/make_pools.py   (then python3 assets/chars/make_tables.py)
"""
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
POOLS = HERE / 'pools'
ASSETS = HERE.parent

# name, size, the fixed opening (kept exactly as given, rules or not), sexes allowed after it
POOL_RULES = [
    ('boys', 540, '耀镇浚卓立咏麟霆柏正楠青峰涛子星雷驰智斌启华力宏城武畅贤齐文瑄家玮朝亦儒建景渝春杰', ('男', '中')),
    ('girls', 431, '爱白宝贝蓓碧璧冰采彩婵初春纯聪翠代黛丹蝶冬娥儿尔凡梵芳飞菲芬风枫凤芙馥桂海含涵寒', ('女', '中')),
    ('star_boys', 318, '耀扬镇浚卓立咏麟霆柏正楠', ('男', '中')),
    ('star_girls', 260, '思琦凯琪岚雅芝心如倩文碧卓妍敏之若琳胜美雪诗曼', ('女', '中')),
]


def lines(path):
    for line in path.read_text(encoding='utf-8').splitlines():
        if line.strip() and not line.startswith('#'):
            yield line


def table(path, width):
    out = {}
    for line in lines(path):
        cells = line.split('\t')
        if len(cells) < width:
            sys.exit(f'{path.name}: a line with fewer than {width} cells: {line!r}')
        if cells[0] in out:
            sys.exit(f'{path.name}: {cells[0]} is listed twice')
        out[cells[0]] = cells[1:]
    return out


def grouped(path):
    """Category<TAB>characters lines as one character -> category map."""
    out = {}
    for line in lines(path):
        category, chars = line.split('\t')
        for ch in chars:
            out[ch] = category
    return out


def candidates(path):
    chars = []
    for line in lines(path):
        chars += [ch for ch in line if not ch.isspace()]
    return chars


def main():
    levels = {ch: int(cells[0]) for ch, cells in table(POOLS / 'char_levels.tsv', 3).items()}
    level3 = table(POOLS / 'level3.tsv', 2)
    sex = table(POOLS / 'character_sex.tsv', 2)
    excluded = grouped(POOLS / 'excluded.tsv')
    unsuitable = grouped(ASSETS / 'names' / 'unsuitable_chars.txt')
    explained = table(ASSETS / 'dictionary' / 'name_characters.tsv', 3)
    errors = []

    for ch, (s,) in sex.items():
        if s not in ('男', '女', '中'):
            errors.append(f'character_sex.tsv: {ch} has sex {s!r} (男, 女 or 中)')
    for ch in level3:
        if levels.get(ch) != 3:
            errors.append(f'level3.tsv: {ch} is not a level-3 character (level {levels.get(ch)})')

    built = {}
    for name, size, opening, sexes in POOL_RULES:
        path = POOLS / f'{name}.candidates'
        chosen = list(opening)
        for i, ch in enumerate(candidates(path), 1):
            where = f'{path.name}: {ch} (candidate {i})'
            try:
                if len(ch.encode('gbk')) != 2:
                    raise UnicodeEncodeError('gbk', ch, 0, 1, 'not a double-byte character')
            except UnicodeEncodeError:
                errors.append(f'{where} is not a GBK character')
                continue
            if ch in chosen:
                errors.append(f'{where} is already in the pool' + (' (its opening)' if ch in opening else ''))
            elif levels.get(ch) not in (1, 2) and ch not in level3:
                errors.append(f'{where} is level {levels.get(ch, "none")} of the 通用规范汉字表 and not in level3.tsv')
            elif ch not in sex:
                errors.append(f'{where} has no sex in character_sex.tsv')
            elif sex[ch][0] not in sexes:
                errors.append(f'{where} is {sex[ch][0]}, the pool takes {"/".join(sexes)}')
            elif ch in unsuitable:
                errors.append(f'{where} is in unsuitable_chars.txt ({unsuitable[ch]})')
            elif ch in excluded:
                errors.append(f'{where} is in excluded.tsv ({excluded[ch]})')
            else:
                chosen.append(ch)
        for ch in chosen:
            cells = explained.get(ch)
            if not cells or not cells[0].strip() or not cells[1].strip():
                errors.append(f'{name}: {ch} has no 字义/寓意 line in name_characters.tsv')
        if len(chosen) < size:
            errors.append(f'{name}: {len(chosen)} characters, {size} needed; add {size - len(chosen)} candidates')
        elif len(chosen) > size:
            print(f'{name}: {len(chosen) - size} candidates beyond the size are left out: {"".join(chosen[size:])}')
        built[name] = ''.join(chosen[:size])

    for star, common in (('star_boys', 'boys'), ('star_girls', 'girls')):
        opening = next(o for n, _, o, _ in POOL_RULES if n == star)
        rest = built[star][len(opening):]
        if rest and rest[:20] in built[common]:
            errors.append(f'{star}: its list follows the {common} pool; star pools keep their own order')

    if errors:
        sys.exit('\n'.join(errors) + f'\n{len(errors)} problem(s); the pool files were not written')
    for name, text in built.items():
        (POOLS / f'{name}.txt').write_text(text + '\n', encoding='utf-8')
        print(f'{name}.txt: {len(text)} characters')


if __name__ == '__main__':
    main()
