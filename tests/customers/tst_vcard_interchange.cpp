// vCards between this program and another implementation: Debian's
// python3-vobject reads every exported card with the values they stand for,
// cards vobject writes (3.0 and 4.0) come in with theirs, and a contact
// server (Debian's radicale, on 127.0.0.1) takes every exported card.
#include "customers/customer_store.h"
#include "customers/product_files.h"
#include "customers/vcard_reader.h"
#include "customers/vcard_writer.h"
#include "platform/date_format.h"
#include "test_env.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace tst_vcard_interchange {

using namespace customers;
using namespace customers::vcard;

namespace {

// Path of the helper script that each peer() call runs; KTX_TEST_SOURCE_DIR is pasted in as a
// string literal, so the path is fixed when the test is built.
const QString kPeer = QStringLiteral(KTX_TEST_SOURCE_DIR "/support/vcard_peer.py");

// Runs the peer script; its standard output.
QByteArray peer(const QStringList& args)
{
    QProcess p;
    // The interpreter is called by its absolute path, with the script as its first argument and
    // the caller's arguments after it.
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{kPeer} + args);
    // Waits at most 300000 ms (five minutes). A timeout, a crash or a nonzero exit code all count
    // as failure, and the message carries the script's standard error so the peer's own complaint
    // shows in the log.
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QTest::qFail(qPrintable("vcard_peer.py " + args.join(' ') + ": " + QString::fromUtf8(p.readAllStandardError())),
                     __FILE__, __LINE__);
        // QTest::qFail does not leave the calling test function, so the caller goes on with empty
        // output.
        return {};
    }
    return p.readAllStandardOutput();
}

// Flattens a JSON array into one string per item, and a nested array becomes one entry joined with
// '|', e.g. [["+49 89 1","work","voice"]] gives "+49 89 1|work|voice". A missing key or a value
// that is not an array yields an empty list.
QStringList strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& item : v.toArray())
        out << (item.isArray() ? strings(item).join('|') : item.toString());
    return out;
}

// Fills all kFieldCount slots in order. QStringList::value returns an empty string past the end,
// so a short list such as the four values further down leaves the rest blank, and values beyond
// kFieldCount are dropped.
CustomerFields fields(const QStringList& values)
{
    CustomerFields f;
    for (int k = 0; k < kFieldCount; ++k)
        f[k] = values.value(k);
    return f;
}

} // namespace

// Every export and peer file goes into m_dir, one temporary folder shared by all test functions,
// so each exportCustomers call overwrites export.vcf.
class VCardInterchangeTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A data folder with these customers and products, exported; the file.
    QString exportCustomers(const QList<CustomerFields>& records, const QHash<QString, QStringList>& products)
    {
        const QString data = m_dir.path() + "/data/";
        QDir().mkpath(data);
        CustomerStore store;
        store.append(headerLine());
        for (const CustomerFields& f : records)
            store.append(joinCustomerFields(f));
        // Product lists are keyed by customer number, and the first test expects the list under
        // 1001 back as that card's categories.
        for (auto it = products.begin(); it != products.end(); ++it)
            writeProductFile(data, it.key(), it.value().join('\n'));
        const QString out = m_dir.path() + "/export.vcf";
        vcard::exportCustomers(store, nullptr, data, out);
        return out;
    }

private slots:
    void initTestCase()
    {
        // The locale is set to German before any export, so 14.03.2024 is read day first and
        // expected back as 2024-03-14.
        platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany));
        QProcess p;
        // Fails once here when python3 cannot import vobject or radicale, rather than in each peer
        // call.
        p.start("/usr/bin/python3", {"-c", "import vobject, radicale"});
        QVERIFY2(p.waitForFinished(60000) && p.exitCode() == 0,
                 "python3-vobject and radicale are needed (scripts/install-deps.sh)");
    }

    void vobjectReadsEveryExportedCard();
    void cardsWrittenByVobject_data();
    void cardsWrittenByVobject();
    void contactServerTakesEveryCard();
};

