/*
 * Runs mime_check.py on a stored message and keeps the JSON it prints, then answers questions
 * about headers and parts from that object. Headers come as [name, value] pairs in message order.
 * The tree nests parts under "parts", and each part may carry "defects". Every accessor reads the
 * stored JSON afresh, so after a failed parse all of them return empty results.
 */
#include "parsed_mail.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QtTest>

namespace testing {

ParsedMail::ParsedMail(const QString& emlFile)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(KTX_TEST_SOURCE_DIR "/support/mime_check.py"), emlFile});
    // The script gets thirty seconds at most. A timeout or a non-zero exit fails the test with the
    // script's error output and leaves m_json empty.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        QTest::qFail(qPrintable(QStringLiteral("mime_check.py failed: ")
                                + QString::fromUtf8(p.readAllStandardError())),
                     __FILE__, __LINE__);
        return;
    }
    m_json = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

QStringList ParsedMail::headerNames() const
{
    QStringList names;
    // Order and repeats are kept, so a header that appears twice is listed twice.
    for (const QJsonValue& h : m_json.value(QStringLiteral("headers")).toArray())
        names.append(h.toArray().at(0).toString());
    return names;
}

QStringList ParsedMail::headers(const QString& name) const
{
    QStringList values;
    for (const QJsonValue& h : m_json.value(QStringLiteral("headers")).toArray())
        if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            values.append(h.toArray().at(1).toString());
    return values;
}

QString ParsedMail::header(const QString& name) const
{
    return headers(name).value(0);
}

QJsonObject ParsedMail::tree() const
{
    return m_json.value(QStringLiteral("tree")).toObject();
}

static void collect(const QJsonObject& part, QList<QJsonObject>& leaves, QStringList& defects)
{
    for (const QJsonValue& d : part.value(QStringLiteral("defects")).toArray())
        defects.append(d.toString());
    // A part without a parts key counts as a leaf. Defects are gathered before recursing, so a
    // multipart's own defects come before its children's.
    if (!part.contains(QStringLiteral("parts"))) {
        leaves.append(part);
        return;
    }
    for (const QJsonValue& child : part.value(QStringLiteral("parts")).toArray())
        collect(child.toObject(), leaves, defects);
}

QList<QJsonObject> ParsedMail::leaves() const
{
    QList<QJsonObject> leaves;
    QStringList defects;
    collect(tree(), leaves, defects);
    return leaves;
}

QStringList ParsedMail::defects() const
{
    QList<QJsonObject> leaves;
    QStringList defects;
    collect(tree(), leaves, defects);
    return defects;
}

QString rawPartHeader(const QJsonObject& part, const QString& name)
{
    for (const QJsonValue& h : part.value(QStringLiteral("raw_headers")).toArray())
        if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return h.toArray().at(1).toString().remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return {};
}

} // namespace testing
