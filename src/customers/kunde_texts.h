#pragma once
// Every text of the customer window in one language: captions, labels, hints,
// menu captions and the message texts its commands show.
#include <QString>
#include <QStringList>

namespace customers {

struct KundeTexts {
    QString helpFileName; // in the application folder
    QString caption;

    // Labels of the field area.
    QString label3, label10, label13, label4, label5, label16, label11, label6, label12, label9,
        label7, label8, label14, label17, label15, label2, label1;
    QStringList titles; // items of the title box; the first is its default text

    // Hints.
    QString hintButton1, hintButton2, hintButton3, hintButton4, hintButton5, hintButton6,
        hintButton7, hintButton8, hintButton9, hintButton10, hintButton11, hintButton12,
        hintBitBtn1, hintBtnTel;
    QString nameButtonFree; // the padlock has no hint, only a name for screen readers

    // Menu captions.
    QString menuSprache, menuEnglisch, menuDeutsch, menuDrucken, menuAdressen, menuListe,
        menuUpdates, menuHilfe, menuAbout, menuBeenden;

    // Message texts.
    // tapiMissing: no program for tel: URLs; tapiFunctionMissing: the desktop
    // did not take the call.
    QString tapiFunctionMissing, tapiMissing, dialQuestion, dialCaption, noPhoneNumber;
    QString savePrompt, savePromptCaption, closePrompt;
    QString deleteQuestion, deleteCaption; // %1 the customer's number, %2 the name
    QString numberTaken; // %1 the number, %2 the customer who has it; caption label3
    QString statusTop, statusRecord, statusNewRecord, statusEnd, statusSaved, statusSearchHit;
    QString countPrefix; // status panel 1, followed by the record count
    QString searchCaption, searchPrompt;
    QString emailCaption, emailWarning;
    QString mailProgramFailed; // the desktop did not take the new message
    QString fileSizeLimit;
    QString listCreated, mailingCaption, noDataFound, invalidSelection, selectionCaption;
    QString lockHolder, lockTime, lockNotice, lockReleased;
    QString releaseCaption, releaseQuestion, releaseFailed;
    QString readOnlyCaption, readOnlyNotice; // a save refused while another copy holds the lock
    QString fileUnreadable;       // the customer file cannot be read; %1 the system's reason
    QString fileUnreadableNotice; // a save refused because of that
};

// 0 German; any other value English.
KundeTexts kundeTexts(int language);

// A title of the title box in a language's words: one of either language's
// titles becomes its counterpart ("Frau" <-> "Mrs."); any other text stays.
QString titleInLanguage(const QString& title, int language);

// Texts that are the same in both languages.
inline constexpr char16_t kNotFound[] = u"Not found!";
inline constexpr char16_t kLockWarningCaption[] = u"Data";

} // namespace customers