void VCardInterchangeTest::vobjectReadsEveryExportedCard()
{
    // Ten characters repeated twelve times makes 120 in all, several of them multi-byte in UTF-8,
    // so the FN line is long enough to be folded.
    const QString longName = QString("Ğüzelyurt-").repeated(12);
    const QString file = exportCustomers(
        {fields({"1001", "14.03.2024", "Herr", "Müller", "Jörg", "Bäcker, Söhne & Co.", "joerg@example.com",
                 "Hauptstraße", "12a", "DE", "80331", "München", "+49 89 1", "0171 2", "089 3"}),
         fields({"K-7", "seit 1999", "Pani", "Żółkiewska", "Łucja", "", "", "ul. Świętokrzyska", "14", "PL", "00-050",
                 "Warszawa"}),
         fields({"T-1", "", "", longName, "İsmail", "Şirket A.Ş.", "i@example.tr", "Main Street", "5", "US", "", "",
                 "", "+90 5"})},
        {{"1001", {"A-100 Artikel, Größe 2", "Zubehör; Kabel", "Back\\slash"}}});

    // The peer prints one JSON object per card, each on its own line. Trimming drops the last
    // newline, so three cards split into exactly three lines.
    const QList<QByteArray> lines = peer({"parse", file}).trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    QList<QJsonObject> cards;
    for (const QByteArray& line : lines)
        cards << QJsonDocument::fromJson(line).object();

    const QJsonObject& a = cards[0];
    QCOMPARE(a["version"].toString(), QString("4.0"));
    QCOMPARE(strings(a["uid"]), QStringList{QString::fromLatin1(customerUid("1001"))});
    QCOMPARE(a["fn"].toString(), QString("Jörg Müller"));
    // N holds five components: family, given, additional, prefix and suffix. The title Herr lands
    // in the prefix slot.
    QCOMPARE(strings(a["n"]), QStringList({"Müller", "Jörg", "", "Herr", ""}));
    QCOMPARE(strings(a["org"]), QStringList{"Bäcker, Söhne & Co."});
    QCOMPARE(strings(a["email"]), QStringList{"joerg@example.com"});
    const QJsonObject adr = a["adr"].toArray()[0].toObject();
    // For DE the street comes before the house number, while card c (US) expects "5 Main Street",
    // with the number first.
    QCOMPARE((QStringList{adr["street"].toString(), adr["city"].toString(), adr["code"].toString(),
                          adr["country"].toString(), strings(adr["types"]).join(',')}),
             QStringList({"Hauptstraße 12a", "München", "80331", "DE", "work"}));
    // The telephone, mobile and fax fields come out as work|voice, cell and fax, each parameter
    // list joined after its number.
    QCOMPARE(strings(a["tel"]), QStringList({"+49 89 1|work|voice", "0171 2|cell", "089 3|fax"}));
    // All products of a customer share one CATEGORIES property, and commas, semicolons and
    // backslashes inside a product come back unsplit.
    QCOMPARE(strings(a["categories"]), QStringList{"A-100 Artikel, Größe 2|Zubehör; Kabel|Back\\slash"});
    QCOMPARE(strings(a["x-ktx-number"]), QStringList{"1001"});
    QCOMPARE(strings(a["x-ktx-date"]), QStringList{"2024-03-14"});
    QCOMPARE(strings(a["x-ktx-house-number"]), QStringList{"12a"});

    const QJsonObject& b = cards[1];
    QCOMPARE(strings(b["n"]), QStringList({"Żółkiewska", "Łucja", "", "Pani", ""}));
    // A date that does not parse is kept as written rather than turned into ISO form.
    QCOMPARE(strings(b["x-ktx-date"]), QStringList{"seit 1999"});
    // An empty email, empty phone fields and no product file give no such properties at all.
    QVERIFY(strings(b["email"]).isEmpty() && strings(b["tel"]).isEmpty() && strings(b["categories"]).isEmpty());

    const QJsonObject& c = cards[2];
    QCOMPARE(c["fn"].toString(), "İsmail " + longName); // folded over several lines
    QCOMPARE(c["adr"].toArray()[0].toObject()["street"].toString(), QString("5 Main Street"));
    QCOMPARE(strings(c["tel"]), QStringList{"+90 5|cell"});
}

void VCardInterchangeTest::cardsWrittenByVobject_data()
{
    QTest::addColumn<QString>("version");
    QTest::newRow("3.0") << "3.0";
    QTest::newRow("4.0") << "4.0";
}

void VCardInterchangeTest::cardsWrittenByVobject()
{
    QFETCH(QString, version);
    const QString file = m_dir.path() + "/peer" + version + ".vcf";
    peer({"write", version, file});
    const QByteArray data = testing::readBytes(file);
    // The peer really wrote the requested version, so both the 3.0 and the 4.0 reading paths are
    // taken.
    QVERIFY(data.contains("VERSION:" + version.toLatin1()));
    QList<CardCustomer> cards;
    Reader reader(data);
    CardCustomer card;
    while (reader.next(card))
        cards << card;
    QCOMPARE(cards.size(), 2);
    // Cards written by vobject carry no number or date, so the first two fields stay blank.
    QCOMPARE(QStringList(cards[0].fields.begin(), cards[0].fields.end()),
             QStringList({"", "", "Dr.", "Wiśniewska", "Zofia", "Młyn, Piekarnia, S.A.", "zofia@example.pl",
                          "ul. Długa", "5", "PL", "80-831", "Gdańsk", "+48 58 123", "+48 601 234", ""}));
    QCOMPARE(cards[0].products, QStringList({"Mąka 50kg", "Drożdże, świeże"}));
    // The single phone lands in the mobile slot rather than the telephone one, and the email keeps
    // its capitals.
    QCOMPARE(QStringList(cards[1].fields.begin(), cards[1].fields.end()),
             QStringList({"", "", "", "Çelik", "Ayşe", "", "AYSE@EXAMPLE.COM", "Bağdat Caddesi", "12", "TR", "34000",
                          "İstanbul", "", "+90 532 1", ""}));
    QVERIFY(cards[1].products.isEmpty());
}

void VCardInterchangeTest::contactServerTakesEveryCard()
{
    QList<CustomerFields> records;
    QHash<QString, QStringList> products;
    // Makes 300 customers: odd numbers get a company with a comma, and every third number gets two
    // products holding a semicolon and a comma.
    for (int i = 1; i <= 300; ++i) {
        records << fields({QString::number(i), "01.02.2020", "Frau", "Nowak-Öztürk " + QString::number(i), "Zoë",
                           i % 2 ? "Firma, GmbH" : "", QString("k%1@example.com").arg(i), "Łąkowa", QString::number(i),
                           "PL", "00-001", "Łódź", "+48 1", "", ""});
        if (i % 3 == 0)
            products.insert(QString::number(i), {"P; 1", "P, 2"});
    }
    records << fields({"1", "", "", "Same number"}); // a number two customers share: another UID
    const QString file = exportCustomers(records, products);
    // The peer uploads the file to a radicale server kept under m_dir/server and prints how many
    // cards it lists. A count of 301 means the card sharing number 1 did not replace customer 1's
    // card.
    const QByteArray listed = peer({"upload", file, m_dir.path() + "/server"}).trimmed();
    QCOMPARE(listed, QByteArray("301"));
}

KTX_TEST_MAIN(VCardInterchangeTest)
} // namespace tst_vcard_interchange

#include "tst_vcard_interchange.moc"
