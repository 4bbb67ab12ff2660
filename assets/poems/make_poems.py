#!/usr/bin/env python3
"""Builds assets/poems/poems.tsv, the table "诗词", from the npm package chinese-poetry@2.0.1 (MIT).

    mkdir -p /tmp/poetry && cd /tmp/poetry && npm pack chinese-poetry@2.0.1 && tar xzf chinese-poetry-2.0.1.tgz
    python3 assets/poems/make_poems.py /tmp/poetry/package/dist assets/poems/poems.tsv assets/poems/books.tsv

Traditional texts are converted to simplified with OpenCC (Debian `opencc`, t2s.json). A poem
holding a character without a GBK form is dropped. Columns: ID, 朝代, 诗人, 诗名, 诗句; the verse
keeps its punctuation, its lines are joined by CR LF (written as the two characters \\n here).

Selection: 诗经, 楚辞 (the Han imitations under 汉), 曹操, 唐诗三百首 and 千家诗 whole; then the
best-known Tang and Song poets and Song ci writers, each poet's poems ranked by the package's
search-hit counts (rank/) and capped; a choice of 元曲 writers; 纳兰性德; last the 五代 ci of
花间集 (without 赵崇祚's preface) and 南唐二主词 (李璟, 李煜), filed under 唐: the poetry window has no
五代 and anthologies group these writers as 唐五代词 (《全唐五代词》). Their text is mostly simplified
with stray traditional characters (欧陽炯), so it goes through OpenCC too, keeping a source character
where OpenCC would give one without a GBK form (鸂鶒, not 㶉𫛶); a ci is titled by its tune
and first phrase ("菩萨蛮·小山重叠金明灭"). A poem met twice (same poet and first line) is kept once,
from the collection read first; a repeated title of one poet gets （其二）, （其三）…. New collections
go after the others so that the IDs already shipped stay the same.

books.tsv (table "诗集") names the package's collection each poem was taken from: 诗经, 楚辞,
曹操诗集, 唐诗三百首, 千家诗, 全唐诗, 全宋诗, 宋词, 元曲, 纳兰性德诗集, 花间集, 南唐二主词.
"""
import collections
import glob
import json
import os
import re
import subprocess
import sys

SRC, OUT, BOOKS = sys.argv[1], sys.argv[2], sys.argv[3]

