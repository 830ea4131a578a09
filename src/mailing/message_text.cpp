#include "mailing/message_text.h"

#include "app/trimmed.h"
#include "mailing/settings_file.h"
#include "platform/atomic_file.h"
#include "platform/text_file.h"

#include <QFileInfo>

namespace mailing {

QString DefaultMessageFilePath(int language)
{
    return MailDataFolder()
        + (language == 0 ? QStringLiteral("defaultmail.txt") : QStringLiteral("defaultmaile.txt"));
}

QString ChooseMessageFile(const QString& textFileColumn, const QString& defaultFile)
{
    const QString path = app::Trimmed(textFileColumn);
    if (textFileColumn == QLatin1String("default") || path.isEmpty() || !platform::fileExists(path))
        return defaultFile;
    return path;
}

MessageFormat FormatForFile(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("htm") || suffix == QLatin1String("html") ? MessageFormat::Html
                                                                             : MessageFormat::Text;
}

QStringList ReadMessageText(const QString& path)
{
    return platform::readTextFile(path).lines;
}

QStringList ReplacePlaceholders(QStringList lines, const QString& firstName, const QString& name)
{
    for (QString& line : lines)
        line.replace(QLatin1String("$Prename"), firstName, Qt::CaseInsensitive);
    for (QString& line : lines)
        line.replace(QLatin1String("$Name"), name, Qt::CaseInsensitive);
    return lines;
}

} // namespace mailing
