"""Writes the session status fuzzer's seeds into the folder given: a first byte for the fuzzer
(the size of the pieces it hands over; its top bit asks for the address at once), then what a
session bus says to the reader: its authentication answer, the greeting's replies and each kind
of message the reader looks for, from the launcher and from a client that poses as it."""
import struct
import sys
from pathlib import Path


def pad(m, to):
    return m + b"\0" * (-len(m) % to)


def string(m, s):
    m = pad(m, 4) + struct.pack("<I", len(s))
    return m + s.encode() + b"\0"


def signature(m, s):
    return m + bytes([len(s)]) + s.encode() + b"\0"


def message(kind, serial, fields, sig, body):
    """fields: (code, type, value) with type 's', 'o', 'g' or 'u'."""
    f = b""
    for code, type_, value in fields + ([(8, "g", sig)] if sig else []):
        f = signature(pad(f, 8) + bytes([code]), type_)
        if type_ == "u":
            f = pad(f, 4) + struct.pack("<I", value)
        elif type_ == "g":
            f = signature(f, value)
        else:
            f = string(f, value)
    head = b"l" + bytes([kind, 0, 1]) + struct.pack("<III", len(body), serial, len(f))
    return pad(head + f, 8) + body


def reply(serial, to, sig="", body=b""):
    return message(2, serial, [(5, "u", to), (7, "s", ":1.7")], sig, body)


def status_dict(m, values):
    m = pad(m, 4)
    at = len(m)
    m = pad(m + b"\0\0\0\0", 8)
    start = len(m)
    for name, value in values:
        m = signature(string(pad(m, 8), name), "b")
        m = pad(m, 4) + struct.pack("<I", int(value))
    return m[:at] + struct.pack("<I", len(m) - start) + m[at + 4:]


BUS = [(1, "o", "/org/freedesktop/DBus"), (2, "s", "org.freedesktop.DBus"),
       (7, "s", "org.freedesktop.DBus")]
LAUNCHER = ":1.7"
GREETING = (
    b"OK 1fe5c0d45a3b4f2e8f0a9c6d7e8b9a01\r\n"
    + reply(1, 1, "s", string(b"", ":1.42"))
    + message(4, 2, BUS + [(3, "s", "NameAcquired"), (6, "s", ":1.42")], "s",
              string(b"", ":1.42"))
    + reply(3, 2)
    + reply(4, 3, "s", string(b"", LAUNCHER))  # the launcher's name's owner
    + reply(5, 4))
STATUS = reply(6, 5, "a{sv}", status_dict(b"", [("IsEnabled", False),
                                               ("ScreenReaderEnabled", False)]))


def changed(sender):
    return message(4, 9, [(1, "o", "/org/a11y/bus"),
                          (2, "s", "org.freedesktop.DBus.Properties"),
                          (3, "s", "PropertiesChanged"), (7, "s", sender)], "sa{sv}as",
                   pad(status_dict(string(b"", "org.a11y.Status"), [("IsEnabled", True)]), 4)
                   + b"\0\0\0\0")


def owner_changed(sender, name, new_owner):
    return message(4, 8, BUS[:2] + [(3, "s", "NameOwnerChanged"), (7, "s", sender)], "sss",
                   string(string(string(b"", name), LAUNCHER), new_owner))


MISSING = message(3, 7, [(4, "s", "org.freedesktop.DBus.Error.ServiceUnknown"), (5, "u", 5)],
                  "s", string(b"", "The name org.a11y.Bus was not provided by any .service files"))
ADDRESS = reply(7, 6, "s", string(b"", "unix:abstract=a11y-bus,guid=0123"))

SEEDS = {
    "status": b"\x04" + GREETING + STATUS,
    "status-in-pieces": b"\x01" + GREETING + STATUS,
    "changed": b"\x03" + GREETING + STATUS + changed(LAUNCHER),
    # The same change from a client that is not the launcher, or after one that posed as the bus.
    "changed-by-another": b"\x03" + GREETING + STATUS + changed(":1.9"),
    "owner-posed": b"\x03" + GREETING + STATUS
    + owner_changed(":1.9", "org.a11y.Bus", ":1.9") + changed(":1.9"),
    "owner-changed": b"\x03" + GREETING + STATUS
    + owner_changed("org.freedesktop.DBus", "org.a11y.Bus", ":1.8") + changed(":1.8"),
    "missing": b"\x02" + GREETING + MISSING,
    "address": b"\x84" + GREETING + ADDRESS + STATUS,
}

folder = Path(sys.argv[1])
folder.mkdir(parents=True, exist_ok=True)
for name, seed in SEEDS.items():
    (folder / name).write_bytes(seed)
