/*
 * Reads administrator settings from an INI file found by configFilePath, opening a new QSettings
 * on every call so edits to the file take effect without a restart. value is the single read path.
 * text, rawText, wholeNumber and millimetres add blank handling, list rejoining and range checks
 * on top of it, and each public getter only picks a key and a fallback. Nothing here writes the
 * file or keeps state between calls.
 */
#include "common/app_config.h"

#include "common/trimmed.h"

#include <QSettings>

#include <cmath>
#include <QStandardPaths>

namespace common::config {

QString configFilePath()
{
    // An environment variable that is set but empty counts as unset, so the standard location is
    // used.
    const QString overridden = qEnvironmentVariable("KTXCLIENT_CONFIG");
    if (!overridden.isEmpty())
        return overridden;
    // The per-user generic configuration folder from QStandardPaths, plus the program's own
    // subfolder and file name.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/ktxclient/ktxclient.conf");
}

QVariant value(const QString& key, const QVariant& defaultValue)
{
    // A fresh QSettings per read means nothing is cached; a missing file or key yields
    // defaultValue.
    const QSettings settings(configFilePath(), QSettings::IniFormat);
    return settings.value(key, defaultValue);
}

QString text(const QString& key, const QString& defaultValue)
{
    const QString stored = value(key).toString();
    // isBlank decides, so a value of only whitespace also falls back to defaultValue; a non-blank
    // value is returned untrimmed.
    return isBlank(stored) ? defaultValue : stored;
}

QString cipherKey()
{
    return text(QStringLiteral("Settings/CipherKey"), QStringLiteral("ruqo"));
}

QString mailCaFile()
{
    return text(QStringLiteral("Mail/CaFile"), QString());
}

namespace {

// A value as an administrator writes it: an unquoted "1,5" or "30,120"
// comes back from the INI format as a list.
QString rawText(const QString& key)
{
    const QVariant stored = value(key);
    // Example: an unquoted RetryPauses=30,120 arrives as the list [30, 120] and is rejoined to
    // "30,120"; a plain string is only trimmed.
    return (stored.typeId() == QMetaType::QStringList ? stored.toStringList().join(QLatin1Char(','))
                                                       : stored.toString()).trimmed();
}

// A whole number from `minimum` up, or `fallback`.
int wholeNumber(const QString& key, int minimum, int fallback)
{
    bool ok = false;
    // toInt fails on decimals or extra text such as "2.5" or "5x", which give the fallback just
    // like a number below minimum.
    const int n = value(key).toString().trimmed().toInt(&ok);
    return ok && n >= minimum ? n : fallback;
}

// Millimetres as an administrator writes them; 0 when the text is none.
double millimetres(const QString& key)
{
    constexpr double kLimit = 100;
    QString text = rawText(key);
    // A decimal comma is accepted: "1,5" arrives as a list, rawText rejoins it to "1,5", and the
    // replace turns it into "1.5", read as 1.5.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double mm = text.toDouble(&ok);
    // Anything unreadable, infinite or beyond ±100 mm gives 0, which means no offset; for example
    // 150 gives 0 while -2.5 is kept.
    return ok && std::isfinite(mm) && std::abs(mm) <= kLimit ? mm : 0.0;
}

} // namespace

QPointF printOffsetMm()
{
    return QPointF(millimetres(QStringLiteral("Print/OffsetX")), millimetres(QStringLiteral("Print/OffsetY")));
}

int mailMaxPerMinute()
{
    // With minimum 1 and fallback 0, the values "0", negatives and non-numbers all end up as 0,
    // meaning no limit.
    return wholeNumber(QStringLiteral("Mail/MaxPerMinute"), 1, 0);
}

int mailRetryLimit()
{
    constexpr int kDefault = 3;
    // Minimum 0, so a written "0" is kept and turns retries off, while an unreadable value gives
    // 3.
    return wholeNumber(QStringLiteral("Mail/RetryLimit"), 0, kDefault);
}

QList<double> mailRetryPauses()
{
    const QList<double> defaults{30, 120, 300};
    constexpr double kLongest = 3600;
    const QString text = rawText(QStringLiteral("Mail/RetryPauses"));
    if (text.isEmpty())
        return defaults;
    QList<double> pauses;
    for (const QString& entry : text.split(QLatin1Char(','))) {
        bool ok = false;
        const double seconds = entry.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > kLongest)
            return defaults;
        pauses.append(seconds);
    }
    // Never empty: an empty text returned the defaults above, and splitting a non-empty text
    // yields at least one entry.
    return pauses;
}

QString mailListUnsubscribe()
{
    // Returned as written with no check, so "off" or a malformed address reaches the caller
    // unchanged.
    return rawText(QStringLiteral("Mail/ListUnsubscribe"));
}

} // namespace common::config
