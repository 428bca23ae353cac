#!/usr/bin/env python3
"""Fails on words and looks that do not come from one place.

- A colour written as a literal (`#RRGGBB`, `#AARRGGBB`, `Qt.rgba(` with literal channels, "white")
  in a QML view or in C++ outside src/core/design: colours are roles of the theme.
- A translated text glued to another with `+` (`qsTr("Add") + " " + name`): German and French
  cannot reorder a sentence cut in pieces; it is one text with placeholders (`%1`).

usage: check_vocabulary.py <source root> [<file> ...]   (files: check only these)
"""
import pathlib
import re
import sys

HEX = re.compile(r'#(?:[0-9A-Fa-f]{8}|[0-9A-Fa-f]{6})(?![0-9A-Fa-f])')
# Qt.rgba whose red channel is a literal number (derived tints such as
# Qt.rgba(Theme.primary.r, ...) are a role with an opacity and stay allowed).
RGBA_LITERAL = re.compile(r'Qt\.rgba\(\s*(?:0x[0-9A-Fa-f]+|[0-9.]+)')
# A colour by name ("transparent" is no colour and stays allowed).
NAMED = re.compile(r'"(?:white|black)"')
CPP_COLOUR = re.compile(r'QColor::fromRgba?\(\s*(?:QRgb\()?\s*0x[0-9A-Fa-f]{6,8}|'
                        r'(?:QRgb|std::uint32_t)\s+k\w+\s*=\s*0x[0-9A-Fa-f]{8}|'
                        r'value_or\(\s*0x[0-9A-Fa-f]{8}')
# The page the browser shows after a sign-in is a web page of its own, styled in its CSS.
COLOUR_EXEMPT = {'src/core/auth/loopback_callback_listener.cpp'}
# The catalogue's calls: Qt's, and AppLocalizations' translate() and pick() for a given language.
TR_CALL = re.compile(r'\b(?:qsTr|tr|qsTranslate|translate)\s*\(|\.pick\s*\(')
LINE_COMMENT = re.compile(r'//[^\n]*')


def strip_comments(text):
    # Keeps line numbers: comments are blanked, newlines stay. Strings are left alone (a `//`
    # inside a string is rare in these sources and only hides text after it).
    out = re.sub(r'/\*.*?\*/', lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text, flags=re.S)
    return '\n'.join(re.sub(r'(^|[^:"])//.*$', r'\1', line) for line in out.split('\n'))


def call_end(text, start):
    """Index just past the closing parenthesis of the call whose '(' is at start-1."""
    depth, i, quote = 1, start, None
    while i < len(text) and depth:
        c = text[i]
        if quote:
            if c == '\\':
                i += 1
            elif c == quote:
                quote = None
        elif c in '"\'':
            quote = c
        elif c == '(':
            depth += 1
        elif c == ')':
            depth -= 1
        i += 1
    return i


def glued(text):
    """Line numbers of translated texts with a `+` right before or after the call."""
    hits = []
    for m in TR_CALL.finditer(text):
        before = text[:m.start()].rstrip()
        end = call_end(text, m.end())
        after = text[end:]
        # A .arg(...) chain belongs to the text.
        while True:
            a = re.match(r'\s*\.arg\s*\(', after)
            if not a:
                break
            close = call_end(after, a.end())
            after = after[close:]
        tail = after.lstrip()
        if before.endswith('+') and not before.endswith('++') or tail.startswith('+') and not tail.startswith('++'):
            hits.append(text.count('\n', 0, m.start()) + 1)
    return hits


def check(root, files):
    problems = []
    for path in files:
        rel = path.relative_to(root).as_posix()
        text = strip_comments(path.read_text(encoding='utf-8'))
        in_design = rel.startswith('src/core/design/')
        if not in_design and rel not in COLOUR_EXEMPT:
            pattern_list = [HEX, RGBA_LITERAL, NAMED] if path.suffix == '.qml' else [HEX, CPP_COLOUR]
            for lineno, line in enumerate(text.split('\n'), 1):
                for pattern in pattern_list:
                    for hit in pattern.finditer(line):
                        problems.append(f'{rel}:{lineno}: colour literal "{hit.group(0)}": use a theme role')
        for lineno in glued(text):
            problems.append(f'{rel}:{lineno}: translated text glued with "+": one text with placeholders')
    return problems


def sources(root):
    src = root / 'src'
    return sorted(p for p in src.rglob('*') if p.suffix in ('.qml', '.cpp', '.h') and p.is_file())


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    files = [pathlib.Path(f).resolve() for f in sys.argv[2:]] or sources(root)
    problems = check(root, files)
    for p in problems:
        print(p)
    print(f'{len(problems)} problem(s) in {len(files)} file(s)')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
