#!/usr/bin/env python3
"""Writes cp932_table.txt: every CP932 code that Python's own cp932 codec decodes, as an
independent reference for the stage library's codec. Run once; the output is checked in.

Each line: the code in hex (2 or 4 digits) and the Unicode scalar it decodes to; codes with a
canonical twin (such as the NEC and IBM duplicates) add a third column, the code Python's
encoder gives back for that character."""

import pathlib


def lines():
    for code in range(0x100):
        yield from entry(bytes([code]))
    for lead in list(range(0x81, 0xA0)) + list(range(0xE0, 0x100)):
        for trail in range(0x40, 0x100):
            yield from entry(bytes([lead, trail]))


def entry(raw):
    try:
        text = raw.decode("cp932")
    except UnicodeDecodeError:
        return
    if len(text) != 1:
        return
    back = text.encode("cp932")
    twin = "" if back == raw else " " + back.hex().upper()
    yield f"{raw.hex().upper()} {ord(text):04X}{twin}\n"


out = pathlib.Path(__file__).with_name("cp932_table.txt")
out.write_text("".join(lines()), encoding="ascii")
