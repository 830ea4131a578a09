// Backup and restore of the data folder, and the dialog's two small files.
#include "test_env.h"

#include "platform/errors.h"
#include "platform/text_file.h"
#include "settings/backup.h"
#include "settings/config_files.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace tst_backup {

using namespace settings;

namespace {

// A data folder as it is in use: customers, catalogue, product files, the
// backup path, the lock, and a file with an upper-case extension.
const QList<std::pair<QString, QByteArray>> kDataFiles = {
    {"clients.csv", "number;date\r\n1;01.02.2020\r\n"},
    {"config.dat", "A1 Widget\r\n"},
    {"12product.dat", "A1 Widget\r\n"},
    {"backup.inf", "/media/stick/\r\n"},
    {"tmp.acc", "anna\r\n10:00\r\n"},
    {"OLD.CSV", "x\r\n"},
};

void fill(const QString& folder, const QList<std::pair<QString, QByteArray>>& files)
{
    for (const auto& [name, bytes] : files)
        testing::writeBytes(folder + name, bytes);
}

QString folderOf(const QTemporaryDir& dir, const char* sub)
{
    const QString path = dir.path() + QLatin1Char('/') + QLatin1String(sub) + QLatin1Char('/');
    QDir().mkpath(path);
    return path;
}

} // namespace

class TestBackup : public QObject {
    Q_OBJECT

private slots:
    void restorableNames_data();
    void restorableNames();
    void backupCopiesEveryFileRestoreOnlyDataFiles();
    void failedCopiesAreNamedAndTheOthersStillCopied();
    void copyReplacesTheTargetWhole();
    void backupPathFile_data();
    void backupPathFile();
    void catalogueText();
    void onlyRegularFilesAreListed();
    void replacedFilesAreKeptFirst();
};

void TestBackup::restorableNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("restored");
    QTest::newRow("customer file") << "clients.csv" << true;
    QTest::newRow("catalogue") << "config.dat" << true;
    QTest::newRow("product file") << "4711product.dat" << true;
    QTest::newRow("upper-case CSV") << "clients.CSV" << false;
    QTest::newRow("mixed-case Dat") << "config.Dat" << false;
    QTest::newRow("backup.inf") << "backup.inf" << false;
    QTest::newRow("lock") << "tmp.acc" << false;
    QTest::newRow("csv inside the name") << "clients.csv.bak" << false;
    QTest::newRow("no extension") << "csv" << false;
}

void TestBackup::restorableNames()
{
    QFETCH(QString, name);
    QFETCH(bool, restored);
    QCOMPARE(isRestorableFile(name), restored);
}

void TestBackup::backupCopiesEveryFileRestoreOnlyDataFiles()
{
    QTemporaryDir dir;
    const QString data = folderOf(dir, "data");
    const QString backup = folderOf(dir, "backup");
    fill(data, kDataFiles);
    QDir().mkpath(data + "subfolder"); // not a file: not copied
    testing::writeBytes(backup + "clients.csv", "an earlier backup\r\n");

    QList<std::pair<int, int>> steps;
    const CopyResult result = copyFiles(data, backup, filesInFolder(data),
                                        [&](int position, int total) { steps.append({position, total}); });
    QVERIFY(result.failed.isEmpty());
    QCOMPARE(result.copied.size(), kDataFiles.size());
    for (const auto& [name, bytes] : kDataFiles)
        QCOMPARE(testing::readBytes(backup + name), bytes); // the earlier copy is replaced too
    QVERIFY(!QFileInfo::exists(backup + "subfolder"));
    QCOMPARE(steps.size(), kDataFiles.size());
    QCOMPARE(steps.last(), std::make_pair(int(kDataFiles.size()), int(kDataFiles.size())));

    // Everything changes in the data folder; a restore brings back only the
    // lower-case .csv and .dat files.
    for (const auto& [name, bytes] : kDataFiles)
        testing::writeBytes(data + name, "changed\r\n");
    steps.clear();
    const CopyResult restored = restoreFiles(backup, data, [&](int position, int total) {
        steps.append({position, total});
    });
    QVERIFY(restored.failed.isEmpty());
    QCOMPARE(QSet<QString>(restored.copied.begin(), restored.copied.end()),
             (QSet<QString>{"clients.csv", "config.dat", "12product.dat"}));
    QCOMPARE(testing::readBytes(data + "clients.csv"), kDataFiles[0].second);
    QCOMPARE(testing::readBytes(data + "config.dat"), kDataFiles[1].second);
    QCOMPARE(testing::readBytes(data + "12product.dat"), kDataFiles[2].second);
    QCOMPARE(testing::readBytes(data + "backup.inf"), QByteArray("changed\r\n"));
    QCOMPARE(testing::readBytes(data + "tmp.acc"), QByteArray("changed\r\n"));
    QCOMPARE(testing::readBytes(data + "OLD.CSV"), QByteArray("changed\r\n"));
    // Positions in the sorted listing (12product.dat, OLD.CSV, backup.inf,
    // clients.csv, config.dat, tmp.acc): skipped files do not move the bar.
    QCOMPARE(steps, (QList<std::pair<int, int>>{{1, 6}, {4, 6}, {5, 6}}));
}

