// Customers out and in as vCards: the cards the export writes, what the
// reader takes from cards of other programs and versions, the faults it
// names, and the import's numbers, duplicates and all-or-nothing write.
#include "customers/customer_store.h"
#include "customers/product_files.h"
#include "customers/vcard_import.h"
#include "customers/vcard_reader.h"
#include "customers/vcard_texts.h"
#include "customers/vcard_text.h"
#include "customers/vcard_writer.h"
#include "failing_writes.h"
#include "platform/date_format.h"
#include "platform/text_codec.h"
#include "test_env.h"

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace tst_vcard {

using namespace customers;
using namespace customers::vcard;

namespace {

// Fills the first values into a record by position and leaves the rest as a default
// CustomerFields. Values past kFieldCount are dropped. The positions the tests use are 0 number, 1
// date, 2 title, 3 name, 4 first name, 5 company, 6 e-mail, 7 street, 8 house number, 9 country,
// 10 postal code, 11 city, 12 work phone, 13 mobile, 14 fax.
CustomerFields fields(const QStringList& values)
{
    CustomerFields f;
    for (int k = 0; k < kFieldCount && k < values.size(); ++k)
        f[k] = values[k];
    return f;
}

// Calls Reader::next until it returns false and collects a copy of each card. A ReadError thrown
// by the reader is not caught here, so badInput sees it.
QList<CardCustomer> readAll(QByteArrayView data)
{
    QList<CardCustomer> cards;
    Reader reader(data);
    CardCustomer card;
    while (reader.next(card))
        cards << card;
    return cards;
}

QByteArray crlf(QByteArray text)
{
    // Turns every CRLF into LF first and then every LF into CRLF, so each line ends in exactly one
    // CRLF. Without the first step, text that already holds CRLF would come out as CR CR LF.
    return text.replace("\r\n", "\n").replace("\n", "\r\n");
}

QByteArray card(const QByteArray& body, const QByteArray& version = "4.0")
{
    return crlf("BEGIN:VCARD\nVERSION:" + version + "\n" + body + "END:VCARD\n");
}

// A customer file of these records, with these product files.
void writeCustomerFolder(const QString& folder, const QList<CustomerFields>& records,
                         const QHash<QString, QStringList>& products = {})
{
    // Writes the header line and then one joined line per record, so record k lands on line k of
    // clients.csv. folder must end in a slash, because file names are appended to it directly.
    QDir().mkpath(folder);
    CustomerStore store;
    store.append(headerLine());
    for (const CustomerFields& f : records)
        store.append(joinCustomerFields(f));
    store.save(folder + "clients.csv");
    for (auto it = products.begin(); it != products.end(); ++it)
        writeProductFile(folder, it.key(), it.value().join('\n'));
}

} // namespace

// All tests share one temporary directory, and each test works in its own named subfolder of it.
class VCardTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The trailing slash lets callers append a file name directly.
    QString folder(const QString& name) const { return m_dir.path() + "/" + name + "/"; }

private slots:
    // German short dates are what the stored and expected dates assume, for example "02.11.2023"
    // in the reader rows and the dates formatted in the round trip.
    void initTestCase() { platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany)); }

    void cardOfACustomer();
    void folding_data();
    void folding();
    void reader_data();
    void reader();
    void unknownPropertiesOfAnySizeArePassedOver();
    void badInput_data();
    void badInput();
    void roundTripOfThousandCustomers();
    void numbersAndExisting_data();
    void numbersAndExisting();
    void failedWriteLeavesNothing();
    void stopLeavesNothing();
    void exportInListOrderWithDistinctUids();
    void exportedDateOfEntry_data();
    void exportedDateOfEntry();
};

