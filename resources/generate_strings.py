#!/usr/bin/env python3
"""Compiles the string table script (strings.rc) into a C++ source file.

Usage: generate_strings.py INPUT OUTPUT

The build stops with a message naming the file and line when the script is malformed, when an
id is given twice in a block, or when a block misses an id of the first (English) block or holds
one that the first block does not have.
"""

import re
import sys

BLOCK_RE = re.compile(r'^STRINGTABLE\s+(\S+)\s+(\d+)$')
ENTRY_RE = re.compile(r'^(\d+)\s+"(.*)"$')


class ScriptError(Exception):
    pass


def unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == '"':
            raise ScriptError(f'{where}: a quote inside a text must be written \\"')
        if c != '\\':
            out.append(c)
            i += 1
            continue
        if i + 1 >= len(text):
            raise ScriptError(f'{where}: a text ends with a lone backslash')
        e = text[i + 1]
        if e == 'n':
            out.append('\n')
            i += 2
        elif e in '"\\':
            out.append(e)
            i += 2
        elif e == 'u':
            digits = text[i + 2:i + 6]
            if not re.fullmatch(r'[0-9A-Fa-f]{4}', digits):
                raise ScriptError(f'{where}: \\u needs four hexadecimal digits')
            code = int(digits, 16)
            if 0xD800 <= code <= 0xDFFF or code == 0:
                raise ScriptError(f'{where}: \\u{digits} is not a character')
            out.append(chr(code))
            i += 6
        else:
            raise ScriptError(f'{where}: unknown escape \\{e}')
    return ''.join(out)


def parse(path):
    """Returns the blocks as a list of (name, offset, {id: text}) in file order."""
    blocks = []
    current = None  # (name, offset, entries) while between BEGIN and END
    pending = None  # a block header waiting for its BEGIN
    with open(path, encoding='utf-8') as f:
        lines = f.read().splitlines()
    for number, raw in enumerate(lines, 1):
        where = f'{path}:{number}'
        line = raw.strip()
        if not line or line.startswith('//'):
            continue
        if current is None:
            if pending is None:
                m = BLOCK_RE.match(line)
                if not m:
                    raise ScriptError(f'{where}: expected "STRINGTABLE <name> <offset>"')
                offset = int(m.group(2))
                if offset % 1000 != 0:
                    raise ScriptError(f'{where}: a language offset is a multiple of 1000')
                if any(b[1] == offset for b in blocks):
                    raise ScriptError(f'{where}: offset {offset} is used by another block')
                pending = (m.group(1), offset)
            elif line == 'BEGIN':
                current = (pending[0], pending[1], {})
                pending = None
            else:
                raise ScriptError(f'{where}: expected BEGIN')
            continue
        if line == 'END':
            blocks.append(current)
            current = None
            continue
        m = ENTRY_RE.match(line)
        if not m:
            raise ScriptError(f'{where}: expected <id> "<text>" or END')
        base = int(m.group(1))
        if base >= 1000:
            raise ScriptError(f'{where}: ids are given without the language offset (below 1000)')
        if base in current[2]:
            raise ScriptError(f'{where}: id {base} is given twice in block {current[0]}')
        current[2][base] = unescape(m.group(2), where)
    if pending is not None or current is not None:
        raise ScriptError(f'{path}: the last block has no END')
    if not blocks:
        raise ScriptError(f'{path}: no string table')
    if blocks[0][1] != 0:
        raise ScriptError(f'{path}: the first block must be the base language at offset 0')
    base_ids = set(blocks[0][2])
    for name, _, entries in blocks[1:]:
        missing = sorted(base_ids - set(entries))
        extra = sorted(set(entries) - base_ids)
        if missing:
            raise ScriptError(f'{path}: block {name} misses the ids {missing}')
        if extra:
            raise ScriptError(f'{path}: block {name} has ids that {blocks[0][0]} lacks: {extra}')
    return blocks


def cpp_literal(text):
    """A C++ string literal of the UTF-8 bytes; octal escapes never swallow a following digit."""
    out = ['"']
    for byte in text.encode('utf-8'):
        ch = chr(byte)
        if ch == '"' or ch == '\\':
            out.append('\\' + ch)
        elif 0x20 <= byte < 0x7F:
            out.append(ch)
        else:
            out.append(f'\\{byte:03o}')
    out.append('"')
    return ''.join(out)


def generate(blocks):
    rows = []
    for _, offset, entries in blocks:
        for base, text in entries.items():
            rows.append((offset + base, text))
    rows.sort()
    out = [
        '// Generated from resources/strings.rc by resources/generate_strings.py. Do not edit.',
        '#include "resources/format/StringTable.h"',
        '',
        'namespace quellor {',
        'namespace {',
        'constexpr StringTableEntry kEntries[] = {',
    ]
    for id_, text in rows:
        out.append(f'    {{{id_}, {cpp_literal(text)}}},')
    out += [
        '};',
        '} // namespace',
        '',
        'std::span<const StringTableEntry> StringTableEntries()',
        '{',
        '    return kEntries;',
        '}',
        '',
        '} // namespace quellor',
        '',
    ]
    return '\n'.join(out)


def main(argv):
    if len(argv) != 3:
        print('usage: generate_strings.py INPUT OUTPUT', file=sys.stderr)
        return 2
    try:
        blocks = parse(argv[1])
    except (ScriptError, UnicodeDecodeError) as e:
        print(f'error: {e}', file=sys.stderr)
        return 1
    text = generate(blocks)
    # Leave an unchanged file alone so that nothing depending on it is rebuilt.
    try:
        with open(argv[2], encoding='utf-8') as f:
            if f.read() == text:
                return 0
    except OSError:
        pass
    with open(argv[2], 'w', encoding='utf-8') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
