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
//
// Example:
//   [Settings]
//   CipherKey=ruqo
//   [Mail]
//   CaFile=/etc/ssl/company-ca.pem
//
// Values are read with QSettings' INI format: a value holding ',' or ';'
// must be written in double quotes.
#include <QString>
#include <QVariant>

namespace app::config {

QString configFilePath();

// The value stored under `key`, or `defaultValue` when there is none.
QVariant value(const QString& key, const QVariant& defaultValue = {});
// The value as text; `defaultValue` also when the stored text is blank.
QString text(const QString& key, const QString& defaultValue);

QString cipherKey();
QString mailCaFile(); // "" when none is set

} // namespace app::config