// appendCard is given the date as stored, and the card is expected to carry it unchanged. The ISO
// form is only checked through exportCustomers, in exportedDateOfEntry. The product "  " is blank
// and is expected to leave no category. In categories and ORG, commas and semicolons are escaped
// with a backslash.
void VCardTest::cardOfACustomer()
{
    QByteArray out;
    appendCard(out,
               fields({"1001", "14.03.2024", "Herr", "Müller", "Jörg", "Bäcker, Söhne; GmbH", "j@example.com",
                       "Hauptstraße", "12a", "DE", "80331", "München", "+49 89 1", "0171 2", "089 3"}),
               {"A-100 Artikel, Größe 2", "Zubehör; Kabel", "  "}, customerUid("1001"));
    // Expected field mapping: FN is "first last"; N is family;given;;title;. ADR puts the street
    // and house number in the third component, the city in the fourth, the postal code in the
    // sixth and the country in the seventh. The three phone fields become work/voice, cell and
    // fax. The number, date and house number are also kept in the X-KTX properties.
    const QByteArray expected = crlf("BEGIN:VCARD\n"
                                     "VERSION:4.0\n"
                                     "UID:" + customerUid("1001") + "\n"
                                     "FN:Jörg Müller\n"
                                     "N:Müller;Jörg;;Herr;\n"
                                     "ORG:Bäcker\\, Söhne\\; GmbH\n"
                                     "EMAIL:j@example.com\n"
                                     "ADR;TYPE=work:;;Hauptstraße 12a;München;;80331;DE\n"
                                     "TEL;TYPE=work,voice:+49 89 1\n"
                                     "TEL;TYPE=cell:0171 2\n"
                                     "TEL;TYPE=fax:089 3\n"
                                     "CATEGORIES:A-100 Artikel\\, Größe 2,Zubehör\\; Kabel\n"
                                     "X-KTX-NUMBER:1001\n"
                                     "X-KTX-DATE:14.03.2024\n"
                                     "X-KTX-HOUSE-NUMBER:12a\n"
                                     "END:VCARD\n");
    QCOMPARE(QString::fromUtf8(out), QString::fromUtf8(expected));
    // The regex requires the version digit 5 and one of the variant digits 8, 9, a or b, the RFC
    // 4122 layout.
    QVERIFY(QRegularExpression("^urn:uuid:[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                .match(QString::fromLatin1(customerUid("1001")))
                .hasMatch());

    // Empty fields are left out; the house number leads in an English address.
    out.clear();
    // With country US the house number comes before the street ("12 Main Street"). FN and N are
    // written even when empty, so both appear as empty properties.
    appendCard(out, fields({"", "", "", "", "", "", "", "Main Street", "12", "US"}), {}, "urn:uuid:x");
    QVERIFY(out.contains("\r\nFN:\r\nN:;;;;\r\nADR;TYPE=work:;;12 Main Street;;;;US\r\n"));
    // Prepending "\n" tests only for properties at the start of a line. ORG inside other text
    // would not count.
    for (const char* absent : {"ORG", "EMAIL", "TEL", "CATEGORIES", "X-KTX-NUMBER", "X-KTX-DATE"})
        QVERIFY2(!out.contains("\n" + QByteArray(absent)), absent);
}

// Name values meant to make the fold at 75 octets land inside multi-byte UTF-8 sequences. "ü"
// takes 2 bytes, "€" takes 3, and the emoji takes 4 bytes (a surrogate pair in QString). A leading
// "a" or a trailing "x" shifts where the cuts fall. The last row puts commas, semicolons,
// backslashes and line breaks, each written as a two-byte escape, right at the cut.
void VCardTest::folding_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("ASCII") << QString(200, 'x');
    QTest::newRow("two-byte letters across every cut") << QString(150, QChar(0xFC));
    QTest::newRow("three-byte letters") << QString(100, QChar(0x20AC)) + "x";
    QTest::newRow("four-byte letters") << QString::fromUtf8("a") + QString::fromUtf8("😀").repeated(60);
    QTest::newRow("escapes at the cut") << QString(70, 'x') + ",,,;;;\\\\\n\n";
}

void VCardTest::folding()
{
    QFETCH(QString, value);
    QByteArray out;
    appendCard(out, fields({"1", "", "", value}), {}, "urn:uuid:x");
    // replace changes out in place, so once the CRLFs are removed no bare LF may remain. A raw
    // line break in the value would show up here. Because out is now altered, it is cleared and
    // written again below.
    QVERIFY(!out.replace("\r\n", "").contains('\n'));
    out.clear();
    appendCard(out, fields({"1", "", "", value}), {}, "urn:uuid:x");
    // Splitting on LF leaves each line ending in CR, except the empty piece after the final CRLF.
    // The UTF-8 check shows that no fold splits a character.
    for (const QByteArray& line : out.split('\n')) {
        QVERIFY2(line.isEmpty() || line.endsWith('\r'), line.constData());
        QVERIFY2(line.size() <= 76, line.constData()); // 75 octets and the CR
        QVERIFY(platform::codec::utf8Shape(line) != platform::Utf8Shape::Invalid);
    }
    // The read name is compared with fieldValue(value), not with value itself. So the round trip
    // is checked against the field form of the text.
    const QList<CardCustomer> back = readAll(out);
    QCOMPARE(back.size(), 1);
    QCOMPARE(back[0].fields[PosName], fieldValue(value));
}