# Major Tang poets taken whole (up to the cap, most searched first), after 唐诗三百首 and 千家诗.
TANG_POETS = {
    '李白': 700, '杜甫': 700, '白居易': 600, '王維': 403, '孟浩然': 274, '李商隱': 400, '杜牧': 400,
    '王昌齡': 200, '劉禹錫': 300, '韓愈': 200, '柳宗元': 200, '岑參': 250, '高適': 200, '韋應物': 250,
    '李賀': 200, '元稹': 250, '孟郊': 150, '賈島': 150, '王勃': 100, '駱賓王': 100, '陳子昂': 100,
    '張九齡': 100, '王之渙': 10, '賀知章': 30, '劉長卿': 200, '錢起': 120, '盧綸': 100, '李益': 120,
    '張籍': 150, '王建': 150, '溫庭筠': 150, '皮日休': 80, '陸龜蒙': 80, '羅隱': 100, '杜荀鶴': 80,
    '韋莊': 80, '張繼': 40, '崔顥': 40, '王翰': 20, '常建': 50, '儲光羲': 60, '祖詠': 40, '綦毋潛': 30,
    '李頎': 120, '宋之問': 60, '沈佺期': 60, '上官儀': 20, '楊炯': 40, '盧照鄰': 60, '張若虛': 5,
    '戴叔倫': 60, '司空曙': 60, '顧況': 60, '許渾': 120, '鄭谷': 60, '李紳': 40, '張祜': 80, '朱慶餘': 40,
    '崔護': 10, '金昌緒': 5, '西鄙人': 5, '太宗皇帝': 60, '薛濤': 80, '魚玄機': 50, '李冶': 20,
}
SONG_POETS = {
    '蘇軾': 500, '陸游': 500, '王安石': 300, '楊萬里': 300, '范成大': 250, '黄庭堅': 200, '歐陽修': 200,
    '梅堯臣': 150, '林逋': 100, '朱熹': 150, '文天祥': 150, '蘇轍': 120, '秦觀': 80, '陳與義': 100,
    '曾鞏': 100, '司馬光': 80, '邵雍': 60, '張耒': 80, '晁補之': 60, '陳師道': 80, '葉紹翁': 10,
    '翁卷': 40, '趙師秀': 40, '戴復古': 60, '劉克莊': 100, '姜夔': 60, '李清照': 20, '辛棄疾': 40,
    '岳飛': 10, '寇準': 40, '范仲淹': 60, '晏殊': 60, '柳永': 5, '宋祁': 40, '王禹偁': 60, '蘇舜欽': 60,
    '程顥': 20, '謝枋得': 30, '汪藻': 30, '周敦頤': 10, '僧志南': 2, '雷震': 2,
}
CI_POETS = {
    '苏轼': 362, '辛弃疾': 629, '李清照': 100, '柳永': 213, '晏殊': 140, '晏几道': 260, '秦观': 100,
    '周邦彦': 186, '姜夔': 90, '欧阳修': 242, '贺铸': 150, '张先': 100, '陆游': 145, '岳飞': 5,
    '范仲淹': 10, '王安石': 30, '黄庭坚': 100, '吴文英': 150, '张孝祥': 120, '陈亮': 50, '刘过': 60,
    '朱敦儒': 100, '张炎': 120, '周密': 80, '王沂孙': 60, '蒋捷': 90, '史达祖': 80, '刘辰翁': 80,
    '叶梦得': 60, '李之仪': 40, '晁补之': 80, '张元干': 80, '朱淑真': 30, '文天祥': 10, '宋祁': 10,
    '林逋': 5, '王观': 20, '聂胜琼': 2, '严蕊': 3, '陈与义': 20, '毛滂': 60, '向子諲': 60,
}
QU_POETS = {
    '关汉卿': 150, '马致远': 150, '白朴': 100, '张可久': 127, '乔吉': 120, '张养浩': 80, '睢景臣': 10,
    '贯云石': 60, '卢挚': 60, '徐再思': 60, '郑光祖': 40, '王实甫': 40, '姚燧': 40, '刘秉忠': 20,
    '杨果': 20, '查德卿': 20, '周德清': 30, '薛昂夫': 40, '汤式': 40, '刘时中': 20, '任昱': 30,
    '曾瑞': 60, '无名氏': 120,
}
CHUCI_HAN = {'東方朔', '东方朔', '王褒', '劉向', '刘向', '王逸', '賈誼', '贾谊', '淮南小山', '嚴忌', '严忌', '庄忌'}
QIANJIA_DYNASTY = {'唐': '唐', '宋': '宋', '南宋': '宋', '北宋': '宋', '明': '明', '清': '清', '元': '元',
                   '五代': None, '南唐': None, '后唐': None, '后蜀': None, '金': '金'}

def load(path):
    with open(os.path.join(SRC, path), encoding='utf-8') as f:
        return json.load(f)

def rank_table(pattern, key):
    scores = {}
    for f in sorted(glob.glob(os.path.join(SRC, pattern))):
        for r in json.load(open(f, encoding='utf-8')):
            scores[(r['author'], r[key])] = r.get('baidu', 0) or 0
    return scores

poems = []  # (dynasty, poet, title, [lines], traditional?, book)

def add(dynasty, poet, title, lines, trad, book):
    title = title.replace('\n', '\t').split('\t')[0]  # a preface after the title is dropped
    lines = [l.replace('\t', ' ').replace('\n', ' ') for l in lines if isinstance(l, str)]
    lines = [l.strip() for l in lines if l and l.strip()]
    if lines and title and poet:
        poems.append([dynasty, poet.strip(), title.strip(), lines, trad, book])

# 先秦: 诗经 (authors unknown), 楚辞 (屈原, 宋玉 …; the Han imitations under 汉).
for p in load('shijing/shijing.json'):
    add('先秦', '佚名', p['section'] + '·' + p['title'], p['content'], False, '诗经')
