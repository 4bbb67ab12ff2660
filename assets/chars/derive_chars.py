#!/usr/bin/env python3
"""Derives the character tables from public sources.

Sources (none is needed at build time; the outputs are committed):
  Unihan 15.0      Debian unicode-data: /usr/share/unicode/Unihan_*.txt.bz2, CJKRadicals.txt
  Wubi 86 codes    Debian ibus-table-wubi: /usr/share/ibus-table/tables/wubi-haifeng86.db (0BSD)
  S->T characters  Debian opencc: opencc_dict -i /usr/share/opencc/STCharacters.ocd2 -o ST.txt -f ocd2 -t text
  five elements    npm cnchar-info@3.2.6 (MIT): cnchar.info.min.js

Usage: derive_chars.py --st ST.txt --cnchar path/to/cnchar.info.min.js
Writes, next to this script: zidian.tsv, traditional.tsv, kangxi_lists.tsv, elements.tsv,
  elements_inferred.tsv.
Then run make_tables.py to regenerate the compiled tables.
"""
import argparse
import bz2
import json
import re
import sqlite3
import sys
import unicodedata
from collections import defaultdict
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
UNIHAN = Path('/usr/share/unicode')
WUBI_DB = Path('/usr/share/ibus-table/tables/wubi-haifeng86.db')

TONE_MARKS = set('\u0304\u0301\u030c\u0300')


def load_unihan(fields):
    data = defaultdict(dict)
    for name in ('Unihan_Readings', 'Unihan_IRGSources', 'Unihan_RadicalStrokeCounts'):
        with bz2.open(UNIHAN / f'{name}.txt.bz2', 'rt', encoding='utf-8') as f:
            for line in f:
                if line.startswith('#') or not line.strip():
                    continue
                cp, field, value = line.rstrip('\n').split('\t', 2)
                if field in fields:
                    data[chr(int(cp[2:], 16))][field] = value
    return data


def has_tone(reading):
    return any(c in TONE_MARKS for c in unicodedata.normalize('NFD', reading))


def dictionary_readings(value):
    """Readings of kHanyuPinyin / kXHC1983 / kTGHZ2013 ('loc,loc:r1,r2 loc:r3')."""
    out = []
    for entry in value.split():
        if ':' in entry:
            out.extend(entry.split(':', 1)[1].split(','))
    return out


def readings_of(ch, u):
    """All readings, most common first (see the rule in the module docstring of make_tables.py)."""
    first = None
    mandarin = u.get('kMandarin', '').split()
    if mandarin and has_tone(mandarin[0]):
        first = mandarin[0]
    elif mandarin:  # toneless in kMandarin (子 zi, 了 le): most frequent toned reading
        pinlu = []
        for item in u.get('kHanyuPinlu', '').split():
            m = re.match(r'(.+)\((\d+)\)', item)
            if m and has_tone(m.group(1)):
                pinlu.append((-int(m.group(2)), len(pinlu), m.group(1)))
        if pinlu:
            first = min(pinlu)[2]
        else:
            for field in ('kTGHZ2013', 'kXHC1983'):
                toned = [r for r in dictionary_readings(u.get(field, '')) if has_tone(r)]
                if toned:
                    first = toned[0]
                    break
        if first is None:
            first = mandarin[0]
    rest = []
    for field in ('kHanyuPinyin', 'kXHC1983', 'kTGHZ2013'):
        rest.extend(dictionary_readings(u.get(field, '')))
    if first is None and rest:
        first = rest[0]
    if first is None:
        return []
    out = [first]
    for r in rest:
        if r not in out:
            out.append(r)
    return out


def gbk_ok(text):
    try:
        text.encode('gbk')
        return True
    except UnicodeEncodeError:
        return False


def gbk_ideographs():
    """Every CJK ideograph that GBK encodes, in code point order."""
    chars = set()
    for b1 in range(0x81, 0xFF):
        for b2 in range(0x40, 0xFF):
            if b2 == 0x7F:
                continue
            try:
                c = bytes([b1, b2]).decode('gbk')
            except UnicodeDecodeError:
                continue
            if len(c) == 1 and unicodedata.name(c, '').startswith('CJK'):
                chars.add(c)
    return sorted(chars)