// Each row gives the 15 fields expected of the first card and its products, in order.
void VCardTest::reader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("expected"); // the 15 fields
    QTest::addColumn<QStringList>("products");

    // The expected fields show what is taken and what is dropped. The additional name "Maria"
    // joins the given name. Only ORG's first component is kept. The group prefix "item1." is
    // ignored. The WORK address wins over the earlier HOME one. Its folded continuation " szawa"
    // completes "Warszawa", and the escaped line break becomes ", ". That street stays whole, with
    // no house number split off. The HOME phone and NOTE are dropped.
    QTest::newRow("3.0: types, groups, folding, escapes, line breaks")
        << card("N:Kowalski;Jan;Maria;Dr.;\n"
                "FN:Jan Kowalski\n"
                "ORG:Firma\\, S.A.;Dział\n"
                "item1.EMAIL;TYPE=INTERNET:jan@example.pl\n"
                "ADR;TYPE=HOME:;;Domowa 1;Kraków;;30-001;PL\n"
                "ADR;TYPE=WORK,pref:;;ul. Świętokrzyska 14\\nPiętro 2;War\n"
                " szawa;;00-050;Polska\n"
                "TEL;TYPE=HOME:111\n"
                "TEL;TYPE=WORK,VOICE:222\n"
                "TEL;TYPE=CELL:333\n"
                "TEL;TYPE=FAX:444\n"
                "CATEGORIES:VIP\\, Gold,Kunde\\;2024\n"
                "NOTE:Zeile 1\\nZeile 2\n",
                "3.0")
        << QStringList{"", "", "Dr.", "Kowalski", "Jan Maria", "Firma, S.A.", "jan@example.pl",
                       "ul. Świętokrzyska 14, Piętro 2", "", "Polska", "00-050", "Warszawa", "222", "333", "444"}
        << QStringList{"VIP, Gold", "Kunde;2024"};
    // The soft line break "=" at the end of the ADR line joins "Mün" and "chen". The bare WORK,
    // CELL and QUOTED-PRINTABLE parameters are understood. "Hauptstraße 12" is split into a street
    // and house number 12.
    QTest::newRow("2.1: quoted-printable, UTF-8, soft line breaks, bare types")
        << card("N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:M=C3=BCller;J=C3=B6rg;;;\n"
                "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=B6rg M=C3=BCller\n"
                "ADR;WORK;CHARSET=UTF-8;QUOTED-PRINTABLE:;;Hauptstra=C3=9Fe 12;M=C3=BCn=\n"
                "chen;;80331;Deutschland\n"
                "NOTE;ENCODING=QUOTED-PRINTABLE:Zeile=0D=0AZeile\n"
                "TEL;CELL:0171 1\n"
                "TEL;WORK;VOICE:089 2\n"
                "EMAIL;INTERNET;PREF:j@example.de\n",
                "2.1")
        << QStringList{"", "", "", "Müller", "Jörg", "", "j@example.de", "Hauptstraße", "12", "Deutschland",
                       "80331", "München", "089 2", "0171 1", ""}
        << QStringList{};
    // Bytes that are not UTF-8 are expected as Windows-1252 ("M\xFCller" reads as "Müller"), and
    // the ORG line uses its declared ISO-8859-1. The base64 photo continues on unindented lines
    // and ends with an empty line, and it is all skipped. A TEL without a type fills the work
    // phone.
    QTest::newRow("2.1: Windows-1252 bytes, Latin-1 quoted-printable, an unindented photo")
        << card("N:M\xFCller;Ren\xE9;;;\n"
                "ORG;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:B=E4ckerei\n"
                "PHOTO;ENCODING=BASE64;TYPE=JPEG:/9j/4AAQSkZJRgABAQ\n"
                "AAAQABAAD/2wBDAAgGBgcGBQgH\n"
                "\n"
                "TEL:0301\n",
                "2.1")
        << QStringList{"", "", "", "Müller", "René", "Bäckerei", "", "", "", "", "", "", "0301", "", ""}
        << QStringList{};
    // N is used over FN. The EMAIL with PREF=1 wins over the one before it. The tel: URI loses its
    // prefix even with a quoted TYPE list. The ISO X-KTX-DATE becomes the German short date, and
    // CREATED is not used when that is present. The two CATEGORIES lines merge, with the blank
    // entry dropped and spaces trimmed.
    QTest::newRow("4.0: number, dates, tel URI, preferred e-mail")
        << card("FN:Ayşe Yılmaz\n"
                "N:Yılmaz;Ayşe;;;\n"
                "EMAIL:second@example.com\n"
                "EMAIL;PREF=1:first@example.com\n"
                "TEL;VALUE=uri;TYPE=\"work,voice\":tel:+90-212-555\n"
                "X-KTX-NUMBER:T-1\n"
                "X-KTX-DATE:2023-11-02\n"
                "CREATED:20200101T101010Z\n"
                "CATEGORIES:A\n"
                "CATEGORIES:B, ,C\n")
        << QStringList{"T-1", "02.11.2023", "", "Yılmaz", "Ayşe", "", "first@example.com", "", "", "", "", "",
                       "+90-212-555", "", ""}
        << QStringList{"A", "B", "C"};
    // In the first card, FN equals ORG, so the name stays empty. CREATED gives the date as
    // written: 23:10 UTC on 31 January stays 31.01.2020. The second card is checked in reader():
    // its FN alone becomes the name.
    QTest::newRow("no N: FN is the name, unless it is the company; CREATED is the date")
        << card("FN:Acme GmbH\nORG:Acme GmbH\nCREATED:20200131T231010Z\n") + card("FN:Nur Name\n")
        << QStringList{"", "31.01.2020", "", "", "", "Acme GmbH", "", "", "", "", "", "", "", "", ""}
        << QStringList{};
    // A leading number in the street moves to the house number ("123 Main Street" gives 123), and
    // the region IL is dropped. The second card, "Am Weg", has no number, so its house number
    // stays empty.
    QTest::newRow("the house number where the card does not say")
        << card("N:A;;;;\nADR:;;123 Main Street;Springfield;IL;62701;USA\n") + card("N:B;;;;\nADR:;;Am Weg;X;;;\n")
        << QStringList{"", "", "", "A", "", "", "", "Main Street", "123", "USA", "62701", "Springfield", "", "", ""}
        << QStringList{};
    // An FF FE byte-order mark, followed by each UTF-16 code unit's two bytes in the order they
    // lie in memory.
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : QString::fromUtf8(card("N:Gül;Ümit;;;\nEMAIL:u@example.tr\n")))
        utf16 += QByteArray(reinterpret_cast<const char*>(&c), 2);
    QTest::newRow("UTF-16 with a byte-order mark")
        << utf16 << QStringList{"", "", "", "Gül", "Ümit", "", "u@example.tr", "", "", "", "", "", "", "", ""}
        << QStringList{};
}

