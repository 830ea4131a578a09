#pragma once
// A print service of the test's own: cupsd with its own configuration,
// folders and socket (no network, no system service), and PDF printers on
// the cups-pdf backend whose jobs land as PDF files in a folder of the test.
// Point the client at it with CUPS_SERVER=socket() (the constructor does so
// for the test program itself).
//
// cups-pdf runs only as root, and its folders are set in a file of its own
// in /etc/cups (cups-pdf-<instance>.conf), which the service writes and
// removes again. The backend is wrapped to note the options each job gets.
#include <QByteArray>
#include <QMarginsF>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testing {

class PrivatePrintService {
public:
    PrivatePrintService();
    ~PrivatePrintService();
    PrivatePrintService(const PrivatePrintService&) = delete;
    PrivatePrintService& operator=(const PrivatePrintService&) = delete;

    // Empty when it runs; else why not.
    QString failure() const { return m_failure; }
    QString socket() const;

    // A PDF printer with this PPD; false (and failure()) when not added.
    bool addPrinter(const QString& name, const QString& ppdPath);
    bool setDefaultPrinter(const QString& name);

    // The PDF files written since the last call, once no job is pending
    // (empty after `ms` without one).
    QStringList takeOutput(int ms = 120000);
    // The options the printer got with each job so far, one line a job.
    QStringList jobOptions() const;

    // cups-pdf's PPD with these margins on A4 (in millimetres) and, when
    // asked, a tray choice "InputSlot" with "Tray1" and "Manual".
    static QByteArray pdfPrinterPpd(const QMarginsF& a4MarginsMm, bool withTray);

private:
    bool run(const QString& program, const QStringList& arguments);

    QTemporaryDir m_dir;
    QString m_instance;
    QString m_instanceConf;
    QProcess m_cupsd;
    QString m_failure;
};

} // namespace testing
