// One mailing of 1000 personalised mails (every tenth with an attachment) to
// the local test SMTP server through the dispatcher, and in the same run the
// same mails with Python's smtplib over one connection.
//   mails per second for both, their ratio (goal >= 1.0), and the number of
//   connections our run opened (goal 1). The dispatcher's run keeps its
//   journal, flushed to disk after every mail. Then the dry run of the same
//   list, which writes every mail into an .eml file (each on disk before the
//   next): mails per second, its ratio to the real run (goal >= 1.0), and the
//   connections it opened (goal 0).
// Usage: bench_mailing [mails=1000]
//        bench_mailing throttle [per-minute=120] [mails=10]
//   one run with Mail/MaxPerMinute set: how long it takes (120 a minute
//   spaces 10 mails 0.5 s apart: about 4.5 s)
#include "smtp_test_server.h"

#include "mailing/mail_dispatcher.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

QTextStream out(stdout);

const QStringList kFirstNames = {"Anna", "Jürgen", "Zoë", "Björn", "Maria", "Hans-Peter", "Gül", "René"};
const QStringList kNames = {"Müller", "Schmidt", "Weiß", "Ößwald", "Berg", "Łukasz", "Nguyen", "Kaiser"};

// Rows in the list builder's shape, the personal letter and the attachment.
QString makeMailing(const QString& folder, int mails)
{
    const QString letter = folder + QStringLiteral("/brief.txt");
    QStringList text{QStringLiteral("Sehr geehrte(r) Frau/Herr $Prename $Name,"), QString()};
    for (int i = 0; i < 12; ++i)
        text << QStringLiteral("vielen Dank, dass Sie sich für unser Produkt entschieden haben, $PRENAME. "
                               "Anbei erhalten Sie Ihre Unterlagen.");
    text << QString() << QStringLiteral("Mit freundlichen Grüssen");
    platform::writeTextFile(letter, text);

    const QString attachment = folder + QStringLiteral("/Unterlagen.pdf");
    QByteArray bytes(40 * 1024, Qt::Uninitialized);
    QRandomGenerator rng(1);
    for (char& c : bytes)
        c = char(rng.bounded(256));
    QFile f(attachment);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the attachment");
    f.close();

    QStringList rows;
    for (int i = 0; i < mails; ++i) {
        const QString first = kFirstNames[i % kFirstNames.size()];
        const QString name = kNames[(i / 3) % kNames.size()];
        rows << QStringLiteral("%1;%2;kunde%3@example.org;Ihre Unterlagen Nr. %3;%4; ;%5")
                    .arg(name, first, QString::number(i), letter, i % 10 == 0 ? attachment : QStringLiteral(" "));
    }
    const QString list = folder + QStringLiteral("/sendlist.csv");
    platform::writeTextFile(list, rows);
    return list;
}

struct Figures {
    int mails = 0;
    double seconds = 0;
    int connections = 0;
};

// A dispatcher as a scheduled run leaves it, pointed at the server.
void pointAt(mailing::MailDispatcher& d, const testing::SmtpTestServer& server, const QString& list)
{
    if (!server.isReady())
        qFatal("%s", qPrintable(server.error()));
    d.ListFile = list;
    d.UnattendedMode = true;
    d.ConfirmUnusualPort = false;
    mailing::MailWindowFields& f = d.fields();
    f.EditHost = QStringLiteral("127.0.0.1");
    f.EditPort = QString::number(server.port());
    f.EditUser = QStringLiteral("buero@example.com");
    f.MaskEdit = QStringLiteral("secret");
}

Figures runDispatcher(const QString& list)
{
    const testing::SmtpTestServer server;
    mailing::MailDispatcher d;
    pointAt(d, server, list);
    QElapsedTimer t;
    t.start();
    d.startMailing();
    const double seconds = t.nsecsElapsed() / 1e9;
    if (d.lastRun().failed != 0 || !d.lastRun().completed)
        qFatal("the run failed: %s", qPrintable(d.RunErrorText));
    return {d.lastRun().sent, seconds, server.connectionCount()};
}

Figures runDryRun(const QString& list, const QString& folder)
{
    const testing::SmtpTestServer server; // there, so that a connection would show
    mailing::MailDispatcher d;
    pointAt(d, server, list);
    QElapsedTimer t;
    t.start();
    const mailing::DryRunSummary run = d.dryRun(folder);
    const double seconds = t.nsecsElapsed() / 1e9;
    if (!run.problems.isEmpty() || !run.started)
        qFatal("the dry run failed: %s", qPrintable(run.problems.value(0)));
    return {run.written, seconds, server.connectionCount()};
}

Figures runSmtplib(const QString& list)
{
    testing::SmtpTestServer server;
    if (!server.isReady())
        qFatal("%s", qPrintable(server.error()));
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(KTX_BENCH_SOURCE_DIR "/smtplib_send.py"), list, QStringLiteral("127.0.0.1"),
             QString::number(server.port()), QStringLiteral("buero@example.com")});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        qFatal("smtplib_send.py failed: %s", p.readAllStandardError().constData());
    const QList<QByteArray> fields = p.readAllStandardOutput().trimmed().split(' ');
    return {fields.value(0).toInt(), fields.value(1).toDouble(), server.connectionCount()};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "throttle") {
        const int perMinute = argc > 2 ? QByteArray(argv[2]).toInt() : 120;
        const int mails = argc > 3 ? QByteArray(argv[3]).toInt() : 10;
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("ktxclient.conf"));
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly) || f.write("[Mail]\nMaxPerMinute=" + QByteArray::number(perMinute) + "\n") < 0)
            qFatal("cannot write the settings");
        f.close();
        qputenv("KTXCLIENT_CONFIG", QFile::encodeName(config));
        const Figures run = runDispatcher(makeMailing(dir.path(), mails));
        out << "throttled: " << run.mails << " mails at " << perMinute << "/min in " << run.seconds
            << " s (even spacing: " << (mails - 1) * 60.0 / perMinute << " s)\n";
        return 0;
    }
    const int mails = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    QTemporaryDir dir;
    const QString list = makeMailing(dir.path(), mails);

    const Figures ours = runDispatcher(list);
    const Figures python = runSmtplib(list);
    const double oursRate = ours.mails / ours.seconds;
    const double pythonRate = python.mails / python.seconds;
    out << "mails: " << mails << " (every tenth with a 40 KB attachment)\n";
    out << "dispatcher: " << ours.mails << " mails in " << ours.seconds << " s = " << oursRate
        << " mails/s, connections: " << ours.connections << " (goal 1)\n";
    out << "smtplib:    " << python.mails << " mails in " << python.seconds << " s = " << pythonRate
        << " mails/s, connections: " << python.connections << "\n";
    out << "ratio dispatcher/smtplib: " << oursRate / pythonRate << " (goal >= 1.0)\n";

    const Figures dry = runDryRun(list, dir.filePath(QStringLiteral("preview")));
    const double dryRate = dry.mails / dry.seconds;
    out << "dry run:    " << dry.mails << " mails in " << dry.seconds << " s = " << dryRate
        << " mails/s, connections: " << dry.connections << " (goal 0)\n";
    out << "ratio dry run/dispatcher: " << dryRate / oursRate << " (goal >= 1.0)\n";
    return 0;
}