void VCardTest::reader()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, products);
    // A UTF-16 file is converted first. For any other file utf16AsUtf8 gives nothing, and the raw
    // bytes are read.
    const std::optional<QByteArray> utf8 = utf16AsUtf8(file);
    const QList<CardCustomer> cards = readAll(utf8 ? *utf8 : file);
    QVERIFY(!cards.isEmpty());
    for (int k = 0; k < kFieldCount; ++k)
        QCOMPARE(cards[0].fields[k], expected[k]);
    QCOMPARE(cards[0].products, products);
    // card and line count from 1 and give where the card begins.
    QCOMPARE(cards[0].card, 1);
    QCOMPARE(cards[0].line, 1);
    // Only the two rows with two cards reach this. They yield "Nur Name" + "" + "|" + "" and "B" +
    // "Am Weg" + "|" + "".
    if (cards.size() > 1) // the second card of a row checks one more rule
        QCOMPARE(cards[1].fields[PosName] + cards[1].fields[PosStreet] + "|" + cards[1].fields[PosHouseNumber],
                 QString::fromUtf8(file.contains("Nur Name") ? "Nur Name|" : "BAm Weg|"));
}

// Unlike N, which fails past 64 KB in badInput, properties the reader does not use are expected to
// be passed over at any size.
void VCardTest::unknownPropertiesOfAnySizeArePassedOver()
{
    // A photo of 5 MB in base64, folded, and a note of 10 MB on one line.
    QByteArray photo = "PHOTO:data:image/jpeg;base64,";
    // 5 MiB of bytes grow by a third in base64, folded below with appendFolded.
    photo += QByteArray(5 << 20, 'A').toBase64();
    QByteArray folded;
    appendFolded(folded, photo);
    // X-UNKNOWN has a quoted parameter holding ':' and ';'. The value must start after the closing
    // quote, or the N line after it would be misread.
    const QByteArray file = card("N:Nowak;Ewa;;;\n") + card(folded + "NOTE:" + QByteArray(10 << 20, 'n') + "\n"
                                                           + "X-UNKNOWN;FOO=\"a:b;c\":x\nN:Lis;Ola;;;\n");
    const QList<CardCustomer> cards = readAll(file);
    QCOMPARE(cards.size(), 2);
    QCOMPARE(cards[1].fields[PosName], QString("Lis"));
    QCOMPARE(cards[1].line, 5);
}

