// What the mail and dial buttons hand to the desktop.
#include "test_env.h"

#include "customers/contact_urls.h"

namespace tst_contact_urls {

using namespace customers;

class TestContactUrls : public QObject {
    Q_OBJECT

private slots:
    void digits_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("digits");
        // The two literals join into "490301234567": every ASCII digit of the field, in order,
        // while plus, parentheses, blanks, slash and dash are dropped.
        QTest::newRow("international") << "+49 (0)30 / 123-456 7" << "49030123456" "7";
        QTest::newRow("plain") << "0301234" << "0301234";
        QTest::newRow("letters only") << "call office" << "";
        QTest::newRow("symbols only") << "+() -/" << "";
        QTest::newRow("empty") << "" << "";
        // Only ASCII 0 to 9 count. The two leading digits from another script are dropped like
        // letters, so only "5" is left.
        QTest::newRow("other digits are not 0-9") << QString::fromUtf8("٣٤5") << "5";
    }
    void digits()
    {
        QFETCH(QString, field);
        QFETCH(QString, digits);
        QCOMPARE(DigitsOnly(field), digits);
    }

    void mailto_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("url");
        QTest::newRow("plain") << "anna@example.org" << "mailto:anna@example.org";
        // Blanks around the address are not trimmed. They are percent-encoded as %20 and stay in
        // the path.
        QTest::newRow("blanks kept, encoded") << " anna@example.org " << "mailto:%20anna@example.org%20";
        // Question mark, equals sign and ampersand come back percent-encoded, so the whole text
        // stays one address and adds no subject or body.
        QTest::newRow("no parameters smuggled in")
            << "a@b.de?subject=x&body=y" << "mailto:a@b.de%3Fsubject%3Dx%26body%3Dy";
        QTest::newRow("no second recipient") << "a@b.de,c@d.de" << "mailto:a@b.de%2Cc@d.de";
        QTest::newRow("fragment and percent") << "a#1%@b.de" << "mailto:a%231%25@b.de";
        QTest::newRow("umlaut as UTF-8") << QString::fromUtf8("jörg@b.de") << "mailto:j%C3%B6rg@b.de";
    }
    void mailto()
    {
        QFETCH(QString, address);
        QFETCH(QString, url);
        const QUrl built = mailtoUrl(address);
        // These checks together require that every character of the address, including # and %,
        // ended up in the path and not in a query or fragment.
        QVERIFY(built.isValid());
        QCOMPARE(built.toString(QUrl::FullyEncoded), url);
        QCOMPARE(built.scheme(), QString("mailto"));
        QVERIFY(!built.hasQuery());
        QVERIFY(!built.hasFragment());
    }

    void tel_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("url");
        QTest::newRow("local") << "030 / 123-456" << "tel:030123456";
        QTest::newRow("global: the plus stays") << "+49 30 1234" << "tel:+49301234";
        // The plus is kept when no digit stands before it, even inside parentheses. Compare the
        // last row, where a plus after "030" is dropped.
        QTest::newRow("global in parentheses") << "(+49) 30 1234" << "tel:+49301234";
        QTest::newRow("blanks before the plus") << "  +1 555 0100" << "tel:+15550100";
        QTest::newRow("international prefix stays digits") << "0049 30 1234" << "tel:004930" "1234";
        QTest::newRow("a plus after the first digit is dropped") << "030+1234" << "tel:0301234";
    }
    void tel()
    {
        QFETCH(QString, field);
        QFETCH(QString, url);
        // dialString reduces the field to what is dialled, and telUrl wraps that, so each row
        // checks both steps together.
        QCOMPARE(telUrl(dialString(field)).toString(QUrl::FullyEncoded), url);
    }
};

KTX_TEST_MAIN(TestContactUrls)
} // namespace tst_contact_urls

#include "tst_contact_urls.moc"