for p in load('chuci/chuci.json'):
    title = p['title'] if p['section'] in (p['title'], '') else p['section'] + '·' + p['title']
    add('汉' if p['author'] in CHUCI_HAN else '先秦', p['author'], title, p['content'], False, '楚辞')
# 魏晋: 曹操.
for p in load('caocaoshiji/caocao.json'):
    add('魏晋', '曹操', p['title'], p['paragraphs'], False, '曹操诗集')

# 唐诗三百首 and 千家诗 first: the best-known poems win when titles repeat.
for section in load('mengxue/tangshisanbaishou.json')['content']:
    for p in section['content']:
        title = p['subchapter'] or p['chapter']
        add('唐', p['author'], title, p['paragraphs'], True, '唐诗三百首')
for section in load('mengxue/qianjiashi.json')['content']:
    for p in section['content']:
        a = p['author']
        if a.startswith('（') and '）' in a:
            dyn, poet = a[1:a.index('）')], a[a.index('）') + 1:]
        else:
            continue
        d = QIANJIA_DYNASTY.get(dyn)
        if not d:
            continue
        if p['paragraphs'] and isinstance(p['paragraphs'][0], dict):
            for part in p['paragraphs']:
                add(d, poet, p['chapter'] + '·' + part['subchapter'], part['paragraphs'], True, '千家诗')
        else:
            add(d, poet, p['chapter'], p['paragraphs'], True, '千家诗')

def whole_poets(pattern, table, dynasty, rank_pattern, scale, book):
    ranks = rank_table(rank_pattern, 'title')
    by_poet = collections.defaultdict(list)
    for f in sorted(glob.glob(os.path.join(SRC, pattern))):
        for p in json.load(open(f, encoding='utf-8')):
            if p['author'] in table:
                by_poet[p['author']].append(p)
    for poet, cap in table.items():
        items = sorted(by_poet.get(poet, []), key=lambda p: -ranks.get((poet, p['title']), 0))
        for p in items[:max(1, round(cap * scale))]:
            add(dynasty, poet, p['title'], p['paragraphs'], True, book)

whole_poets('quantangshi/poet.tang.*.json', TANG_POETS, '唐', 'rank/poet/poet.tang.rank.*.json', 0.68, '全唐诗')
whole_poets('quantangshi/poet.song.*.json', SONG_POETS, '宋', 'rank/poet/poet.song.rank.*.json', 0.6, '全宋诗')

# 宋词: titled by tune and first phrase ("水调歌头·明月几时有").
ci_rank = rank_table('rank/ci/ci.song.rank.*.json', 'rhythmic')
by_poet = collections.defaultdict(list)
for f in sorted(glob.glob(os.path.join(SRC, 'songci/ci.song.*.json'))):
    for p in json.load(open(f, encoding='utf-8')):
        if p['author'] in CI_POETS:
            by_poet[p['author']].append(p)

def first_phrase(lines):
    s = lines[0] if lines else ''
    for i, ch in enumerate(s):
        if ch in '，。、；？！：,.;?!':
            return s[:i]
    return s[:8]

for poet, cap in CI_POETS.items():
    items = sorted(by_poet.get(poet, []), key=lambda p: -ci_rank.get((poet, p['rhythmic']), 0))
    for p in items[:max(1, round(cap * 0.7))]:
        add('宋', poet, p['rhythmic'].replace('・', '·') + '·' + first_phrase(p['paragraphs']), p['paragraphs'], False, '宋词')

# 元曲.
qu = collections.defaultdict(list)
for p in load('yuanqu/yuanqu.json'):
    if p['author'] in QU_POETS:
        qu[p['author']].append(p)
for poet, cap in QU_POETS.items():
    for p in qu[poet][:cap]:
        add('元', poet, p['title'].replace('・', '·'), p['paragraphs'], False, '元曲')

# 清: 纳兰性德.
for p in load('nalanxingde/纳兰性德诗集.json'):
    add('清', '纳兰性德', p['title'], p['para'], False, '纳兰性德诗集')