// cardNumber is 0 when the fault lies outside any card. line is where the fault is reported. The
// text has the form "Kontakt N, Zeile L: …", and the card part is left out for card 0.
void VCardTest::badInput_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("problem");
    QTest::addColumn<int>("cardNumber");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("german"); // what the window says

    const QByteArray good = card("N:A;;;;\n");
    QTest::newRow("a card without END:VCARD before the next")
        << good + crlf("BEGIN:VCARD\nN:B;;;;\n") + good << int(ReadProblem::MissingEnd) << 2 << 5
        << "Kontakt 2, Zeile 5: der Kontakt endet nicht mit END:VCARD";
    QTest::newRow("a card without END:VCARD at the end")
        << good + crlf("BEGIN:VCARD\nN:B;;;;\n") << int(ReadProblem::MissingEnd) << 2 << 5
        << "Kontakt 2, Zeile 5: der Kontakt endet nicht mit END:VCARD";
    // The explicit length keeps the NUL bytes, which a C string would cut off.
    QTest::newRow("binary data")
        << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << int(ReadProblem::NotAVCard) << 0 << 1
        << "Zeile 1: keine vCard (BEGIN:VCARD erwartet)";
    QTest::newRow("text between cards") << good + "hello\r\n" + good << int(ReadProblem::NotAVCard) << 0 << 5
                                        << "Zeile 5: keine vCard (BEGIN:VCARD erwartet)";
    QTest::newRow("a line of 10 MB in a name")
        << good + card("N:" + QByteArray(10 << 20, 'x') + ";;;;\n") << int(ReadProblem::ValueTooLong) << 2 << 7
        << "Kontakt 2, Zeile 7: N ist länger als 64 KB";
    QTest::newRow("broken quoted-printable")
        << good + card("FN;ENCODING=QUOTED-PRINTABLE:M=C3=BCller\nN;ENCODING=QUOTED-PRINTABLE:M=XCller;;;;\n", "2.1")
        << int(ReadProblem::BrokenQuotedPrintable) << 2 << 8
        << "Kontakt 2, Zeile 8: fehlerhafte Quoted-Printable-Kodierung in N";
    QTest::newRow("quoted-printable cut at the card's end")
        << card("N;ENCODING=QUOTED-PRINTABLE:M=\n", "2.1") << int(ReadProblem::BrokenQuotedPrintable) << 1 << 3
        << "Kontakt 1, Zeile 3: fehlerhafte Quoted-Printable-Kodierung in N";
    QTest::newRow("an unknown character set")
        << card("N;CHARSET=X-NOWHERE:A;;;;\n", "2.1") << int(ReadProblem::UnknownCharset) << 1 << 3
        << "Kontakt 1, Zeile 3: unbekannter Zeichensatz X-NOWHERE";
    // The explicit length keeps the embedded NUL, which must be reported as binary data in EMAIL.
    QTest::newRow("control characters in a value")
        << card(QByteArray("EMAIL:a\0b@example.com\n", 23)) << int(ReadProblem::BinaryData) << 1 << 3
        << "Kontakt 1, Zeile 3: EMAIL enthält Binärdaten";
    QTest::newRow("a line that is no property")
        << card("N:A;;;;\njust text\n") << int(ReadProblem::NotAContentLine) << 1 << 4
        << "Kontakt 1, Zeile 4: keine gültige vCard-Zeile";
    QTest::newRow("an unclosed quote") << card("TEL;TYPE=\"work:1\n") << int(ReadProblem::NotAContentLine) << 1 << 3
                                       << "Kontakt 1, Zeile 3: keine gültige vCard-Zeile";
}

// readAll must throw. The ReadError's problem, card and line must match the row, and vcardTexts(0)
// must describe it in the German wording.
void VCardTest::badInput()
{
    QFETCH(QByteArray, file);
    QFETCH(int, problem);
    QFETCH(int, cardNumber);
    QFETCH(int, line);
    QFETCH(QString, german);
    try {
        readAll(file);
        QFAIL("no error");
    } catch (const ReadError& e) {
        QCOMPARE(int(e.problem()), problem);
        QCOMPARE(e.card(), cardNumber);
        QCOMPARE(e.line(), line);
        QCOMPARE(vcardTexts(0).describe(e), german);
    }
}

