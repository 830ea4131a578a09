/*
 * Turns a failed send into the text stored in a row's sent column, in the window's language.
 * cellText makes any text fit one cell of a recipient list. failureMarker picks one of four
 * messages from the SMTP error, checked in a fixed order.
 */
#include "mailing/row_markers.h"

#include "mailing/mail_texts.h"
#include "platform/date_format.h"

namespace mailing {

namespace {

constexpr qsizetype kMostCellText = 200;

} // namespace

QString cellText(const QString& text)
{
    QString cell;
    cell.reserve(std::min(text.size(), kMostCellText));
    for (const QChar c : text) {
        if (cell.size() >= kMostCellText)
            break;
        // Example: "a;b\nc" becomes "a,b c"; the loop above stops once 200 characters are kept.
        cell += c == QLatin1Char(';') ? QLatin1Char(',') : c.unicode() < 32 ? QLatin1Char(' ') : c;
    }
    return cell;
}

QString failureMarker(const platform::SmtpError& e, const QString& server, const QDateTime& when, int language)
{
    using platform::SmtpFailure;
    const MailTexts& t = mailTexts(language);
    // An uncertain delivery is checked first, before any reply code is looked at.
    if (e.failure() == SmtpFailure::Uncertain)
        return cellText(t.deliveryUncertain.arg(
            server, platform::datefmt::formatDateTime(when, platform::datefmt::localeForLanguage(language))));
    // The address itself: unusable, or refused for good (not a connection
    // lost while it was given, nor a refusal for the time being).
    const bool refusedForGood = e.reply().startsWith(QLatin1Char('5'))
        || (e.reply().isEmpty() && e.failure() == SmtpFailure::Permanent);
    if (e.stage() == platform::SmtpStage::Recipient && refusedForGood)
        return t.invalidAddress;
    if (!e.reply().isEmpty())
        return cellText(t.serverRefused.arg(e.reply()));
    return cellText(t.sendFailed.arg(e.cause()));
}

} // namespace mailing
