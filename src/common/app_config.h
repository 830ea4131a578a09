#pragma once
// Program settings: values an administrator may change but the operator
// never sees in a window. They live in a small INI file, read on each access
// and never written by the program:
//
//   $KTXCLIENT_CONFIG when set, else
//   $XDG_CONFIG_HOME/ktxclient/ktxclient.conf (normally ~/.config/ktxclient/)
//
// A missing file or key means the default. Keys ("Group/Name") and defaults:
//
//   Settings/CipherKey   ruqo   key of the settings-file cipher; every
//                               program sharing the mail settings file must
//                               use the same key. A blank value counts as
//                               missing, since an empty key would leave the
//                               file unenciphered.
//   Mail/CaFile          (none) a PEM file of certificates the mail
//                               connection trusts besides the system's
//                               store (a company's own certificate
//                               authority, say).
//   Mail/MaxPerMinute    0      at most this many mails per minute in a
//                               mailing run, spaced evenly; 0 (or anything
//                               that is not a positive whole number): no limit
//   Mail/RetryLimit      3      how often a mail is tried again after a
//                               temporary failure (a 4xx answer of the
//                               server, a dropped connection); 0: never
//   Mail/RetryPauses     "30,120,300"  seconds to wait before each retry
//                               (decimals allowed); the last one repeats when
//                               the limit is higher. A value that holds an
//                               entry that is not a number from 0 to 3600
//                               counts as missing.
//   Mail/ListUnsubscribe (mailto: of the sender, subject "unsubscribe")
//                               where a recipient unsubscribes, sent in each
//                               mail's List-Unsubscribe header: a mailto:
//                               address, an https: URL, or both (separated
//                               by a comma or a blank); "$Email" in them
//                               stands for the recipient's address. "off"
//                               sends no such header (mailing/list_unsubscribe.h)
//   Print/OffsetX        0      label calibration in millimetres: moves every
//   Print/OffsetY        0      address block right (X) and down (Y); negative
//                               values move left and up, decimals are allowed
//                               ("1.5" or "1,5"); a value that is not a number
//                               between -100 and 100 counts as missing
//
// Example:
//   [Settings]
//   CipherKey=ruqo
//   [Mail]
//   CaFile=/etc/ssl/company-ca.pem
//
// Values are read with QSettings' INI format: a value holding ',' or ';'
// must be written in double quotes.
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>

namespace common::config {

QString configFilePath();

// The value stored under `key`, or `defaultValue` when there is none.
QVariant value(const QString& key, const QVariant& defaultValue = {});
// The value as text; `defaultValue` also when the stored text is blank.
QString text(const QString& key, const QString& defaultValue);

QString cipherKey();
QString mailCaFile(); // "" when none is set
QPointF printOffsetMm(); // (Print/OffsetX, Print/OffsetY)
int mailMaxPerMinute(); // 0: no limit
int mailRetryLimit();
QList<double> mailRetryPauses(); // seconds, at least one entry
QString mailListUnsubscribe(); // as written (a list joined by ','); "" when not set

} // namespace common::config
