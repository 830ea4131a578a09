#pragma once
// Small shell scripts standing in for outside programs (the installer,
// pkexec) in tests.
#include <QByteArray>
#include <QString>

namespace testing {

// Keeps PATH away from the test program while it lives, so that nothing the
// code under test starts can reach a real program such as pkexec.
class HiddenPath {
public:
    HiddenPath();
    ~HiddenPath();
    HiddenPath(const HiddenPath&) = delete;
    HiddenPath& operator=(const HiddenPath&) = delete;

private:
    QByteArray m_saved;
};

// Writes "#!/bin/sh", a PATH of its own and `body`; executable unless told.
void writeShellScript(const QString& path, const QByteArray& body, bool executable = true);

} // namespace testing
