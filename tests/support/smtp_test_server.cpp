/*
 * The Python SMTP server is started with command-line flags built from SmtpServerOptions, the
 * constructor waits for the port line the server prints, and stop() ends the server by closing its
 * input. The server writes logs into the temporary folder: connections, logins, final dots and one
 * JSON line per message. The query methods reread those files on every call, so their results
 * reflect the moment of the call. testCertificate makes one certificate per process with the
 * openssl command, and every TLS server shares it.
 */
#include "smtp_test_server.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace testing {

namespace {

// The interpreter is given by absolute path, so QProcess does not look it up in PATH.
const QString python = QStringLiteral("/usr/bin/python3");

QString supportScript(const char* name)
{
    return QStringLiteral(KTX_TEST_SOURCE_DIR "/support/") + QLatin1String(name);
}

// A missing or unreadable file gives an empty list, so counts are 0 before the server logs
// anything; empty lines are skipped, so a trailing newline adds no entry.
QStringList fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

const TestCertificate& testCertificate()
{
    // Function-local statics: the folder and files are made on the first call and kept until the
    // program ends; later calls return the same paths.
    static QTemporaryDir dir;
    static const TestCertificate cert = [] {
        TestCertificate c{dir.filePath(QStringLiteral("cert.pem")), dir.filePath(QStringLiteral("key.pem"))};
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
                       QStringLiteral("-keyout"), c.keyFile, QStringLiteral("-out"), c.certFile});
        // Failure only warns; the paths are returned even if the files were not made.
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            qWarning("openssl failed: %s", openssl.readAllStandardError().constData());
        return c;
    }();
    return cert;
}

SmtpTestServer::SmtpTestServer(const SmtpServerOptions& options)
{
    QStringList args{supportScript("smtp_server.py"), QStringLiteral("--dir"), m_dir.path()};
    // Password and mechanisms are passed only together with a user.
    if (!options.user.isEmpty())
        args << QStringLiteral("--user") << options.user << QStringLiteral("--password")
             << options.password << QStringLiteral("--mechanisms") << options.mechanisms;
    // Both TLS modes need the certificate; only implicit TLS adds its own flag below.
    if (options.starttls || options.implicitTls)
        args << QStringLiteral("--cert") << testCertificate().certFile << QStringLiteral("--key")
             << testCertificate().keyFile;
    if (options.implicitTls)
        args << QStringLiteral("--implicit-tls");
    if (options.port != 0)
        args << QStringLiteral("--port") << QString::number(options.port);
    for (const QString& r : options.reject)
        args << QStringLiteral("--reject") << r;
    // Each map entry becomes one flag in the form recipient=number; defer {"a@x": 2} gives --defer
    // a@x=2, and a delayDot value of 0.5 gives "0.5".
    for (auto it = options.defer.begin(); it != options.defer.end(); ++it)
        args << QStringLiteral("--defer") << it.key() + QLatin1Char('=') + QString::number(it.value());
    for (auto it = options.drop.begin(); it != options.drop.end(); ++it)
        args << QStringLiteral("--drop") << it.key() + QLatin1Char('=') + QString::number(it.value());
    for (auto it = options.dropAfterDot.begin(); it != options.dropAfterDot.end(); ++it)
        args << QStringLiteral("--drop-after-dot") << it.key() + QLatin1Char('=') + QString::number(it.value());
    for (auto it = options.delayDot.begin(); it != options.delayDot.end(); ++it)
        args << QStringLiteral("--delay-dot") << it.key() + QLatin1Char('=') + QString::number(it.value());
    // The default -1 omits the flag, leaving logins unlimited.
    if (options.loginsAccepted >= 0)
        args << QStringLiteral("--logins-accepted") << QString::number(options.loginsAccepted);

    // Keeping stderr apart leaves stdout for the port line and lets a failed start report stderr
    // as its error; each wait below lasts up to 15 seconds, and the loop ends when nothing arrives
    // in that time.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(python, args);
    // The server prints "PORT <n>" once it accepts connections.
    while (m_process.waitForReadyRead(15000)) {
        const QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("PORT ")) {
            // "PORT 40123" gives mid(5) = "40123", so m_port is 40123 and isReady() turns true.
            m_port = quint16(line.mid(5).toUInt());
            return;
        }
        // Once the process has exited and no full line is left, waiting longer cannot bring the
        // port line.
        if (!m_process.canReadLine() && m_process.state() != QProcess::Running)
            break;
    }
    // Reaching here means no port line came; m_port stays 0, so isReady() is false.
    m_error = QStringLiteral("SMTP test server did not start: ")
        + QString::fromUtf8(m_process.readAllStandardError());
    stop();
}

SmtpTestServer::~SmtpTestServer()
{
    stop();
}

void SmtpTestServer::stop()
{
    // This early return makes stop() harmless after an earlier stop or a failed start, as in the
    // destructor.
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel(); // the server ends when its input closes
    // The server gets 10 seconds to exit on its own; if it does not, it is killed and given 5
    // more.
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

int SmtpTestServer::connectionCount() const
{
    return int(fileLines(m_dir.filePath(QStringLiteral("connections.log"))).size());
}

int SmtpTestServer::loginAttempts() const
{
    return int(fileLines(m_dir.filePath(QStringLiteral("logins.log"))).size());
}

QList<StoredMail> SmtpTestServer::messages() const
{
    QList<StoredMail> out;
    for (const QString& line : fileLines(m_dir.filePath(QStringLiteral("messages.jsonl")))) {
        const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
        StoredMail m;
        // The log gives the message file relative to the server's folder; it is turned into a full
        // path here.
        m.file = m_dir.filePath(o.value(QStringLiteral("file")).toString());
        m.mailFrom = o.value(QStringLiteral("mail_from")).toString();
        for (const QJsonValue& r : o.value(QStringLiteral("rcpt_tos")).toArray())
            m.rcptTos.append(r.toString());
        m.connection = o.value(QStringLiteral("connection")).toInt();
        m.tls = o.value(QStringLiteral("tls")).toBool();
        m.authUser = o.value(QStringLiteral("auth_user")).toString();
        m.dropped = o.value(QStringLiteral("dropped")).toBool();
        out.append(m);
    }
    return out;
}

int SmtpTestServer::messageCount() const
{
    QFile f(m_dir.filePath(QStringLiteral("messages.jsonl")));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Counts newlines without parsing JSON, so a line still being written without its newline is
    // not counted yet.
    return int(f.readAll().count('\n'));
}

int SmtpTestServer::dotCount() const
{
    return int(fileLines(m_dir.filePath(QStringLiteral("dots.log"))).size());
}

QHash<QString, int> SmtpTestServer::mailsPerRecipient() const
{
    QHash<QString, int> counts;
    // A mail with two recipients counts once for each, keyed by the exact envelope string.
    for (const StoredMail& m : messages())
        for (const QString& to : m.rcptTos)
            ++counts[to];
    return counts;
}

} // namespace testing
