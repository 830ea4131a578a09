#!/usr/bin/python3
"""Another program's side of vCard files, for the interchange tests: Debian's
python3-vobject reads and writes the cards, and a contact server takes them.

  vcard_peer.py parse FILE          every card as JSON, one per line
  vcard_peer.py write VERSION FILE  writes two cards (3.0 or 4.0) with vobject
  vcard_peer.py upload FILE FOLDER  starts Debian's radicale on 127.0.0.1 with
                                    its storage in FOLDER, makes an address
                                    book, PUTs each card into it, and prints
                                    how many cards the server then lists
"""
import base64
import http.client
import json
import socket
import subprocess
import sys
import time

import vobject


def values(card, name):
    return card.contents.get(name, [])


def parse(path):
    with open(path, encoding="utf-8", newline="") as f:
        text = f.read()
    for card in vobject.readComponents(text, validate=True):
        n = card.n.value
        adr = [{"street": a.value.street, "city": a.value.city, "code": a.value.code,
                "country": a.value.country, "types": a.params.get("TYPE", [])} for a in values(card, "adr")]
        out = {
            "version": card.version.value,
            "uid": [u.value for u in values(card, "uid")],
            "fn": card.fn.value,
            "n": [n.family, n.given, n.additional, n.prefix, n.suffix],
            "org": [o.value for o in values(card, "org")],
            "email": [e.value for e in values(card, "email")],
            "adr": adr,
            "tel": [[t.value, t.params.get("TYPE", [])] for t in values(card, "tel")],
            "categories": [c.value for c in values(card, "categories")],
        }
        for x in ("x-ktx-number", "x-ktx-date", "x-ktx-house-number"):
            out[x] = [p.value for p in values(card, x)]
        print(json.dumps(out, ensure_ascii=False))


def write(version, path):
    cards = []
    for i, (family, given, org, email, street, city, code, country, work, cell, cats) in enumerate([
            ("Wiśniewska", "Zofia", "Młyn, Piekarnia; S.A.", "zofia@example.pl", "ul. Długa 5", "Gdańsk",
             "80-831", "PL", "+48 58 123", "+48 601 234", ["Mąka 50kg", "Drożdże, świeże"]),
            ("Çelik", "Ayşe", "", "AYSE@EXAMPLE.COM", "Bağdat Caddesi 12", "İstanbul", "34000", "TR",
             "", "+90 532 1", []),
    ]):
        c = vobject.vCard()
        c.add("uid").value = "peer-%d" % i
        c.add("n").value = vobject.vcard.Name(family=family, given=given, prefix="Dr." if i == 0 else "")
        c.add("fn").value = given + " " + family
        if org:
            c.add("org").value = [org]
        e = c.add("email")
        e.value = email
        e.type_param = "INTERNET"
        a = c.add("adr")
        a.value = vobject.vcard.Address(street=street, city=city, code=code, country=country)
        a.type_param = "WORK"
        if work:
            t = c.add("tel")
            t.value = work
            t.type_param = "WORK"
        t = c.add("tel")
        t.value = cell
        t.type_param = "CELL"
        if cats:
            c.add("categories").value = cats
        c.add("note").value = "Zeile eins\nZeile zwei; mit Semikolon"
        if version == "4.0":
            c.add("version").value = "4.0"
        cards.append(c.serialize())
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("".join(cards))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def upload(path, folder):
    port = free_port()
    server = subprocess.Popen([sys.executable, "-m", "radicale", "--config", "", "--server-hosts",
                               "127.0.0.1:%d" % port, "--storage-filesystem-folder", folder, "--auth-type",
                               "none", "--rights-type", "authenticated", "--logging-level", "warning"])
    try:
        for _ in range(300):
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                break
            except OSError:
                if server.poll() is not None:
                    sys.exit("the contact server did not start")
                time.sleep(0.1)
        put_cards(path, port)
    finally:
        server.terminate()
        server.wait(30)


def put_cards(path, port):
    with open(path, "rb") as f:
        data = f.read()
    cards = [b"BEGIN:VCARD" + part for part in data.split(b"BEGIN:VCARD")[1:]]
    auth = {"Authorization": "Basic " + base64.b64encode(b"ktx:ktx").decode()}
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=30)
    mkcol = (b'<?xml version="1.0" encoding="UTF-8"?><mkcol xmlns="DAV:" '
             b'xmlns:CR="urn:ietf:params:xml:ns:carddav"><set><prop><resourcetype><collection/>'
             b'<CR:addressbook/></resourcetype></prop></set></mkcol>')
    conn.request("MKCOL", "/ktx/customers/", mkcol, dict(auth, **{"Content-Type": "application/xml"}))
    r = conn.getresponse()
    r.read()
    if r.status != 201:
        sys.exit("MKCOL: %d" % r.status)
    for i, card in enumerate(cards):
        conn.request("PUT", "/ktx/customers/%d.vcf" % i, card,
                     dict(auth, **{"Content-Type": "text/vcard; charset=utf-8"}))
        r = conn.getresponse()
        body = r.read()
        if r.status not in (200, 201, 204):
            sys.exit("PUT of card %d: %d %s" % (i + 1, r.status, body[:300]))
    conn.request("PROPFIND", "/ktx/customers/", None, dict(auth, Depth="1"))
    r = conn.getresponse()
    listing = r.read().decode("utf-8")
    print(listing.count(".vcf</"))


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "parse":
        parse(sys.argv[2])
    elif command == "write":
        write(sys.argv[2], sys.argv[3])
    elif command == "upload":
        upload(sys.argv[2], sys.argv[3])
    else:
        sys.exit("unknown command " + command)
