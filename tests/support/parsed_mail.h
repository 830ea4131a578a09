#pragma once
// A stored message as Python's email package reads it (mime_check.py under
// /usr/bin/python3), so tests check the structure with a real MIME parser
// rather than with string searches of our own output.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace testing {

class ParsedMail {
public:
    explicit ParsedMail(const QString& emlFile); // fails the test when parsing fails

    QStringList headerNames() const;
    QStringList headers(const QString& name) const; // decoded values, any case of name
    QString header(const QString& name) const;      // first decoded value or empty
    QStringList defects() const;                    // also those of every part

    // The top part: content_type, charset, transfer_encoding, disposition,
    // filename, text (text parts), sha256, size, parts (children).
    QJsonObject tree() const;
    QList<QJsonObject> leaves() const; // the non-multipart parts in order

private:
    QJsonObject m_json;
};

// A header of one part (tree() or leaves()) as written, folding removed;
// empty when the part has none.
QString rawPartHeader(const QJsonObject& part, const QString& name);

} // namespace testing