def gb2312_hanzi():
    out = []
    for b1 in range(0xB0, 0xF8):
        for b2 in range(0xA1, 0xFF):
            try:
                out.append(bytes([b1, b2]).decode('gb2312'))
            except UnicodeDecodeError:
                pass
    return out


def radical_table():
    by_number = {}
    with open(UNIHAN / 'CJKRadicals.txt', encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            num, _rad, ideo = [x.strip() for x in line.split(';')]
            by_number[num] = chr(int(ideo, 16))
    return by_number


# Strokes of Kangxi radical numbers, radicals counted in their full form.
RADICAL_STROKE_RANGES = [(1, 6, 1), (7, 29, 2), (30, 60, 3), (61, 94, 4), (95, 117, 5), (118, 146, 6),
                         (147, 166, 7), (167, 175, 8), (176, 186, 9), (187, 194, 10), (195, 200, 11),
                         (201, 204, 12), (205, 208, 13), (209, 210, 14), (211, 211, 15), (212, 213, 16),
                         (214, 214, 17)]


def radical_strokes(number):
    for lo, hi, strokes in RADICAL_STROKE_RANGES:
        if lo <= number <= hi:
            return strokes
    raise ValueError(number)


def kangxi_count(ch, u):
    rs = u.get('kRSKangXi') or u.get('kRSUnicode')
    if not rs:
        return None
    rad, residual = rs.split()[0].split('.')
    return radical_strokes(int(rad.rstrip("'"))) + int(residual)


def wubi_codes():
    db = sqlite3.connect(WUBI_DB)
    best = {}
    for _id, keys, phrase in db.execute('SELECT id, tabkeys, phrase FROM phrases ORDER BY id'):
        if len(phrase) != 1:
            continue
        # the full code is the longest one; among equally long codes the table's first
        if phrase not in best or len(keys) > len(best[phrase]):
            best[phrase] = keys
    return best


def load_st(path):
    st = {}
    with open(path, encoding='utf-8') as f:
        for line in f:
            if '\t' in line:
                s, t = line.rstrip('\n').split('\t')
                st[s] = t.split()
    return st


def load_cnchar(path):
    text = Path(path).read_text(encoding='utf-8')
    m = re.search(r"JSON\.parse\('(\{\"卧\".*?\})'\)", text)
    if not m:
        sys.exit('cnchar-info: character table not found')
    codes = {'a': '金', 'b': '木', 'c': '水', 'd': '火', 'e': '土'}
    return {ch: codes.get(v[1]) for ch, v in json.loads(m.group(1)).items()}


def single_surnames():
    """The one-character surnames of the surname table (assets/surnames/surnames.tsv)."""
    out = set()
    for line in (ROOT / 'assets' / 'surnames' / 'surnames.tsv').read_text(encoding='utf-8').splitlines():
        parts = line.split('\t')
        if not line.startswith('#') and len(parts) > 1 and len(parts[1]) == 1:
            out.add(parts[1])
    return out


# Surnames that are traditional characters themselves but are written in traditional text with
# OpenCC's first candidate all the same: 萬, 豐, 雲, 葉, 廣 (万 stays only in 万俟).
SURNAMES_WRITTEN_AS_FIRST_CANDIDATE = set('万丰云叶广')


def load_name_forms():
    """name_forms.tsv: the form decided for each character with several candidates."""
    out = {}
    for line in (HERE / 'name_forms.tsv').read_text(encoding='utf-8').splitlines():
        if line and not line.startswith('#'):
            ch, form, _why = line.split('\t')
            out[ch] = form
    return out


NAME_FORMS = load_name_forms()


def name_form(ch, st, surnames):
    """The traditional form a character takes in names: the decision of name_forms.tsv where there
    is one; else OpenCC's first GBK candidate, except that a character which is itself a candidate
    (a traditional character too) and a surname stays itself (范 not 範, 于 not 於, 余 not 餘),
    unless listed in SURNAMES_WRITTEN_AS_FIRST_CANDIDATE."""
    cands = [c for c in st.get(ch, []) if gbk_ok(c)]
    if ch in KANGXI_FIXED:  # fixed Kangxi rows (干 11) keep the form they were fixed with
        return cands[0] if cands else ch
    if ch in NAME_FORMS:
        assert NAME_FORMS[ch] in cands, (ch, NAME_FORMS[ch], cands)
        return NAME_FORMS[ch]
    if not cands or (ch in cands and ch in surnames and ch not in SURNAMES_WRITTEN_AS_FIRST_CANDIDATE):
        return ch
    return cands[0]


def explained_characters():
    """The characters of assets/dictionary/name_characters.tsv."""
    path = ROOT / 'assets' / 'dictionary' / 'name_characters.tsv'
    return {line.split('\t')[0] for line in path.read_text(encoding='utf-8').splitlines()
            if line and not line.startswith('#')}


# Radicals that give their element outright (kRSUnicode numbers): 金/钅, 木, 艸/艹, 水/氵, 火/灬, 土.
ELEMENT_RADICALS = {'167': '金', '75': '木', '140': '木', '85': '水', '86': '火', '32': '土'}


def initial_of(reading):
    plain = ''.join(c for c in unicodedata.normalize('NFD', reading) if c.isalpha())
    for two in ('zh', 'ch', 'sh'):
        if plain.startswith(two):
            return two
    return plain[:1] if plain[:1] not in ('a', 'e', 'i', 'o', 'u', 'y', 'w', '') else '-'


def infer_elements(chars, members, u):
    """The class cnchar-info's own data gives by the usual two steps of name practice: a character
    with one of the element radicals takes its element (each holds for 90-97 % of cnchar-info's
    characters of that radical); any other takes the class most of cnchar-info's characters with the
    same initial consonant have (唇音 b p m f 水, 舌音 d t n l 火, g k j q 木, 齿音 z c s sh r x 金,
    zero initial 土 ...). Returns {char: (element, 'radical X' | 'initial y')}."""
    by_initial = defaultdict(lambda: defaultdict(int))
    for ch, els in members.items():
        mandarin = u.get(ch, {}).get('kMandarin', '').split()
        if len(els) == 1 and mandarin:
            by_initial[initial_of(mandarin[0])][els[0]] += 1
    out = {}
    for ch in chars:
        d = u.get(ch, {})
        radical = d.get('kRSUnicode', '').split()[0].split('.')[0].rstrip("'") if d.get('kRSUnicode') else ''
        if radical in ELEMENT_RADICALS:
            out[ch] = (ELEMENT_RADICALS[radical], f'radical {radical}')
            continue
        first = readings_of(ch, d)
        if first:
            ini = initial_of(first[0])
            counts = by_initial.get(ini)
            if counts:
                out[ch] = (max(counts, key=counts.get), f'initial {ini}')
    return out


def read_chars(path):
    out = []
    for line in Path(path).read_text(encoding='utf-8').splitlines():
        if line.startswith('#'):
            continue
        out.extend(c for c in line if unicodedata.name(c, '').startswith('CJK'))
    return out


def verse_characters():
    """The characters of the verses of assets/poems/poems.tsv (column 诗句)."""
    out = set()
    for line in (ROOT / 'assets' / 'poems' / 'poems.tsv').read_text(encoding='utf-8').splitlines():
        parts = line.split('\t')
        if not line.startswith('#') and len(parts) == 5:
            out.update(c for c in parts[4] if unicodedata.name(c, '').startswith('CJK'))
    return out


# Rows whose content is fixed by the product description.
KANGXI_WHOLE_LISTS = {1: '一乙', 2: '二丁乃入了人刀刁力匕卜又七八九十', 32: '', 33: '麤'}
KANGXI_FIXED = {'干': {3, 11}, '四': {4, 5}, '台': {14, 18}, '卜': {2, 17}, '虫': {6, 18}, '须': {12, 22}}
KANGXI_EXAMPLES = {'李': 7, '明': 8, '轩': 10, '张': 11, '涵': 12, '干': 11, '四': 5, '台': 18, '分': 4,
                   '欧': 15, '阳': 17, '娜': 10, '王': 4, '一': 1, '子': 3}
ELEMENT_ORDER = ['土', '木', '火', '水', '金']
ELEMENT_PREFIX = {'土': '又一乙己山土丸兀丫也', '木': '干工弓丌及孑巾久口廿', '火': '刁丁二力了彳大孓女勺',
                  '水': '勹卜乜凡亡下子巴比不', '金': '匕刀人入厶才'}
ELEMENT_FIXED = {'李': ['火'], '明': ['水'], '轩': ['土'], '分': ['水'], '章': ['土', '火'], '自': ['土', '火'],
                 '文': ['土', '水']}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--st', required=True)
    ap.add_argument('--cnchar', required=True)
    args = ap.parse_args()

    u = load_unihan({'kMandarin', 'kHanyuPinlu', 'kHanyuPinyin', 'kXHC1983', 'kTGHZ2013', 'kTotalStrokes',
                     'kRSUnicode', 'kRSKangXi'})
    radicals = radical_table()
    wubi = wubi_codes()
    st = load_st(args.st)

    # 字典: one row per GBK ideograph with a reading and a stroke count.
    rows = []
    for ch in gbk_ideographs():
        d = u.get(ch, {})
        readings = [r for r in readings_of(ch, d) if gbk_ok(r)]
        if not readings or 'kTotalStrokes' not in d or 'kRSUnicode' not in d:
            continue
        rad = d['kRSUnicode'].split()[0].split('.')[0]
        rows.append((ch, readings[0], wubi.get(ch, ''), radicals.get(rad, ''), d['kTotalStrokes'].split()[0],
                     ','.join(readings)))
    with open(HERE / 'zidian.tsv', 'w', encoding='utf-8') as f:
        f.write('# 字典 rows: Unihan 15.0 (kMandarin/kHanyuPinlu/kHanyuPinyin/kXHC1983/kTGHZ2013, kTotalStrokes, '
                'kRSUnicode), Wubi 86 from ibus-table-wubi haifeng86; made by derive_chars.py\n')
        f.write('id\tzi\tpy\twubi\tbushou\tbihua\tpinyin\n')
        for i, r in enumerate(rows, 1):
            f.write('\t'.join([str(i), *r]) + '\n')
    known = {r[0] for r in rows}

    # TraditionalMap: the traditional form used in names (see name_form).
    surname_table = single_surnames()
    trad = {}
    for ch in sorted(known):
        form = name_form(ch, st, surname_table)
        if form != ch:
            trad[ch] = form
    with open(HERE / 'traditional.tsv', 'w', encoding='utf-8') as f:
        f.write('# TraditionalMap: the traditional form used in names: first GBK candidate of OpenCC STCharacters '
                '(opencc 1.1.6), the character itself when it is a candidate and a surname of the surname table; '
                'made by derive_chars.py\n')
        for ch, t in trad.items():
            f.write(f'{ch}\t{t}\n')

    # KangxiStrokeLists over the coverage set.
    pools = []
    for p in sorted((ROOT / 'assets' / 'numerology' / 'pools').glob('*.txt')):
        pools.extend(read_chars(p))
    surnames = read_chars(HERE / 'surnames.txt')
    name_chars = set(pools) | set(surnames) | surname_table | explained_characters()
    undecided = sorted(ch for ch in name_chars if len([c for c in st.get(ch, []) if gbk_ok(c)]) > 1
                       and ch not in NAME_FORMS and ch not in KANGXI_FIXED)
    if undecided:
        sys.exit('name_forms.tsv: decide the traditional form of ' + ''.join(undecided))
    coverage = set(gb2312_hanzi()) | set(pools) | set(surnames) | set(''.join(KANGXI_WHOLE_LISTS.values()))
    coverage |= set(KANGXI_FIXED) | set(KANGXI_EXAMPLES)
    lists = defaultdict(set)
    dropped = []
    for ch in sorted(coverage):
        if ch in KANGXI_FIXED:
            counts = KANGXI_FIXED[ch]
        else:
            counts = {kangxi_count(name_form(ch, st, surname_table), u.get(name_form(ch, st, surname_table), {}))}
            counts -= {None}
        for n in counts:
            if n in KANGXI_WHOLE_LISTS and ch not in KANGXI_WHOLE_LISTS[n]:
                dropped.append((ch, n))
            elif 1 <= n <= 30 or n in KANGXI_WHOLE_LISTS:
                lists[n].add(ch)
            else:
                dropped.append((ch, n))
    for n, chars in KANGXI_WHOLE_LISTS.items():
        lists[n] = set(chars)
    for ch, want in KANGXI_EXAMPLES.items():
        got = max(n for n, cs in lists.items() if ch in cs)
        if got != want:
            sys.exit(f'Kangxi example {ch}: derived {got}, expected {want}')
    order = {ch: i for i, ch in enumerate(r[0] for r in rows)}
    with open(HERE / 'kangxi_lists.tsv', 'w', encoding='utf-8') as f:
        f.write('# KangxiStrokeLists: count<TAB>characters. Unihan kRSKangXi (else kRSUnicode) of the traditional '
                'form used in names (traditional.tsv); made by derive_chars.py\n')
        for n in list(range(1, 31)) + [32, 33]:
            if n in KANGXI_WHOLE_LISTS:
                text = KANGXI_WHOLE_LISTS[n]
            else:
                text = ''.join(sorted(lists[n], key=lambda c: order.get(c, 1 << 30)))
            f.write(f'{n}\t{text}\n')
    print('kangxi: entries', sum(len(v) for v in lists.values()), 'distinct',
          len(set().union(*lists.values())), 'sizes', {n: len(lists[n]) for n in sorted(lists)})
    print('kangxi: not filed (outside 1-30/33 or outside lists 1/2)', len(dropped), ''.join(sorted({c for c, _ in dropped}))[:200])

    # ElementLists from cnchar-info with the fixed rows.
    cn = load_cnchar(args.cnchar)
    members = defaultdict(list)
    for ch, el in cn.items():
        if el and gbk_ok(ch) and ch not in ELEMENT_FIXED:
            members[ch].append(el)
    for el, prefix in ELEMENT_PREFIX.items():
        for ch in prefix:
            if ch not in ELEMENT_FIXED:
                members[ch] = [el]
    for ch, els in ELEMENT_FIXED.items():
        members[ch] = els
    # Characters cnchar-info leaves without a class get one by the rule its own classes follow: the
    # name characters, every GB2312 character and every character of the shipped poems (the tick
    # boxes of poetry mode), so that each of them has an element.
    element_coverage = name_chars | set(gb2312_hanzi()) | verse_characters()
    unclassed = sorted(c for c in element_coverage if c in known and c not in members)
    inferred = infer_elements(unclassed, members, u)
    left = ''.join(c for c in unclassed if c not in inferred)
    if left:
        sys.exit('elements: no class by the rule for ' + left)
    with open(HERE / 'elements_inferred.tsv', 'w', encoding='utf-8') as f:
        f.write('# Surname, pool, explained, GB2312 and verse characters that cnchar-info leaves without a\n'
                '# five-element class, classed by the rule its own classes follow (see infer_elements in\n'
                '# derive_chars.py):\n'
                '# character<TAB>element<TAB>by (radical or the initial of the first reading)\n')
        for ch, (el, why) in inferred.items():
            f.write(f'{ch}\t{el}\t{why}\n')
            members[ch] = [el]
    strokes = {r[0]: int(r[4]) for r in rows}
    with open(HERE / 'elements.tsv', 'w', encoding='utf-8') as f:
        f.write('# ElementLists: element<TAB>characters, in lookup order. npm cnchar-info@3.2.6 (MIT); '
                'made by derive_chars.py\n')
        for el in ELEMENT_ORDER:
            prefix = ELEMENT_PREFIX[el]
            rest = sorted((c for c, els in members.items() if el in els and c not in prefix),
                          key=lambda c: (strokes.get(c, 99), ord(c)))
            f.write(f'{el}\t{prefix}{"".join(rest)}\n')
            print('element', el, len(prefix) + len(rest))
    print('zidian rows', len(rows), 'traditional', len(trad))


if __name__ == '__main__':
    main()
