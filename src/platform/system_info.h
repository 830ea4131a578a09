#pragma once
// Facts about the system the program runs on.
#include <QString>

namespace platform::sysinfo {

// The display name of the system's language in its own words, e.g.
// "Deutsch (Deutschland)" under LANG=de_DE.UTF-8. Taken from LC_ALL,
// LC_MESSAGES or LANG, in that order.
QString systemLanguageName();

// The login name of the user running the program.
QString loginName();

// The version built into a program file as four numbers "a.b.c.d", or
// "Not available" when the file carries none (or cannot be read).
QString fileVersionString(const QString& path);

} // namespace platform::sysinfo