// Seeding the generator with 2024 gives the same thousand customers on every run. Each record must
// come back byte for byte.
void VCardTest::roundTripOfThousandCustomers()
{
    // Umlauts, Polish and Turkish letters, commas, a backslash; products
    // with ',' and ';'; empty fields.
    const QStringList names{"Müller", "Łukasiewicz", "Żółkiewska", "Öztürk", "Yılmaz", "Şahin", "Smith, Jr.", "",
                            "Back\\slash"};
    const QStringList firstNames{"Jürgen", "Łucja", "Ümit", "İsmail", "Ayşe", "Małgorzata", ""};
    const QStringList companies{"", "", "Bäcker, Söhne & Co.", "Şirket A.Ş.", "Przedsiębiorstwo \"Łąka\""};
    const QStringList streets{"Hauptstraße", "ul. Świętokrzyska", "İstiklal Caddesi", "Straße des 17. Juni", "Am Weg 5",
                              ""};
    const QStringList houses{"12", "12a", "3-5", "", "7 b"};
    const QStringList countries{"DE", "PL", "TR", "US", "GB", ""};
    const QStringList cities{"München", "Łódź", "İstanbul", "Kraków", "Springfield, IL", ""};
    const QStringList titles{"Herr", "Frau", "Firma", "Dr., Prof.", ""};
    const QStringList productNames{"A-100 Artikel, Größe 2", "Zubehör; Kabel", "Ürün 5", "Łańcuch\\Stahl", "Produkt ,,x"};
    QRandomGenerator rng(2024);
    auto pick = [&](const QStringList& list) { return list[rng.bounded(int(list.size()))]; };

    QList<CustomerFields> records;
    QHash<QString, QStringList> products;
    for (int i = 1; i <= 1000; ++i) {
        // One number in three has the K- form: i = 3 gives "K-3", and i = 4 gives "5004".
        const QString number = i % 3 ? QString::number(5000 + i) : QStringLiteral("K-%1").arg(i);
        const QDate date(2000 + i % 25, 1 + i % 12, 1 + i % 28);
        // Every 50th date is the text "seit 1999". Otherwise i = 1 gives 02.02.2001. The e-mail is
        // left out every 10th, the postal code every 7th, the work phone every 4th and the mobile
        // every 5th. The fax is set only every 6th.
        records << fields({number, i % 50 ? platform::datefmt::formatShortDate(date) : QStringLiteral("seit 1999"),
                           pick(titles), pick(names), pick(firstNames), pick(companies),
                           i % 10 ? QStringLiteral("kunde%1@example.com").arg(i) : QString(), pick(streets),
                           pick(houses), pick(countries), i % 7 ? QString::number(10000 + i) : QString(), pick(cities),
                           i % 4 ? "+49 (0)89 " + QString::number(i) : QString(), i % 5 ? "0171 " + QString::number(i) : QString(),
                           i % 6 ? QString() : "089 " + QString::number(i)});
        QStringList held;
        // i % 4 products starting at index i. For example, i = 3 holds products 3, 4 and 0, and i
        // = 4 holds none and gets no entry.
        for (int p = 0; p < i % 4; ++p)
            held << productNames[(i + p) % productNames.size()];
        if (!held.isEmpty())
            products.insert(number, held);
    }
    const QString from = folder("round-from");
    writeCustomerFolder(from, records, products);
    CustomerStore original;
    original.load(from + "clients.csv");
    const QString vcf = m_dir.path() + "/round.vcf";
    // Passing nullptr instead of an order exports in the store's order, which the line-by-line
    // comparison below relies on.
    QCOMPARE(exportCustomers(original, nullptr, from, vcf), 1000);

    const QString to = folder("round-to");
    QDir().mkpath(to);
    CustomerStore imported;
    CustomerImport import(vcf, imported, to);
    const ImportCheck check = import.check();
    QCOMPARE(check.cards, 1000);
    QCOMPARE(check.existing, 0);
    const ImportResult result = import.run(ExistingCards::Skip, to + "clients.csv");
    QCOMPARE(result.added, 1000);
    QCOMPARE(result.firstAdded, 1);

    CustomerStore back;
    back.load(to + "clients.csv");
    // Header plus 1000 records. Comparing whole lines, header included, covers every field and its
    // escaping.
    QCOMPARE(back.lineCount(), 1001);
    for (qsizetype i = 0; i <= 1000; ++i)
        QCOMPARE(back.line(i), original.line(i));
    // A missing product file counts as an empty list on both sides.
    for (const CustomerFields& f : records)
        QCOMPARE(readProductFile(to, f[PosNumber]).value_or(QStringList()),
                 readProductFile(from, f[PosNumber]).value_or(QStringList()));
    // Customers without products must get no product file.
    QCOMPARE(QDir(to).entryList({"*product.dat"}, QDir::Files).size(), products.size());
}

void VCardTest::numbersAndExisting_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("numbers"); // of the customers added, in order
    QTest::addColumn<int>("skipped");
    // Cards: 1001 taken; a known e-mail in other case; own free 2000; none;
    // own free 1002; the e-mail of the card with 2000; a number that cannot
    // name a product file.
    QTest::newRow("skip") << int(ExistingCards::Skip) << QStringList{"2000", "1004", "1002", "1005"} << 3;
    QTest::newRow("add anyway") << int(ExistingCards::Add)
                                << QStringList{"1004", "1005", "2000", "1006", "1002", "1007", "1008"} << 0;
}

