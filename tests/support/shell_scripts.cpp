/*
 * HiddenPath swaps PATH for a nonexistent folder and restores the saved value on destruction;
 * writeShellScript gives each script its own PATH line so its body still finds system tools.
 */
#include "shell_scripts.h"

#include "test_env.h"

#include <QFile>

namespace testing {

HiddenPath::HiddenPath()
    : m_saved(qgetenv("PATH"))
{
    qputenv("PATH", "/nonexistent");
}

HiddenPath::~HiddenPath()
{
    qputenv("PATH", m_saved);
}

void writeShellScript(const QString& path, const QByteArray& body, bool executable)
{
    writeBytes(path, "#!/bin/sh\nPATH=/usr/bin:/bin\n" + body);
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        mode |= QFile::ExeOwner;
    QFile::setPermissions(path, mode);
}

} // namespace testing
