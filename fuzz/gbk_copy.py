#!/usr/bin/env python3
"""Copies a C++ source tree for the clang fuzz build. Clang has no -fexec-charset for GB18030,
so every non-ASCII character inside a narrow string literal is rewritten as the octal escapes
of its GB18030 bytes (octal escapes end after three digits, so nothing that follows is taken
into them, and a trail byte 0x5C never becomes a backslash). u8 literals, comments and the rest
stay as they are (UTF-8).

    python3 fuzz/gbk_copy.py SRC_DIR DEST_DIR
"""
import pathlib
import re
import sys

TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|(u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"|\'(?:[^\'\\\n]|\\.)*\'', re.S)


def narrow(body: str) -> str:
    out = []
    for ch in body:
        if ord(ch) < 0x80:
            out.append(ch)
        else:
            out.extend('\\%03o' % b for b in ch.encode('gb18030'))
    return ''.join(out)


def convert(text: str) -> str:
    def repl(m):
        if m.group(2) is None or m.group(1) is not None:  # comment, char literal or prefixed literal
            return m.group(0)
        return '"' + narrow(m.group(2)) + '"'
    return TOKEN.sub(repl, text)


def main() -> None:
    src, dest = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    if dest.exists():
        for old in dest.rglob('*'):
            if old.is_file() and not (src / old.relative_to(dest)).exists():
                old.unlink()
    for f in src.rglob('*'):
        if f.is_file() and f.suffix in ('.cpp', '.h', '.inc'):
            target = dest / f.relative_to(src)
            target.parent.mkdir(parents=True, exist_ok=True)
            data = convert(f.read_text(encoding='utf-8')).encode('utf-8')
            if not target.exists() or target.read_bytes() != data:  # unchanged files keep their time
                target.write_bytes(data)


if __name__ == '__main__':
    main()