void TestBackup::failedCopiesAreNamedAndTheOthersStillCopied()
{
    QTemporaryDir dir;
    const QString data = folderOf(dir, "data");
    const QString backup = folderOf(dir, "backup");
    fill(data, kDataFiles);
    // A folder where the backup of config.dat should go: that copy fails
    // (as on a full disk or a read-only file), and the folder stays.
    QDir().mkpath(backup + "config.dat");
    const CopyResult result = copyFiles(data, backup, filesInFolder(data));
    QCOMPARE(result.failed, QStringList{"config.dat"});
    QCOMPARE(result.copied.size(), kDataFiles.size() - 1);
    QVERIFY(QFileInfo(backup + "config.dat").isDir());
    QCOMPARE(testing::readBytes(backup + "tmp.acc"), kDataFiles[4].second);
    // No temporary file is left behind by the failed copy.
    QCOMPARE(filesInFolder(backup).size(), kDataFiles.size() - 1);

    // A restore with a failing file restores the others.
    const QString data2 = folderOf(dir, "data2");
    QDir().mkpath(data2 + "clients.csv");
    const CopyResult restored = restoreFiles(data, data2);
    QCOMPARE(restored.failed, QStringList{"clients.csv"});
    QCOMPARE(testing::readBytes(data2 + "config.dat"), kDataFiles[1].second);
}

void TestBackup::copyReplacesTheTargetWhole()
{
    QTemporaryDir dir;
    const QString from = folderOf(dir, "a");
    const QString to = folderOf(dir, "b");
    QByteArray big(3 * 1024 * 1024 + 17, 'x'); // more than one chunk
    big[0] = 'A';
    big[big.size() - 1] = 'Z';
    testing::writeBytes(from + "clients.csv", big);
    testing::writeBytes(to + "clients.csv", QByteArray(5 * 1024 * 1024, 'o'));
    copyFileAtomically(from + "clients.csv", to + "clients.csv");
    QCOMPARE(testing::readBytes(to + "clients.csv"), big);
    QCOMPARE(filesInFolder(to), QStringList{"clients.csv"});
    // A source that is not there: an error, and the target as it was.
    QVERIFY_THROWS_EXCEPTION(platform::FileError,
                             copyFileAtomically(from + "missing.csv", to + "clients.csv"));
    QCOMPARE(testing::readBytes(to + "clients.csv"), big);
}

