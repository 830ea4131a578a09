"""Parses a stored message with Python's email package and prints JSON.

Run with /usr/bin/python3:  mime_check.py FILE.eml
Output:
  headers      [[name, decoded value], ...] in message order
  tree         {content_type, charset, transfer_encoding, disposition,
                filename, name (the type's name parameter, decoded), raw_headers
                ([[name, value as written], ...]), defects (parser complaints),
                text (text parts, line ends as \\n), sha256 and size
                (non-multipart parts), parts (children)}
"""
import email
import email.policy
import hashlib
import json
import sys


def describe(part):
    node = {
        "content_type": part.get_content_type(),
        "charset": part.get_content_charset(),
        "transfer_encoding": part.get("Content-Transfer-Encoding"),
        "disposition": part.get_content_disposition(),
        "filename": part.get_filename(),
        "name": part.get_param("name"),
        "raw_headers": [[k, v] for k, v in part.raw_items()],
        "defects": [type(d).__name__ for d in part.defects],
    }
    if part.is_multipart():
        node["parts"] = [describe(p) for p in part.iter_parts()]
        return node
    payload = part.get_payload(decode=True) or b""
    node["sha256"] = hashlib.sha256(payload).hexdigest()
    node["size"] = len(payload)
    # Attachments are compared by their bytes; a text attachment need not be
    # in the charset its part declares (or declare one at all).
    if part.get_content_maintype() == "text" and part.get_content_disposition() != "attachment":
        node["text"] = payload.decode(part.get_content_charset() or "ascii", errors="replace") \
            .replace("\r\n", "\n")
    return node


def main():
    with open(sys.argv[1], "rb") as f:
        msg = email.message_from_binary_file(f, policy=email.policy.default)
    out = {
        "headers": [[k, str(v)] for k, v in msg.items()],
        "tree": describe(msg),
    }
    json.dump(out, sys.stdout, ensure_ascii=False, indent=1)


if __name__ == "__main__":
    main()
