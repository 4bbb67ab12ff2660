#!/usr/bin/env python3
"""Writes assets/surnames/surnames.tsv: the surnames of 百家姓 in their traditional order, with the
ancestral seat (郡望) where the source gives one. Source: npm chinese-poetry@2.0.1 (MIT),
mengxue/baijiaxing.json, converted to simplified with OpenCC (t2s.json).

    python3 assets/surnames/make_surnames.py /tmp/poetry/package/dist > assets/surnames/surnames.tsv
"""
import json
import subprocess
import sys

src = json.load(open(sys.argv[1] + '/mengxue/baijiaxing.json', encoding='utf-8'))
# The compound surnames of the list (traditional forms as in the source).
COMPOUND = ['萬俟', '司馬', '上官', '歐陽', '夏侯', '諸葛', '聞人', '東方', '赫連', '皇甫', '尉遲', '公羊',
            '澹台', '公冶', '宗政', '濮陽', '淳于', '單于', '太叔', '申屠', '公孫', '仲孫', '軒轅', '令狐',
            '鐘離', '宇文', '長孫', '慕容', '鮮于', '閭丘', '司徒', '司空', '亓官', '司寇', '子車', '顓孫',
            '端木', '巫馬', '公西', '漆雕', '樂正', '壤駟', '公良', '拓跋', '夾谷', '宰父', '谷梁', '段幹',
            '百裏', '東郭', '南門', '呼延', '歸海', '羊舌', '微生', '梁丘', '左丘', '東門', '西門', '伯賞',
            '南宮', '第五']
# Forms OpenCC would merge into another surname of the list, kept as the list writes them.
KEEP = {'於': '於'}
FIX = {'段干': '段干', '百里': '百里', '麴': '麹'}

names = []
for line in src['paragraphs']:
    text = line.replace('，', '').replace('。', '')
    if text.endswith('百家姓終'):
        text = text[:-4]
    i = 0
    while i < len(text):
        if text[i:i + 2] in COMPOUND:
            names.append(text[i:i + 2])
            i += 2
        else:
            names.append(text[i])
            i += 1
seats = {o['surname']: o['place'] for o in src['origin']}

def t2s(items):
    out = subprocess.run(['opencc', '-c', 't2s.json'], input='\n'.join(items).encode('utf-8'),
                         capture_output=True, check=True).stdout.decode('utf-8').split('\n')
    return out[:len(items)]

simple = t2s(names)
seat_simple = t2s([seats.get(n, '') or '-' for n in names])
seen = set()
print('# 百家姓 in order: 序号, 姓氏, 郡望 (from npm chinese-poetry@2.0.1, MIT; simplified with OpenCC); made by make_surnames.py')
k = 0
for trad, s, seat in zip(names, simple, seat_simple):
    s = KEEP.get(trad, FIX.get(s, s))
    if s in seen:
        continue
    seen.add(s)
    k += 1
    print(f'{k}\t{s}\t{"" if seat == "-" else seat}')
