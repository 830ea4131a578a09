/*
 * Starts a CUPS scheduler of its own, running as root from a temporary folder, with a PDF printer
 * whose output the test collects. The constructor writes the scheduler's configuration, a backend
 * wrapper that logs each job's options before handing the job to cups-pdf, and an instance file
 * under /etc/cups named by this process's id. Any problem is stored in m_failure and the
 * constructor returns early. CUPS_SERVER points this process's CUPS clients at the private socket.
 * Tests add printers, print, and collect the PDFs with takeOutput; the destructor stops the
 * scheduler and removes the instance file.
 */
#include "print_service.h"

#include "shell_scripts.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <signal.h>
#include <unistd.h>

namespace testing {

namespace {

const char kCupsd[] = "/usr/sbin/cupsd";
const char kServerBin[] = "/usr/lib/cups";
const char kPdfBackend[] = "/usr/lib/cups/backend/cups-pdf";
const char kPdfPpd[] = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

// Instance files of services whose test is no longer running.
void removeStaleInstances()
{
    const QDir etc(QStringLiteral("/etc/cups"));
    for (const QString& name : etc.entryList({QStringLiteral("cups-pdf-ktxtest*.conf")}, QDir::Files)) {
        // The pid sits between the 16-character prefix and ".conf": cups-pdf-ktxtest4242.conf
        // gives 4242.
        const qint64 pid = name.mid(16).chopped(5).toLongLong();
        // kill with signal 0 only tests whether the process exists. A non-zero result marks the
        // file as left behind by an ended test.
        if (pid > 0 && ::kill(pid_t(pid), 0) != 0)
            QFile::remove(etc.filePath(name));
    }
}

} // namespace

PrivatePrintService::PrivatePrintService()
    : m_dir(QStringLiteral("/tmp/ktx-cups-XXXXXX"))
{
    // Each early return leaves m_failure set and no scheduler started, so the destructor finds
    // nothing to stop.
    if (::geteuid() != 0) {
        m_failure = QStringLiteral("the PDF printer's backend (cups-pdf) runs only for a print service started as "
                                   "root, and this test does not run as root");
        return;
    }
    for (const char* needed : {kCupsd, kPdfBackend, kPdfPpd})
        if (!QFileInfo::exists(QLatin1String(needed))) {
            m_failure = QStringLiteral("%1 is missing: scripts/install-deps.sh installs it").arg(needed);
            return;
        }
    removeStaleInstances();
    const QString d = m_dir.path();
    // The print service's own user reads the jobs and runs the filters here.
    QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                 | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char* sub : {"spool", "cache", "state", "log", "out", "pdfspool", "serverbin/backend"})
        QDir().mkpath(d + '/' + sub);
    // The system's filter and helper folders are linked into the private server folder where they
    // exist. backend is a real folder so that the wrapper below can live in it.
    for (const char* sub : {"filter", "daemon", "cgi-bin", "notifier", "monitor", "driver"})
        if (QFileInfo::exists(QStringLiteral("%1/%2").arg(kServerBin, sub)))
            QFile::link(QStringLiteral("%1/%2").arg(kServerBin, sub), QStringLiteral("%1/serverbin/%2").arg(d, sub));
    // The backend notes each job's options, then hands the job to cups-pdf.
    // Owned by root and readable by root alone, so the service runs it as root.
    const QString backend = d + "/serverbin/backend/cups-pdf";
    // The fifth argument a CUPS backend receives is the job's option string. It goes as one line
    // into options.log, which jobOptions reads.
    writeShellScript(backend, "[ $# -ge 5 ] && printf '%s\\n' \"$5\" >> '" + d.toUtf8() + "/options.log'\n"
                              "exec " + QByteArray(kPdfBackend) + " \"$@\"\n");
    QFile::setPermissions(backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The pid makes the instance name unique per test process, and removeStaleInstances reads it
    // back.
    m_instance = QStringLiteral("ktxtest%1").arg(QCoreApplication::applicationPid());
    // cups-pdf reads the file named after the device URI's instance, cups-pdf:/ktxtest<pid>, which
    // addPrinter sets.
    m_instanceConf = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(m_instance);
    // Out and AnonDirName both point at out, so every job's PDF lands there whichever user sent
    // it.
    writeBytes(m_instanceConf, "Out " + d.toUtf8() + "/out\nAnonDirName " + d.toUtf8() + "/out\nSpool "
                                   + d.toUtf8() + "/pdfspool\nLog " + d.toUtf8() + "/log\nUserUMask 0022\n");
    // The scheduler listens only on a socket inside the folder, with no network port, and its
    // location and policy admit every request.
    writeBytes(d + "/cupsd.conf", "Listen " + d.toUtf8() + "/cups.sock\n"
                                  "LogLevel info\nBrowsing Off\nWebInterface No\nDefaultAuthType None\n"
                                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
    // Every folder the scheduler writes to lies inside the temporary folder; only the data folder
    // is the system's.
    writeBytes(d + "/cups-files.conf",
               "ServerRoot " + d.toUtf8() + "\nRequestRoot " + d.toUtf8() + "/spool\nCacheDir " + d.toUtf8()
                   + "/cache\nStateDir " + d.toUtf8() + "/state\nTempDir " + d.toUtf8() + "/spool\nServerBin "
                   + d.toUtf8() + "/serverbin\nDataDir /usr/share/cups\nAccessLog " + d.toUtf8()
                   + "/log/access_log\nErrorLog " + d.toUtf8() + "/log/error_log\nPageLog " + d.toUtf8()
                   + "/log/page_log\nUser lp\nGroup lp\nSystemGroup root\n");

    // This is set before cupsd starts, so lpstat and lpadmin started later talk to this scheduler.
    qputenv("CUPS_SERVER", socket().toUtf8());
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground as a child of this process, so QProcess can stop it and
    // read its merged output.
    m_cupsd.start(QLatin1String(kCupsd), {"-f", "-c", d + "/cupsd.conf", "-s", d + "/cups-files.conf"});
    if (!m_cupsd.waitForStarted(30000)) {
        m_failure = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return;
    }
    // Polls lpstat -r every 100 ms for up to a minute and stops early if cupsd has exited. In both
    // cases the failure text carries cupsd's output.
    const QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        QProcess status;
        status.start(QStringLiteral("lpstat"), {"-r"});
        status.waitForFinished(10000);
        if (status.readAllStandardOutput().contains("scheduler is running"))
            return;
        if (m_cupsd.state() == QProcess::NotRunning)
            break;
        QThread::msleep(100);
    }
    m_failure = QStringLiteral("cupsd does not answer on %1: %2").arg(socket(), QString::fromLocal8Bit(m_cupsd.readAll()));
}

PrivatePrintService::~PrivatePrintService()
{
    // Sends terminate first and kills cupsd only when it has not ended after 30 seconds.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(30000))
            m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
    // This is empty when the constructor returned before naming the instance file.
    if (!m_instanceConf.isEmpty())
        QFile::remove(m_instanceConf);
}

QString PrivatePrintService::socket() const
{
    return m_dir.path() + QStringLiteral("/cups.sock");
}

bool PrivatePrintService::run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // Each command gets a minute. Any failure overwrites m_failure with the command line and its
    // merged output, and returns false.
    if (p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return true;
    m_failure = QStringLiteral("%1 %2 failed: %3").arg(program, arguments.join(' '), QString::fromLocal8Bit(p.readAll()));
    return false;
}

bool PrivatePrintService::addPrinter(const QString& name, const QString& ppdPath)
{
    // -E enables the printer and lets it accept jobs. The device URI sends its jobs to this test's
    // cups-pdf instance.
    return run(QStringLiteral("lpadmin"), {"-p", name, "-E", "-v", "cups-pdf:/" + m_instance, "-P", ppdPath});
}

bool PrivatePrintService::setDefaultPrinter(const QString& name)
{
    return run(QStringLiteral("lpadmin"), {"-d", name});
}

QStringList PrivatePrintService::takeOutput(int ms)
{
    const QDeadlineTimer deadline(ms);
    const QDir out(m_dir.path() + QStringLiteral("/out"));
    while (!deadline.hasExpired()) {
        QProcess pending;
        pending.start(QStringLiteral("lpstat"), {"-o"});
        pending.waitForFinished(10000);
        const QStringList files = out.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
        // Output counts as finished only once lpstat -o lists no pending jobs and at least one PDF
        // exists, with files sorted oldest first. A timeout returns an empty list.
        if (pending.exitCode() == 0 && pending.readAllStandardOutput().trimmed().isEmpty() && !files.isEmpty()) {
            QStringList taken;
            for (const QString& f : files) {
                // Each file is renamed out of out to taken-<ms>-<name>, so a later call sees only
                // new PDFs and repeated names stay apart.
                const QString kept = m_dir.path() + QStringLiteral("/taken-%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(f);
                QFile::rename(out.filePath(f), kept);
                taken << kept;
            }
            return taken;
        }
        QThread::msleep(200);
    }
    return {};
}

QStringList PrivatePrintService::jobOptions() const
{
    QFile log(m_dir.path() + QStringLiteral("/options.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    // One line per job, in the order the backend ran. No log yet means no options.
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

QByteArray PrivatePrintService::pdfPrinterPpd(const QMarginsF& mm, bool withTray)
{
    QFile in{QLatin1String(kPdfPpd)};
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray ppd = in.readAll();
    // The imageable area: left, bottom, right, top in points from the
    // sheet's lower left corner.
    const double pt = 72.0 / 25.4;
    const QByteArray area = QStringLiteral("*ImageableArea A4/A4: \"%1 %2 %3 %4\"")
                                .arg(mm.left() * pt, 0, 'f', 2)
                                .arg(mm.bottom() * pt, 0, 'f', 2)
                                .arg(595 - mm.right() * pt, 0, 'f', 2)
                                .arg(842 - mm.top() * pt, 0, 'f', 2)
                                .toLatin1();
    // Only this exact A4 line is replaced; a PPD without it stays unchanged.
    ppd.replace("*ImageableArea A4/A4: \"0 0 595 842\"", area);
    // Inserts an input-slot option, with Tray1 as the default plus a manual feed, just before the
    // default imageable area line.
    if (withTray)
        ppd.replace("*DefaultImageableArea:",
                    "*OpenUI *InputSlot/Media Source: PickOne\n*OrderDependency: 20 AnySetup *InputSlot\n"
                    "*DefaultInputSlot: Tray1\n*InputSlot Tray1/Tray 1: \"\"\n"
                    "*InputSlot Manual/Manual Feed: \"<</ManualFeed true>>setpagedevice\"\n"
                    "*CloseUI: *InputSlot\n\n*DefaultImageableArea:");
    return ppd;
}

} // namespace testing