# 唐五代词: 花间集 and 南唐二主词, last so that the IDs of the collections above stay as shipped.
# The poetry window has no 五代; anthologies group these writers with the Tang (《全唐五代词》).
def ci_title(p):
    # The tune and the first phrase, as for 宋词; a sung refrain （举棹） is no part of the phrase.
    return p['rhythmic'].strip() + '·' + first_phrase([re.sub(r'（[^）]*）', '', p['paragraphs'][0])])

for f in sorted(glob.glob(os.path.join(SRC, 'wudaishici/huajianji/huajianji-*-juan.json'))):  # not the preface
    for p in json.load(open(f, encoding='utf-8')):
        add('唐', p['author'].split()[0], ci_title(p), p['paragraphs'], True, '花间集')  # "尹鹗 六首"
for p in load('wudaishici/nantang/poetrys.json'):
    add('唐', p['author'], ci_title(p), p['paragraphs'], True, '南唐二主词')

def gbk_ok(s):
    try:
        s.encode('gbk')
        return True
    except UnicodeEncodeError:
        return False

# Only the collections added last: for the older ones this would bring back dropped poems and renumber the rest.
KEEP_GBK_BOOKS = {'花间集', '南唐二主词'}

def keep_gbk(before, after):
    # OpenCC simplifies some GBK characters into Extension ones (鸂鶒 → 㶉𫛶): keep the source's.
    if len(before) != len(after):
        return after
    return ''.join(a if gbk_ok(a) or not gbk_ok(b) else b for b, a in zip(before, after))

# Traditional → simplified, one OpenCC run over every traditional field.
trad_fields = []
for p in poems:
    if p[4]:
        trad_fields.extend([p[1], p[2]] + p[3])
text = '\n'.join(s.replace('\n', ' ') for s in trad_fields) + '\n'
conv = subprocess.run(['opencc', '-c', 't2s.json'], input=text.encode('utf-8'), capture_output=True, check=True)
out = conv.stdout.decode('utf-8').split('\n')
k = 0
for p in poems:
    if p[4]:
        n = 2 + len(p[3])
        fields = out[k:k + n]
        if p[5] in KEEP_GBK_BOOKS:
            fields = [keep_gbk(b.replace('\n', ' '), a) for b, a in zip(trad_fields[k:k + n], fields)]
        p[1], p[2], p[3] = fields[0], fields[1], fields[2:]
        k += n

rows, seen, dropped, same_text = [], collections.Counter(), 0, set()
for dyn, poet, title, lines, _, book in poems:
    # Every verse line ends with punctuation: the poetry window splits at it.
    lines = [l if l[-1] in '，。？！；：、,.?!;:' else l + '。' for l in lines]
    if not all(gbk_ok(s) for s in [poet, title] + lines):
        dropped += 1
        continue
    if (poet, lines[0]) in same_text:  # the same poem from two collections
        continue
    same_text.add((poet, lines[0]))
    key = (poet, title)
    seen[key] += 1
    if seen[key] > 1:
        title = f'{title}（其{"一二三四五六七八九十"[min(seen[key], 10) - 1] if seen[key] <= 10 else seen[key]}）'
    rows.append((dyn, poet, title, '\\n'.join(lines), book))

with open(OUT, 'w', encoding='utf-8', newline='\n') as f:
    f.write('# 诗词: from npm chinese-poetry@2.0.1 (MIT), simplified with OpenCC; regenerate with make_poems.py\n')
    for i, (dyn, poet, title, verse, _) in enumerate(rows, 1):
        f.write(f'{i}\t{dyn}\t{poet}\t{title}\t{verse}\n')
with open(BOOKS, 'w', encoding='utf-8', newline='\n') as f:
    f.write('# 诗集: the collection of chinese-poetry@2.0.1 (MIT) each poem of poems.tsv comes from; made by make_poems.py\n')
    for i, row in enumerate(rows, 1):
        f.write(f'{i}\t{row[4]}\n')
print(len(rows), 'poems,', dropped, 'dropped for non-GBK characters', file=sys.stderr)
print(collections.Counter(r[0] for r in rows), file=sys.stderr)