void TestBackup::backupPathFile_data()
{
    QTest::addColumn<QByteArray>("before"); // "" for no file
    QTest::addColumn<QString>("written");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("new file") << QByteArray() << "/media/stick/" << QByteArray("/media/stick/\r\n");
    QTest::newRow("replaced") << QByteArray("/old/\r\n") << "/new/" << QByteArray("/new/\r\n");
    QTest::newRow("blank keeps") << QByteArray("/old/\r\n") << " \t" << QByteArray("/old/\r\n");
    QTest::newRow("blank writes nothing") << QByteArray() << "" << QByteArray();
}

void TestBackup::backupPathFile()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, written);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString inf = dir.path() + "/backup.inf";
    if (!before.isEmpty())
        testing::writeBytes(inf, before);
    writeBackupPath(inf, written);
    if (after.isEmpty()) {
        QVERIFY(!QFileInfo::exists(inf));
        QVERIFY(!readBackupPath(inf).has_value());
    } else {
        QCOMPARE(testing::readBytes(inf), after);
        QCOMPARE(readBackupPath(inf), std::optional<QString>(QString::fromUtf8(after).trimmed()));
    }
}

void TestBackup::catalogueText()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/config.dat";
    QCOMPARE(readCatalogueText(path).text, QString()); // no file: empty

    // A UTF-8 file with a mark comes back in UTF-8 with its mark.
    testing::writeBytes(path, "\xEF\xBB\xBF" "A1 Łódź\r\nB2\r\n");
    CatalogueText catalogue = readCatalogueText(path);
    QCOMPARE(catalogue.text, QString::fromUtf8("A1 Łódź\nB2"));
    QVERIFY(writeCatalogueText(path, catalogue.text + "\nC3\n", catalogue.format));
    QCOMPARE(testing::readBytes(path), QByteArray("\xEF\xBB\xBF" "A1 Łódź\r\nB2\r\nC3\r\n"));

    // A blank text keeps the catalogue.
    QVERIFY(!writeCatalogueText(path, "  \n\t\n", catalogue.format));
    QCOMPARE(testing::readBytes(path), QByteArray("\xEF\xBB\xBF" "A1 Łódź\r\nB2\r\nC3\r\n"));
}

void TestBackup::onlyRegularFilesAreListed()
{
    // A pipe would hang the copy (nobody writes to it); a link counts by
    // what it points to.
    QTemporaryDir dir;
    const QString data = folderOf(dir, "data");
    testing::writeBytes(data + "clients.csv", "x\r\n");
    QVERIFY(::mkfifo(QFile::encodeName(data + "pipe.dat").constData(), 0600) == 0);
    QVERIFY(QFile::link(data + "clients.csv", data + "link.csv"));
    QVERIFY(QFile::link(data + "pipe.dat", data + "linkedpipe.dat"));
    QCOMPARE(filesInFolder(data), (QStringList{"clients.csv", "link.csv"}));
}

void TestBackup::replacedFilesAreKeptFirst()
{
    QTemporaryDir dir;
    const QString data = folderOf(dir, "data");
    testing::writeBytes(data + "clients.csv", "entered since\r\n");
    testing::writeBytes(data + "config.dat", "catalogue\r\n");
    const QDateTime now(QDate(2026, 12, 17), QTime(9, 5, 7));
    // Only the names given that exist are kept, in a dated folder.
    const QString kept = keepReplacedFiles(data, {"clients.csv", "12product.dat"}, now);
    QCOMPARE(kept, data + "replaced-2026-12-17-090507/");
    QCOMPARE(QDir(kept).entryList(QDir::Files), QStringList{"clients.csv"});
    QCOMPARE(testing::readBytes(kept + "clients.csv"), QByteArray("entered since\r\n"));
    // The same second again: a folder of its own.
    QCOMPARE(keepReplacedFiles(data, {"config.dat"}, now), data + "replaced-2026-12-17-090507-2/");
    // Nothing to keep: no folder.
    QCOMPARE(keepReplacedFiles(data, {"none.csv"}, now), QString());
}

KTX_TEST_MAIN(TestBackup)
} // namespace tst_backup

#include "tst_backup.moc"
