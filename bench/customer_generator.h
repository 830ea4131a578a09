/*
 * Writes a reproducible customer data folder for benchmarks and manual tests.
 * generateCustomerFolder draws every field from fixed word tables with one generator seeded with
 * 4711, so the same arguments give the same files. The customer file is built whole in memory,
 * header line first and one CRLF-ended line per record, and is written atomically after the loop.
 * Product files are written as their records come up, and a 20-line catalogue goes to config.dat
 * last. GeneratedFiles reports the customer file's path, its size and how many product files were
 * written.
 */
#pragma once
// Realistic customer files for benchmarks and manual tests: German and
// international names with umlauts, companies, addresses, phone numbers, and
// product files for some of the customers.
#include "customers/customer_record.h"
#include "platform/atomic_file.h"
#include "platform/text_codec.h"

#include <QByteArray>
#include <QDir>
#include <QRandomGenerator>
#include <QString>

namespace bench {

// What the generator wrote; bytes counts the customer file only, not the product files or the
// catalogue.
struct GeneratedFiles {
    QString customerFile;
    qint64 bytes = 0;
    int productFiles = 0;
};

inline GeneratedFiles generateCustomerFolder(const QString& folder, int records, int productEvery = 50)
{
    static const char* const surnames[] = {
        "Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner", "Becker", "Schulz",
        "Hoffmann", "Schäfer", "Koch", "Bauer", "Richter", "Klein", "Wolf", "Schröder", "Neumann",
        "Schwarz", "Zimmermann", "Braun", "Krüger", "Hofmann", "Hartmann", "Lange", "Schmitt",
        "Werner", "Krause", "Meier", "Lehmann", "Smith", "Johnson", "Brown", "O'Neill", "Dubois"};
    static const char* const firstNames[] = {
        "Anna", "Jürgen", "Günther", "Sören", "Maria", "Thomas", "Michael", "Andreas", "Stefan",
        "Björn", "Käthe", "Hans-Peter", "Lea", "Jörg", "Ute", "Bärbel", "John", "Mary", "François"};
    static const char* const streets[] = {
        "Hauptstraße", "Bahnhofstraße", "Gartenweg", "Schulstraße", "Am Mühlbach", "Lindenallee",
        "Königsweg", "Dorfplatz", "Rosenstraße", "High Street"};
    static const char* const cities[] = {
        "München", "Köln", "Düsseldorf", "Nürnberg", "Lübeck", "Würzburg", "Berlin", "Hamburg",
        "Göttingen", "Saarbrücken", "Springfield"};
    // Three of the nine entries are empty, so about a third of the customers get no company.
    static const char* const companies[] = {
        "", "", "", "Bäckerei Schmitz GmbH", "Müller & Söhne KG", "Elektro Größ OHG", "IT-Service Kühn",
        "Weingut Fröhlich", "Acme Corp."};
    static const char* const titles[] = {"Herr", "Frau", "Firma"};

    QDir().mkpath(folder);
    // Every draw comes from this one generator in a fixed order, so adding, removing or reordering
    // a draw changes every record after it.
    QRandomGenerator rng(4711);
    auto pick = [&](const auto& array) {
        return QString::fromUtf8(array[rng.bounded(int(std::size(array)))]);
    };

    GeneratedFiles out;
    out.customerFile = QDir(folder).filePath(QStringLiteral("clients.csv"));
    QByteArray data = platform::codec::encode(customers::headerLine(), platform::TextEncoding::Ansi) + "\r\n";
    // Reserves about 160 bytes per record so that appending rarely has to reallocate.
    data.reserve(qsizetype(records) * 160);
    // Records count from 1, so numbers run from 10001 upward; with records at 0 or below only the
    // header line is written.
    for (int i = 1; i <= records; ++i) {
        customers::CustomerFields f;
        const QString number = QString::number(10000 + i);
        const QString surname = pick(surnames);
        const QString first = pick(firstNames);
        f[customers::PosNumber] = number;
        // The upper bounds of bounded are exclusive: day 01 to 28, month 01 to 12, year 1995 to
        // 2026, with day and month padded to two digits.
        f[customers::PosDate] = QStringLiteral("%1.%2.%3")
                                    .arg(rng.bounded(1, 29), 2, 10, QLatin1Char('0'))
                                    .arg(rng.bounded(1, 13), 2, 10, QLatin1Char('0'))
                                    .arg(rng.bounded(1995, 2027));
        f[customers::PosTitle] = pick(titles);
        f[customers::PosName] = surname;
        f[customers::PosFirstName] = first;
        f[customers::PosCompany] = pick(companies);
        f[customers::PosEmail] = QStringLiteral("%1.%2%3@example.com")
                                     .arg(first.toLower().left(3), QString::number(i), surname.left(1).toLower());
        f[customers::PosStreet] = pick(streets);
        f[customers::PosHouseNumber] = QString::number(rng.bounded(1, 200));
        f[customers::PosCountry] = QStringLiteral("DE");
        f[customers::PosPostcode] = QStringLiteral("%1").arg(rng.bounded(10000, 99999));
        f[customers::PosCity] = pick(cities);
        f[customers::PosPhone] = QStringLiteral("+49 (0%1) %2-%3")
                                     .arg(rng.bounded(30, 999)).arg(rng.bounded(100, 9999)).arg(rng.bounded(10, 99));
        f[customers::PosMobile] = QStringLiteral("0171 %1").arg(rng.bounded(1000000, 9999999));
        // Only every seventh record has a fax number: i = 7 gets one, i = 8 an empty field.
        f[customers::PosFax] = (i % 7) ? QString() : QStringLiteral("089 %1").arg(rng.bounded(100000, 999999));
        data += platform::codec::encode(customers::joinCustomerFields(f), platform::TextEncoding::Ansi);
        data += "\r\n";
        // A productEvery of 0 or less writes no product files. With 50, record 50 gets 1 + 50 % 4
        // = 3 lines and record 100 gets 1.
        if (productEvery > 0 && i % productEvery == 0) {
            QByteArray products;
            for (int p = 0; p < 1 + i % 4; ++p)
                products += QStringLiteral("A-%1 Artikel Größe %2\r\n").arg(100 + p).arg(p).toLatin1();
            platform::writeFileAtomically(QDir(folder).filePath(number + QStringLiteral("product.dat")),
                                          platform::codec::encode(QString::fromLatin1(products),
                                                                  platform::TextEncoding::Ansi));
            ++out.productFiles;
        }
    }
    // Written after the loop, so the customer file only appears once all records are built.
    platform::writeFileAtomically(out.customerFile, data);
    QByteArray catalogue;
    for (int p = 0; p < 20; ++p)
        catalogue += platform::codec::encode(QStringLiteral("A-%1 Artikel Größe %2\r\n").arg(100 + p).arg(p),
                                             platform::TextEncoding::Ansi);
    platform::writeFileAtomically(QDir(folder).filePath(QStringLiteral("config.dat")), catalogue);
    out.bytes = data.size();
    return out;
}

} // namespace bench
