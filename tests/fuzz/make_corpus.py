#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: small catalogue files, each showing one case of
the grammar or the encodings. Run from anywhere; it rewrites tests/fuzz/corpus/."""
from pathlib import Path

OUT = Path(__file__).resolve().parent / "corpus"


def entries(price="120", chance="0.5", year="2", overrides=None):
    """The 728 fields as entries (lists of fields), one entry a line when written."""
    lines = [[f'"мес{m}"'] for m in range(1, 13)]
    lines += [[f'"Мон {i}"', f'"{14 + i} дюймов, 0.28"', price, chance, year] for i in range(13)]
    lines += [[f'"Плата {i}"', '"i440BX"', '"SDRAM"', '"AGP, 5 PCI"', "150", "0"] for i in range(1, 18)]
    lines += [['"SCSI"', '"Mylex AcceleRAID"', '"контроллер"', "390"]]
    lines += [[f'"ЦП {i}"', f'"{300 + i} МГц"', price, chance, year] for i in range(77)]
    lines += [[f'"ОЗУ {i}"', '"64 МБ"', price, chance] for i in range(25)]
    lines += [[f'"Диск {i}"', '"10 ГБ"', price, chance, year] for i in range(12)]
    assert sum(len(e) for e in lines) == 728
    for (entry, field), value in (overrides or {}).items():
        lines[entry][field] = value
    return lines


def text(lines, end="\n"):
    return "".join(",".join(entry) + end for entry in lines)


MONITOR0 = 12  # the entry index of monitor 0, after the twelve months
valid = text(entries())
cases = {
    "valid_utf8.txt": valid.encode(),
    "valid_cp1251.txt": valid.encode("cp1251"),
    "bom_utf8.txt": b"\xef\xbb\xbf" + valid.encode(),
    "crlf.txt": text(entries(), "\r\n").encode(),
    "cr_only.txt": text(entries(), "\r").encode(),
    "one_field_a_line.txt": "".join(f + "\n" for e in entries() for f in e).encode(),
    "quoted_spanning_lines.txt": text(
        entries(overrides={(MONITOR0, 1): '"две\nстроки"', (MONITOR0 + 1, 1): '"CR LF\r\nи CR\rтоже"'})
    ).encode(),
    "blanks_and_junk_after_quote.txt": text(
        entries(overrides={(0, 0): ' \t"мес1" хвост', (MONITOR0, 0): "  без кавычек \t", (MONITOR0, 2): " 120 "})
    ).encode(),
    # Cut inside a quoted field: after "Ц" and the first byte of "П" (damaged UTF-8), and after "ЦП".
    "truncated_in_quote.txt": valid.encode()[: valid.encode().index("ЦП 40".encode()) + 3],
    "truncated_in_quote_whole_letters.txt": valid.encode()[: valid.encode().index("ЦП 40".encode()) + 4],
    "truncated_months.txt": "".join(f'"мес{m}"\n' for m in range(1, 8)).encode(),
    "overflow_price.txt": text(entries(overrides={(MONITOR0, 2): "2147483648"})).encode(),
    "overflow_negative_price.txt": text(entries(overrides={(MONITOR0, 2): "-2147483648.51"})).encode(),
    "overflow_year.txt": text(entries(overrides={(MONITOR0, 4): "255.5"})).encode(),
    "overflow_chance.txt": text(entries(overrides={(MONITOR0, 3): "1" + "0" * 320})).encode(),
    "overflow_long_digits.txt": text(entries(overrides={(MONITOR0, 2): "9" * 40})).encode(),
    "number_bounds.txt": text(
        entries(overrides={(MONITOR0, 2): "2147483647", (MONITOR0 + 1, 2): "-2147483648", (MONITOR0, 4): "255",
                           (MONITOR0 + 1, 4): "+0.5", (MONITOR0 + 2, 2): "2.5", (MONITOR0 + 3, 3): "-.25"})
    ).encode(),
    "long_zero_runs.txt": text(
        entries(overrides={(MONITOR0, 3): "0." + "0" * 400 + "1", (MONITOR0, 2): "0" * 300 + "120",
                           (MONITOR0, 4): "2.5" + "0" * 200 + "1"})
    ).encode(),
    "not_numbers.txt": text(
        entries(overrides={(MONITOR0, 2): "abc", (MONITOR0, 3): "1e5", (MONITOR0, 4): ".",
                           (MONITOR0 + 1, 2): "+", (MONITOR0 + 1, 3): "-", (MONITOR0 + 1, 4): "1.2.3"})
    ).encode(),
    "stray_byte_after_last_field.txt": valid.encode() + b"\xff\x98 \"",
    # An overlong form, a surrogate and a code point past U+10FFFF in a UTF-8 file: damaged,
    # refused at the first of them.
    "invalid_utf8_in_field.txt": valid.encode().replace("Мон 0".encode(), b"\xd0\x9c\xc0\xaf\xed\xa0\x80\xf4\x90\x80\x80"),
    # With the UTF-8 byte-order mark any byte that is not UTF-8 is damage.
    "bom_then_invalid.txt": b"\xef\xbb\xbf" + valid.encode().replace('"ЦП 3"'.encode(), '"ЦП '.encode() + b'\xff"'),
    # The same catalogue in the other Unicode encodings: refused, to be saved as UTF-8.
    "utf16_bom.txt": valid.encode("utf-16"),
    "utf16le_no_bom.txt": valid.encode("utf-16-le"),
    "utf32_bom.txt": valid.encode("utf-32"),
    "empty.txt": b"",
    "bom_only.txt": b"\xef\xbb\xbf",
    "empty_fields.txt": b"\n" * 728,
}

OUT.mkdir(exist_ok=True)
for old in OUT.iterdir():
    old.unlink()
for name, data in cases.items():
    (OUT / name).write_bytes(data)
