#!/usr/bin/env python3
"""Writes assets/dictionary/definitions.tsv: Unihan's English gloss (kDefinition) of every
character GBK encodes. Source: Debian unicode-data, /usr/share/unicode/Unihan_Readings.txt.bz2
(Unicode licence).

    python3 assets/dictionary/make_definitions.py > assets/dictionary/definitions.tsv
"""
import bz2

print('# 字 and Unihan kDefinition (Unicode licence); made by make_definitions.py')
with bz2.open('/usr/share/unicode/Unihan_Readings.txt.bz2', 'rt', encoding='utf-8') as f:
    for line in f:
        if not line.startswith('U+'):
            continue
        code, field, value = line.rstrip('\n').split('\t', 2)
        if field != 'kDefinition':
            continue
        ch = chr(int(code[2:], 16))
        try:
            ch.encode('gbk')
            value.encode('gbk')
        except UnicodeEncodeError:
            continue
        print(f'{ch}\t{value.replace(chr(9), " ")}')
