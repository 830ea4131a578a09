"""Compares stored messages pairwise with Python's email package.

Run with /usr/bin/python3:  mail_compare.py < PAIRS
PAIRS: one "A.eml<TAB>B.eml" per line. For each pair that differs, prints
"A<TAB>B<TAB>what differs"; prints nothing when every pair matches.

Compared: every header in order, by name and decoded value, but the values
of Date and Message-ID (they differ by nature) and the top-level
Content-Type (it names the boundary); then every part in order: content
type, charset, transfer encoding, disposition, file name, decoded payload;
then the parser's complaints. Last, the raw bytes with the Date, Message-ID
and boundary taken out.
"""
import email
import email.policy
import re
import sys

VARYING = {"date", "message-id"}


def parse(path):
    with open(path, "rb") as f:
        raw = f.read()
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    headers = []
    for k, v in msg.items():
        name = k.lower()
        value = "" if name in VARYING or name == "content-type" else str(v)
        headers.append((name, value))
    parts = []
    defects = []
    for part in msg.walk():
        defects += [type(d).__name__ for d in part.defects]
        payload = None if part.is_multipart() else part.get_payload(decode=True)
        parts.append((part.get_content_type(), part.get_content_charset(),
                      part.get("Content-Transfer-Encoding"), part.get_content_disposition(),
                      part.get_filename(), payload))
    boundary = msg.get_boundary() or ""
    plain = raw.replace(boundary.encode(), b"BOUNDARY") if boundary else raw
    plain = re.sub(rb"(?mi)^(Date|Message-ID):[^\r\n]*\r?\n", b"", plain)
    return headers, parts, defects, plain


def difference(a, b):
    ha, pa, da, ra = parse(a)
    hb, pb, db, rb = parse(b)
    if ha != hb:
        return "headers %r / %r" % (ha, hb)
    if len(pa) != len(pb):
        return "%d parts / %d parts" % (len(pa), len(pb))
    for i, (x, y) in enumerate(zip(pa, pb)):
        if x != y:
            return "part %d: %r / %r" % (i, x[:5], y[:5])
    if da or db:
        return "defects %r / %r" % (da, db)
    if ra != rb:
        return "raw bytes differ"
    return None


def main():
    for line in sys.stdin:
        line = line.rstrip("\n")
        if not line:
            continue
        a, b = line.split("\t")
        why = difference(a, b)
        if why:
            print("%s\t%s\t%s" % (a, b, why))


if __name__ == "__main__":
    main()