// Each row uses a folder named after its tag, so the two runs do not share files.
void VCardTest::numbersAndExisting()
{
    QFETCH(int, choice);
    QFETCH(QStringList, numbers);
    QFETCH(int, skipped);
    const QString data = folder(QTest::currentDataTag());
    writeCustomerFolder(data, {fields({"K-7", "01.01.2020", "", "Alt", "", "", "bob@example.com"}),
                               fields({"1001", "02.01.2020", "", "Älter", "", "", "Anna@Example.com"})});
    // The expected numbers show that 1003 is never handed out, since its file exists. 1002 is kept
    // for c5, which claims it.
    writeProductFile(data, "1003", "left behind"); // a number nobody has, but its file is there
    // The expected results trace as follows. c1's 1001 is taken. c2's e-mail matches Anna's
    // regardless of case. c6's matches c3 within the same file. That gives three existing. Under
    // Skip, c3 keeps 2000, c4 gets 1004, c5 keeps 1002, and c7 gets 1005, since "a/b" cannot name
    // a file. Under Add, all seven are added in file order, and c1 gets a fresh 1004.
    const QByteArray file = card("N:c1;;;;\nX-KTX-NUMBER:1001\nEMAIL:c1@example.com\n")
        + card("N:c2;;;;\nEMAIL:ANNA@example.COM\n") + card("N:c3;;;;\nX-KTX-NUMBER:2000\nEMAIL:c3@example.com\n")
        + card("N:c4;;;;\nCATEGORIES:P\n") + card("N:c5;;;;\nX-KTX-NUMBER:1002\nX-KTX-DATE:05.05.2005\n")
        + card("N:c6;;;;\nEMAIL:C3@example.com\n") + card("N:c7;;;;\nX-KTX-NUMBER:a/b\n");
    testing::writeBytes(data + "in.vcf", file);

    CustomerStore store;
    store.load(data + "clients.csv");
    CustomerImport import(data + "in.vcf", store, data);
    const ImportCheck check = import.check();
    QCOMPARE(check.cards, 7);
    QCOMPARE(check.existing, 3);
    const ImportResult result = import.run(ExistingCards(choice), data + "clients.csv");
    QCOMPARE(result.added, numbers.size());
    QCOMPARE(result.skipped, skipped);
    // Header plus the two stored customers put the first new line at 3.
    QCOMPARE(result.firstAdded, 3);

    CustomerStore back;
    back.load(data + "clients.csv");
    QCOMPARE(back.lineCount(), 3 + numbers.size());
    const QString today = platform::datefmt::formatShortDate(QDate::currentDate());
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const CustomerFields f = splitCustomerLine(back.line(3 + i));
        QCOMPARE(f[PosNumber], numbers[i]);
        // Cards without X-KTX-DATE are expected to get today's date; c5 keeps its own.
        QCOMPARE(f[PosDate], f[PosName] == "c5" ? QString("05.05.2005") : today);
    }
    // c4's product went into a new file under its new number.
    const qsizetype c4 = choice == int(ExistingCards::Skip) ? 1 : 3;
    QCOMPARE(readProductFile(data, numbers[c4]).value_or(QStringList()), QStringList{"P"});
    QCOMPARE(readProductFile(data, "1003").value_or(QStringList()), QStringList{"left behind"});
}

// The same import is run twice, so a run that threw must leave the import able to run again.
void VCardTest::failedWriteLeavesNothing()
{
    const QString data = folder("failing");
    writeCustomerFolder(data, {fields({"1", "01.01.2020", "", "Alt"})});
    const QByteArray before = testing::readBytes(data + "clients.csv");
    testing::writeBytes(m_dir.path() + "/failing.vcf", card("N:Neu;;;;\nCATEGORIES:P\n") + card("N:Łoś;;;;\n"));
    CustomerStore store;
    store.load(data + "clients.csv");
    CustomerImport import(m_dir.path() + "/failing.vcf", store, data);
    QCOMPARE(import.check().cards, 2);
    const QStringList lines = store.lines();
    // The disk file and the in-memory store must both be as before, and no extra file may be left,
    // hidden ones included.
    auto nothingChanged = [&] {
        QCOMPARE(testing::readBytes(data + "clients.csv"), before);
        QCOMPARE(store.lines(), lines);
        QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList{"clients.csv"});
    };
    // The first product file cannot be written.
    {
        const testing::FailingWrites failing(data);
        QVERIFY_THROWS_EXCEPTION(platform::FileError, import.run(ExistingCards::Skip, data + "clients.csv"));
    }
    nothingChanged();
    // The product file is written, the customer file cannot be.
    QVERIFY_THROWS_EXCEPTION(platform::FileError, import.run(ExistingCards::Skip, data + "gone/clients.csv"));
    nothingChanged();
}

// Ten cards, each with a product. The stop callback answers true from its sixth call on.
void VCardTest::stopLeavesNothing()
{
    const QString data = folder("stopped");
    writeCustomerFolder(data, {fields({"1", "01.01.2020", "", "Alt"})});
    const QByteArray before = testing::readBytes(data + "clients.csv");
    QByteArray file;
    for (int i = 0; i < 10; ++i)
        file += card("N:N" + QByteArray::number(i) + ";;;;\nCATEGORIES:P\n");
    testing::writeBytes(m_dir.path() + "/stopped.vcf", file);
    CustomerStore store;
    store.load(data + "clients.csv");
    CustomerImport import(m_dir.path() + "/stopped.vcf", store, data);
    int cardsSeen = 0;
    QVERIFY_THROWS_EXCEPTION(ImportStopped, import.run(ExistingCards::Skip, data + "clients.csv",
                                                       [&] { return ++cardsSeen > 5; }));
    // After the stop, the file, the two store lines (header and one customer) and the folder must
    // all be unchanged.
    QCOMPARE(testing::readBytes(data + "clients.csv"), before);
    QCOMPARE(store.lineCount(), 2);
    QCOMPARE(QDir(data).entryList(QDir::Files | QDir::Hidden), QStringList{"clients.csv"});

    // The check reading every card first stops between cards as well.
    CustomerImport checked(m_dir.path() + "/stopped.vcf", store, data);
    cardsSeen = 0;
    QVERIFY_THROWS_EXCEPTION(ImportStopped, checked.check([&] { return ++cardsSeen > 5; }));
    // Six calls: five answered false, and the sixth stopped the check.
    QCOMPARE(cardsSeen, 6);
    QCOMPARE(testing::readBytes(data + "clients.csv"), before);
}

