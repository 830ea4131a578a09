"""The reference for bench_mailing: sends the same personalised mails with
Python's email package and smtplib over one connection.

Run with /usr/bin/python3:  smtplib_send.py LIST HOST PORT SENDER
Reads the recipient list (Windows-1252 or UTF-8 with a mark, ';' fields: name, first name,
address, subject, message file, marker, attachment), replaces $Prename and
$Name ignoring case, attaches the attachment when the file exists, and
prints "<mails> <seconds>" for the sending loop.
"""
import mimetypes
import os
import re
import smtplib
import sys
import time
from email.message import EmailMessage
from email.utils import formatdate, make_msgid


def read_text(path):
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"\xef\xbb\xbf"):
        return data[3:].decode("utf-8")
    return data.decode("cp1252", errors="replace")


def main():
    list_file, host, port, sender = sys.argv[1:5]
    lines = read_text(list_file).split("\r\n")
    start = time.perf_counter()
    sent = 0
    texts = {}
    with smtplib.SMTP(host, int(port)) as smtp:
        for line in lines:
            if not line.strip():
                continue
            cols = (line.split(";") + [""] * 7)[:7]
            name, first, to, subject, text_file, _, attachment = cols
            if text_file not in texts:
                texts[text_file] = read_text(text_file.strip())
            body = re.sub(r"\$prename", lambda m: first, texts[text_file], flags=re.I)
            body = re.sub(r"\$name", lambda m: name, body, flags=re.I)
            msg = EmailMessage()
            msg["Date"] = formatdate(localtime=True)
            msg["From"] = sender
            msg["To"] = to.strip()
            msg["Subject"] = subject.strip()
            msg["Message-ID"] = make_msgid()
            msg.set_content(body, charset="utf-8")
            path = attachment.strip()
            if path and os.path.isfile(path):
                ctype = mimetypes.guess_type(path)[0] or "application/octet-stream"
                maintype, subtype = ctype.split("/", 1)
                with open(path, "rb") as f:
                    msg.add_attachment(f.read(), maintype=maintype, subtype=subtype,
                                       filename=os.path.basename(path))
            smtp.send_message(msg)
            sent += 1
    print(sent, time.perf_counter() - start)


if __name__ == "__main__":
    main()
