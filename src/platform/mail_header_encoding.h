#pragma once
// Header values of an outgoing mail. Everything a user typed goes through
// here, so no value can start a header line of its own: CR, LF and the other
// control characters become blanks, and text that is not plain ASCII is sent
// as RFC 2047 encoded words (UTF-8, base64).
#include "platform/mail_message.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

namespace platform::mailheader {

// Control characters (CR and LF among them) replaced by blanks.
QString singleLine(QStringView text);

// Encoded words "=?UTF-8?B?...?=" of at most 75 characters, split between
// characters, joined by CRLF and a blank (a folded header line).
QByteArray encodedWords(QStringView text);

// An unstructured value such as the subject: printable ASCII as it stands,
// anything else as encoded words.
QByteArray unstructured(QStringView text);

// The address as the envelope and the headers use it, or empty when it
// cannot be one: blanks, control characters, angle brackets, commas or a
// non-ASCII local part. A non-ASCII domain is converted to its ASCII form.
QByteArray checkedAddress(QStringView address);

// "Name <a@b>" with the name quoted or encoded as needed; the address must
// have passed checkedAddress.
QByteArray mailbox(const QString& name, const QByteArray& address);

// A MIME parameter: name="value" for printable ASCII, otherwise RFC 2231
// name*=UTF-8''percent-encoded.
QByteArray parameter(const char* name, QStringView value);

// A file name parameter for mail programs that read no RFC 2231:
// name="value" for printable ASCII, otherwise name="=?UTF-8?B?...?= ..."
// (RFC 2047 encoded words on one line), as mainstream mail programs write it
// beside the RFC 2231 form.
QByteArray encodedWordParameter(const char* name, QStringView value);

// "Wed, 16 Dec 2026 11:23:54 +0100", English names whatever the locale.
QByteArray dateValue(const QDateTime& moment);

// "<32 random hex digits@domain>"; domain falls back to "localhost" when it
// is not a plain host name.
QByteArray messageId(const QByteArray& domain);

} // namespace platform::mailheader