// order holds store line indices, where 1 is the first customer after the header. So {3, 2, 1}
// writes C, B, A.
void VCardTest::exportInListOrderWithDistinctUids()
{
    const QString data = folder("order");
    writeCustomerFolder(data, {fields({"7", "", "", "A"}), fields({"8", "", "", "B"}), fields({"7", "", "", "C"})},
                        {{"8", {"P1", "P2"}}});
    CustomerStore store;
    store.load(data + "clients.csv");
    const std::vector<qint32> order{3, 2, 1};
    QCOMPARE(exportCustomers(store, &order, data, data + "out.vcf"), 3);
    const QByteArray out = testing::readBytes(data + "out.vcf");
    const QList<CardCustomer> cards = readAll(out);
    QCOMPARE(cards.size(), 3);
    QCOMPARE(cards[0].fields[PosName] + cards[1].fields[PosName] + cards[2].fields[PosName], QString("CBA"));
    // The product file of number 8 belongs to B, the middle card.
    QCOMPARE(cards[1].products, QStringList({"P1", "P2"}));
    // The two customers numbered 7 get different UIDs; each stays the same at the next export.
    const QRegularExpression uid("UID:(\\S+)");
    QStringList uids;
    for (auto it = uid.globalMatch(QString::fromUtf8(out)); it.hasNext();)
        uids << it.next().captured(1);
    // In file order the expected UIDs are customerUid("7", 1) for C, customerUid("8") for B and
    // customerUid("7", 2) for A.
    QCOMPARE(uids, QStringList({QString::fromLatin1(customerUid("7", 1)), QString::fromLatin1(customerUid("8")),
                                QString::fromLatin1(customerUid("7", 2))}));
    QVERIFY(customerUid("7", 1) != customerUid("7", 2));
}

// Only a date written exactly in the current locale's short format is expected as ISO. Any other
// text passes through unchanged, whether another language's date, a date without leading zeros, a
// date with a time, or plain words.
void VCardTest::exportedDateOfEntry_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("exported");
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("short date") << german << "14.03.2024" << "2024-03-14";
    QTest::newRow("short date, English") << english << "3/14/2024" << "2024-03-14";
    QTest::newRow("another language's short date") << english << "14.03.2024" << "14.03.2024";
    QTest::newRow("not as the short format writes it") << german << "1.3.2024" << "1.3.2024";
    QTest::newRow("with a time of day") << german << "14.03.2024 10:15:00" << "14.03.2024 10:15:00";
    QTest::newRow("no date") << german << "seit 1999" << "seit 1999";
}

void VCardTest::exportedDateOfEntry()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, stored);
    QFETCH(QString, exported);
    // The locale is switched only for the export. It is reset to German before the checks, because
    // a failing QCOMPARE returns early and would otherwise leave later tests with the wrong
    // locale.
    platform::datefmt::setLocale(locale);
    const QString data = folder("dates");
    // The same date twice, another between: each card carries its own.
    writeCustomerFolder(data, {fields({"1", stored}), fields({"2", "02.01.2020"}), fields({"3", stored})});
    CustomerStore store;
    store.load(data + "clients.csv");
    exportCustomers(store, nullptr, data, data + "out.vcf");
    platform::datefmt::setLocale(QLocale(QLocale::German, QLocale::Germany));
    QList<QByteArray> dates;
    // Splitting on LF leaves the CR, which trimmed() removes before comparing.
    for (const QByteArray& line : testing::readBytes(data + "out.vcf").split('\n'))
        if (line.startsWith("X-KTX-DATE:"))
            dates << line;
    QCOMPARE(dates.size(), 3);
    QCOMPARE(dates[0].trimmed(), "X-KTX-DATE:" + exported.toUtf8());
    QCOMPARE(dates[1].trimmed(), QByteArray(locale.language() == QLocale::German ? "X-KTX-DATE:2020-01-02" : "X-KTX-DATE:02.01.2020"));
    QCOMPARE(dates[2].trimmed(), "X-KTX-DATE:" + exported.toUtf8());
}

KTX_TEST_MAIN(VCardTest)
} // namespace tst_vcard

#include "tst_vcard.moc"
