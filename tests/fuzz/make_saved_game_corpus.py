#!/usr/bin/env python3
"""Writes the save reader's seed corpus: small saves, each showing one case of the
format or one way a file is refused. The names match the fuzz target's catalogue
(saved_game_catalogue.h). Run from anywhere; it rewrites tests/fuzz/saved_game_corpus/."""
from pathlib import Path

OUT = Path(__file__).resolve().parent / "saved_game_corpus"
HEADER = "Vostal saved game, version 1"


def scalars(**changes):
    values = {
        "Money": "1000", "GameYear": "2", "GameMonth": "1", "GameDay": "2", "GameHour": "8",
        "GameMinute": "1", "GameWeekday": "7", "TimeSpeed": "2", "MotherboardIndex": "0",
        "MotherboardName": "", "CaseLevel": "0", "FloppyOwned": "0", "KeyboardLevel": "0",
        "MouseLevel": "0", "ScsiOwned": "0",
    }
    values.update(changes)
    return [f"{k}={v}" for k, v in values.items() if v is not None]


def save(lines, end="\n", header=HEADER):
    return "".join(line + end for line in [header] + lines).encode()


full_owned = (
    [f"Monitor.{i}=Монитор {i}" for i in range(12)] + ["Monitor.12=Монитор\\n12 \\\\ две строки"]
    + [f"Processor.{i}=Процессор {i}" for i in range(77)]
    + [f"Memory.{i}=Память {i}" for i in range(25)]
    + [f"HardDisk.{i}=Диск {i}" for i in range(12)]
)
full = scalars(Money="-2147483648", GameYear="255", GameMonth="12", GameDay="31", GameHour="23",
               GameMinute="59", GameWeekday="1", TimeSpeed="4", MotherboardIndex="17",
               MotherboardName="Плата 17", CaseLevel="4", FloppyOwned="1", KeyboardLevel="3",
               MouseLevel="4", ScsiOwned="1") + full_owned
# A game part way through: a few entries of each list owned, a board and some fixed parts.
part_way = scalars(Money="8125", GameYear="3", GameMonth="7", GameDay="14", GameHour="19", GameMinute="42",
                   GameWeekday="1", TimeSpeed="0", MotherboardIndex="5", MotherboardName="Плата 5",
                   CaseLevel="2", FloppyOwned="1", KeyboardLevel="1", MouseLevel="3") + [
    "Monitor.0=Монитор 0", "Monitor.12=Монитор\\n12 \\\\ две строки", "Processor.9=Процессор 9",
    "Processor.40=Процессор 40", "Memory.3=Память 3", "Memory.4=Память 4", "HardDisk.11=Диск 11",
]
cases = {
    "new_game.vostal": save(scalars()),
    "full.vostal": save(full),
    "part_way.vostal": save(part_way),
    "crlf.vostal": save(full, "\r\n"),
    "bom.vostal": b"\xef\xbb\xbf" + save(scalars()),
    "no_last_line_end.vostal": save(scalars())[:-1],
    "blank_lines.vostal": save(scalars()[:5] + [""] + scalars()[5:]),
    "leap_day_2000.vostal": save(scalars(GameYear="0", GameMonth="2", GameDay="29")),
    "empty.vostal": b"",
    "other_header.vostal": save(scalars(), header="Vostal saved game"),
    "newer_version.vostal": save(scalars(), header="Vostal saved game, version 2"),
    # The board's name in the old Russian Windows code page.
    "invalid_utf8.vostal": save(scalars(MotherboardIndex="3", MotherboardName="@")).replace(b"@", "Плата 3".encode("cp1251")),
    "no_equals.vostal": save(scalars() + ["Money 1000"]),
    "unknown_key.vostal": save(scalars() + ["Cash=5"]),
    "repeated_key.vostal": save(scalars() + ["GameHour=9"]),
    "missing_key.vostal": save(scalars(GameWeekday=None)),
    "money_33_bits.vostal": save(scalars(Money="2147483648")),
    "month_13.vostal": save(scalars(GameMonth="13")),
    "february_30.vostal": save(scalars(GameMonth="2", GameDay="30")),
    "minute_60.vostal": save(scalars(GameMinute="60")),
    "weekday_0.vostal": save(scalars(GameWeekday="0")),
    "speed_5.vostal": save(scalars(TimeSpeed="5")),
    "board_18.vostal": save(scalars(MotherboardIndex="18")),
    "not_a_number.vostal": save(scalars(CaseLevel="два")),
    "other_catalogue.vostal": save(scalars() + ["Processor.5=Pentium III 500"]),
    "board_name_other.vostal": save(scalars(MotherboardIndex="3", MotherboardName="ASUS P2B")),
    "monitor_13.vostal": save(scalars() + ["Monitor.13=Монитор 13"]),
    "bad_escape.vostal": save(scalars() + ["Monitor.12=Монитор\\t12"]),
    "owned_twice.vostal": save(scalars() + ["HardDisk.3=Диск 3", "HardDisk.3=Диск 3"]),
}

OUT.mkdir(exist_ok=True)
for old in OUT.iterdir():
    old.unlink()
for name, data in cases.items():
    (OUT / name).write_bytes(data)
