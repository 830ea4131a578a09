#pragma once
// Every text of the mail window in one language: labels, hints and the
// message texts of its own commands (test mail, connection check, schedule,
// message-text handling). The texts it shares with a mailing run are the
// dispatcher's (mail_texts.h).
#include <QString>

namespace mailing {

struct NewMailTexts {
    // Labels and the schedule check box.
    QString labelUser, labelPassword, labelMail, labelSubject, labelMessage, labelMailNr,
        labelPatch, labelDate, labelTime, checkBox1;

    // Toolbar hints, left to right.
    QString hintToolButton1, hintToolButton2, hintToolButton3, hintToolButton4,
        hintToolButtonCheck, hintToolButton8, hintToolButton14, hintToolButton6,
        hintToolButton19, hintToolButton11, hintToolButton12, hintToolButton7,
        hintToolButton15, hintToolButton16, hintToolButton13, hintToolButton18;

    // Message texts.
    QString noRecipient;       // test mail without an address
    QString attachQuestion;    // test mail
    QString connected;         // status word of the online indicator
    QString settingsSaved;
    QString runActiveNote;     // while a run is active: what is locked
    QString folderDropped;     // a folder dropped instead of a file
    QString scheduleNotStarted; // the cleared schedule could not be stored
    QString scheduleWaitingOffline; // due, but %1 (the mail server) answers not: %2 why
    QString scheduleWaitingBusy;    // due, but a test mail is under way
    QString noMailServer;           // why: no host or no port number in the account
};

// 0 German; any other value English.
NewMailTexts newMailTexts(int language);

// Texts that are the same in both languages.
inline constexpr char16_t kNewMailCaption[] = u"ZodIzuz Pro";
inline constexpr char16_t kOffline[] = u"Offline";
inline constexpr char16_t kLabelHost[] = u"SMTP Host";
inline constexpr char16_t kLabelPort[] = u"Port";
inline constexpr char16_t kLabelOnline[] = u"Online:";
inline constexpr char16_t kLabelInfo[] = u"Info";
inline constexpr char16_t kMessageFormat[] = u"Message Format";
inline constexpr char16_t kFormatText[] = u"Text";
inline constexpr char16_t kFormatHtml[] = u"Html";
inline constexpr char16_t kMenuGerman[] = u"German";
inline constexpr char16_t kMenuEnglish[] = u"English";
inline constexpr char16_t kAllFilesFilter[] = u"Alle|*.*";

} // namespace mailing
