#!/usr/bin/env python3
"""Writes a reminders file of N reminders with one hour setup each (for bench/startup.sh).

The reminders start far in the future, so none is due or missed at start-up."""
import struct
import sys


def text32(s):
    b = s.encode("utf-8")
    return struct.pack("<i", len(b)) + b


def text16(s):
    b = s.encode("utf-8")
    return struct.pack("<h", len(b)) + b


def record(i):
    out = b"rObj003"
    out += struct.pack("<hiiBhBih", -1, i, 100000 + i, 1, 0, 0, 0, -1)
    out += bytes([1, 1, 1, 1, 1, 0, 0, 0])
    out += text32("Reminder number %d" % i)
    out += text32("Call the dentist about the appointment\r\non Friday, before 10:00")
    # ReWeeks, ReMonths, ReDays, FirstRunDate, SRDay, SRMonth, SRYear, SRLongday, ActivationDay,
    # LMonth, LWeek, PlaySound
    out += struct.pack("<hhhiBBhiiiih", 0, 0, 0, 0, 0, 0, 0, 0, 300000, 0, 0, -1)
    out += text32("/home/user/sounds/ding.wav")
    for slot in range(4):
        if slot == 0:
            out += struct.pack("<hB", -1, 1) + text16("https://mail.example.com/") + struct.pack("<B", 0)
            out += text16("Check E-mail")
        else:
            out += struct.pack("<hB", 0, 0) + text16("") + struct.pack("<B", 0) + text16("")
    out += struct.pack("<i", 0) + struct.pack("<hhhh", -1, 540, 0, 0)
    out += text32("Work") + text32("Write")
    out += struct.pack("<iiii", -1, 0, 8000 + i % 1000, 0)
    return out


def main():
    path, count = sys.argv[1], int(sys.argv[2])
    with open(path, "wb") as f:
        f.write(b"RSaveFile001" + struct.pack("<i", count))
        for i in range(count):
            f.write(record(i))


if __name__ == "__main__":
    main()
