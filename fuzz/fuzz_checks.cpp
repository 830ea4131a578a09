#include "fuzz_checks.h"

#include "app/main_settings.h"
#include "common/record_fields.h"
#include "common/trimmed.h"
#include "customers/customer_record.h"
#include "customers/customer_store.h"
#include "customers/product_files.h"
#include "customers/vcard_reader.h"
#include "customers/vcard_writer.h"
#include "mailing/mail_settings.h"
#include "mailing/recipient_list.h"
#include "mailing/settings_file.h"
#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/text_codec.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace fuzz {

namespace {

using platform::TextEncoding;
using platform::Utf8Shape;
namespace codec = platform::codec;

#define FUZZ_EXPECT(condition, what)                                                                 \
    do {                                                                                             \
        if (!(condition))                                                                            \
            throw Failure(std::string(what) + " (" __FILE__ ":" + std::to_string(__LINE__) + ")"); \
    } while (0)

// Files the checks go through, on tmpfs where there is one. The program's
// folders point there too, so nothing reaches the real home.
const QString& scratch()
{
    static const QString path = [] {
        const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm")
                                                                                 : QDir::tempPath();
        static QTemporaryDir dir(base + QStringLiteral("/ktxfuzz-XXXXXX"));
        if (!dir.isValid())
            throw Failure("no scratch folder");
        QDir(dir.path()).mkpath(QStringLiteral("data"));
        platform::folders::setUserAppData(dir.path());
        platform::folders::setCommonAppData(dir.path());
        return dir.path() + QLatin1Char('/');
    }();
    return path;
}

QString scratchFile(const QString& name)
{
    return scratch() + name;
}

void writeRaw(const QString& path, QByteArrayView bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes.data(), bytes.size()) != bytes.size())
        throw Failure("cannot write a scratch file");
}

// Whether a file's bytes come back unchanged after a read and an unchanged
// write: not where decoding had to replace something (invalid UTF-8 behind a
// mark, an odd byte of UTF-16).
bool decodesExactly(QByteArrayView bytes)
{
    qsizetype mark = 0;
    switch (codec::detectText(bytes, &mark)) {
    case TextEncoding::Utf8: return codec::utf8Shape(bytes.sliced(mark)) != Utf8Shape::Invalid;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: return (bytes.size() - mark) % 2 == 0;
    default: return true;
    }
}

bool isUtf16(QByteArrayView bytes)
{
    const TextEncoding e = codec::detect(bytes);
    return e == TextEncoding::Utf16LE || e == TextEncoding::Utf16BE;
}

// Lines as an edit box gives them: the text cut at line ends, none left inside.
QStringList typedLines(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char('\r'));
    return t.split(QLatin1Char('\n'));
}

QString withoutLineBreaks(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// ---------------------------------------------------------------------------

void checkTextDecoder(QByteArrayView in)
{
    // The UTF-8 test agrees with Qt's decoder.
    const QString asUtf8 = codec::decode(in, TextEncoding::Utf8);
    switch (codec::utf8Shape(in)) {
    case Utf8Shape::Ascii:
        for (char c : in)
            FUZZ_EXPECT(static_cast<unsigned char>(c) < 0x80, "ASCII shape with a high byte");
        break;
    case Utf8Shape::Utf8: FUZZ_EXPECT(asUtf8.toUtf8() == in, "valid UTF-8 that Qt does not decode exactly"); break;
    case Utf8Shape::Invalid: FUZZ_EXPECT(asUtf8.toUtf8() != in, "invalid UTF-8 that Qt decodes exactly"); break;
    }
    // Split at any ASCII byte, the shapes of the pieces combine to the whole's.
    for (qsizetype i = 0; i < in.size(); i += 1 + in.size() / 7) {
        if (static_cast<unsigned char>(in[i]) >= 0x80)
            continue;
        FUZZ_EXPECT(codec::combine(codec::utf8Shape(in.first(i)), codec::utf8Shape(in.sliced(i)))
                        == codec::utf8Shape(in),
                    "pieces' shapes do not combine to the whole");
    }
    // Every Windows-1252 byte survives.
    FUZZ_EXPECT(codec::encode(codec::decode(in, TextEncoding::Ansi), TextEncoding::Ansi) == in,
                "Windows-1252 bytes lost");

    // An unchanged file comes back byte for byte, and what is written reads
    // back as the same lines.
    const platform::TextFileData data = platform::parseText(in);
    platform::TextFormat format = data.format;
    const QByteArray again = platform::composeText(data.lines, format);
    if (decodesExactly(in))
        FUZZ_EXPECT(again == in && format == data.format, "unchanged text file not written back byte for byte");
    FUZZ_EXPECT(platform::parseText(again).lines == data.lines, "written lines read back differently");

    // Lines as typed, written as a new file, read back unchanged.
    const QStringList typed = typedLines(asUtf8);
    platform::TextFormat fresh;
    FUZZ_EXPECT(platform::parseText(platform::composeText(typed, fresh)).lines == typed,
                "typed lines in a new file read back differently");
}

void checkCustomerFile(QByteArrayView in)
{
    const QString file = scratchFile(QStringLiteral("clients.csv"));
    const QString copy = scratchFile(QStringLiteral("clients-copy.csv"));
    writeRaw(file, in);
    customers::CustomerStore store;
    store.load(file);
    const QStringList lines = store.lines();
    FUZZ_EXPECT(lines.size() == store.lineCount(), "line count");
    // The same lines as every other reader of text files sees (UTF-16 is
    // held as UTF-8, which cannot keep a lone surrogate).
    if (!isUtf16(in))
        FUZZ_EXPECT(lines == platform::parseText(in).lines, "the store splits or decodes differently");

    for (const QString& line : lines)
        customers::joinCustomerFields(customers::splitCustomerLine(line));

    // An unchanged write is byte for byte.
    store.save(copy);
    if (!isUtf16(in))
        FUZZ_EXPECT(platform::readWholeFile(copy) == in, "unchanged customer file not written back byte for byte");

    // The search finds the first line holding a piece of a line.
    if (!lines.isEmpty() && codec::utf8Shape(in) != Utf8Shape::Invalid) {
        const QString& sample = lines[lines.size() / 2];
        QString needle = sample.mid(sample.size() / 3, 1 + sample.size() / 4);
        // What a user types holds whole characters, never half a surrogate pair.
        if (!needle.isEmpty() && needle.front().isLowSurrogate())
            needle.remove(0, 1);
        if (!needle.isEmpty() && needle.back().isHighSurrogate())
            needle.chop(1);
        if (!needle.isEmpty()) {
            qsizetype expected = -1;
            for (qsizetype i = 0; i < lines.size() && expected < 0; ++i)
                if (lines[i].contains(needle))
                    expected = i;
            FUZZ_EXPECT(store.find(needle, 0) == expected, "search finds another line");
        }
    }

    // Edits as the editor makes them (no line breaks in a field), written
    // and read back.
    customers::CustomerFields fields = customers::splitCustomerLine(lines.value(1));
    for (QString& v : fields)
        v = withoutLineBreaks(v);
    store.replace(1, customers::joinCustomerFields(fields));
    fields[customers::PosName] = in.size() % 3 == 0 ? QStringLiteral("Dvořák")
                                 : in.size() % 3 == 1 ? QStringLiteral("Ã¼ber")
                                                      : QStringLiteral("Müller");
    store.append(customers::joinCustomerFields(fields));
    if (store.lineCount() > 3)
        store.remove(2);
    store.save(file);
    customers::CustomerStore reread;
    reread.load(file);
    FUZZ_EXPECT(reread.lines() == store.lines(), "edited customer file reads back differently");
}

void checkRecordSplit(QByteArrayView in)
{
    for (const QString& line : {QString::fromUtf8(in), codec::decode(in, TextEncoding::Ansi)}) {
        const common::RecordSlots cells = common::splitRecordLine(line);
        const customers::CustomerFields fields = customers::splitCustomerLine(line);
        for (int k = 0; k < common::kRecordSlotCount; ++k) {
            FUZZ_EXPECT(common::ExtractField(line, k) == common::trimmed(cells[k]), "field and slot differ");
            FUZZ_EXPECT(fields[k] == cells[k], "customer split and record split differ");
        }
        common::ExtractField(line, -1);
        common::ExtractField(line, 100000);

        // A joined line splits back into its trimmed values.
        const QString joined = common::joinRecordSlots(cells);
        if (common::isBlank(cells[2])) {
            FUZZ_EXPECT(joined.isEmpty(), "a row without address is joined");
        } else {
            const common::RecordSlots back = common::splitRecordLine(joined);
            for (int k = 0; k < common::kRecordSlotCount; ++k)
                FUZZ_EXPECT(back[k] == common::trimmed(cells[k]), "joined cells split differently");
        }
        const customers::CustomerFields customerBack =
            customers::splitCustomerLine(customers::joinCustomerFields(fields));
        for (int k = 0; k < customers::kFieldCount; ++k)
            FUZZ_EXPECT(customerBack[k] == common::trimmed(fields[k]), "joined customer splits differently");

        // A row the dispatcher writes back parses to the same columns.
        const mailing::RecipientRow row = mailing::parseRecipientRow(line);
        const mailing::RecipientRow rowBack = mailing::parseRecipientRow(mailing::dispatchedRowLine(row));
        FUZZ_EXPECT(rowBack.name == row.name && rowBack.firstName == row.firstName && rowBack.email == row.email
                        && rowBack.subject == row.subject && rowBack.textFile == row.textFile
                        && rowBack.sent == row.sent && rowBack.attachment == row.attachment,
                    "dispatched row parses differently");
        mailing::editorRowLine(row);
    }
}

void checkRecipientList(QByteArrayView in)
{
    const QString path = scratchFile(QStringLiteral("sendlist.csv"));
    writeRaw(path, in);
    mailing::RecipientList list = mailing::readRecipientList(path);
    FUZZ_EXPECT(list.lines == platform::parseText(in).lines, "list lines");
    // The dispatcher's pass: rows with an address get their marker.
    QList<mailing::RecipientRow> rows;
    for (qsizetype i = 0; i < list.lines.size(); ++i) {
        mailing::RecipientRow row = mailing::parseRecipientRow(list.lines[i]);
        if (!common::isBlank(row.email)) {
            row.sent = i % 2 ? QStringLiteral("14.03.2024 10:15:32") : QStringLiteral(" Zdeněk: 550 refused");
            list.lines[i] = mailing::dispatchedRowLine(row);
        }
        rows.append(row);
    }
    mailing::writeRecipientList(path, list);
    const mailing::RecipientList again = mailing::readRecipientList(path);
    FUZZ_EXPECT(again.lines == list.lines, "marked list reads back differently");
    for (qsizetype i = 0; i < again.lines.size(); ++i)
        FUZZ_EXPECT(mailing::parseRecipientRow(again.lines[i]).sent == rows[i].sent, "marker lost");
}

void checkSettingsFile(QByteArrayView in)
{
    const QByteArray key = mailing::settingsCipherKey();
    mailing::decodeSettingsBytes(in, key);

    // Its lines as both windows read them.
    const QString path = scratchFile(QStringLiteral("duvoruza.ini"));
    writeRaw(path, in);
    try {
        mailing::LoadMailSettings(path);
    } catch (const platform::ConvertError&) {
        // A language line that is no number: the box says so.
    }
    app::MainSettings main;
    try {
        app::ReadMainSettings(main, path);
    } catch (const platform::ConvertError&) {
    }
    for (const QString& line : mailing::decodeSettingsBytes(in, key))
        mailing::scheduleValue(line);

    // Settings as the windows store them (13 lines, the schedule lines always
    // hold a date), with printable texts from the input, read back as they
    // were. (The garbled-text test cannot tell every enciphered text from a
    // readable one: a text of hardly anything but line ends enciphers to
    // mostly printable bytes. The windows never write such a file.)
    QStringList texts;
    for (const QString& line : codec::decode(in, TextEncoding::Ansi).split(QLatin1Char('\n'))) {
        QString kept;
        for (QChar c : line)
            if (c.unicode() >= 32 && c.unicode() <= 126)
                kept += c;
        texts << kept;
    }
    const QString noSchedule = mailing::scheduleText(0);
    const QStringList plain{texts.value(0), texts.value(1), texts.value(2), texts.value(3), texts.value(1),
                            texts.value(4), texts.value(5), texts.value(6), QString::number(in.size() % 2),
                            noSchedule, noSchedule, QString::number(in.size() % 3 ? 0 : 1), QStringLiteral(" ")};
    FUZZ_EXPECT(mailing::decodeSettingsBytes(mailing::encodeSettingsLines(plain, key), key) == plain,
                "enciphered settings read back differently");
}

void checkProductFiles(QByteArrayView in)
{
    const QString folder = scratch() + QStringLiteral("data/");
    const QString text = QString::fromUtf8(in);

    // The customer number names the file: never a path outside the folder.
    if (const auto path = customers::productFilePath(folder, text.section(QLatin1Char('\n'), 0, 0))) {
        FUZZ_EXPECT(QFileInfo(*path).absolutePath() + QLatin1Char('/') == folder, "product file outside the folder");
        FUZZ_EXPECT(path->endsWith(QLatin1String("product.dat")), "product file name");
    }

    // A product file and the catalogue as found on disk.
    const QString file = folder + QStringLiteral("7product.dat");
    writeRaw(file, in);
    const QStringList lines = platform::parseText(in).lines;
    FUZZ_EXPECT(customers::readProductFile(folder, QStringLiteral("7")) == lines, "product file lines");
    FUZZ_EXPECT(customers::readProductCatalogue(file) == lines, "catalogue lines");

    // The list as typed in the product box, written over that file.
    QString typed = text;
    typed.remove(QLatin1Char('\r'));
    customers::writeProductFile(folder, QStringLiteral("7"), typed);
    FUZZ_EXPECT(customers::readProductFile(folder, QStringLiteral("7")) == customers::productListLines(typed),
                "typed product list reads back differently");
}

// What may stand in a field of the customer file (and a product's line).
bool fitsCustomerFile(const QString& value, bool product)
{
    if (value != common::trimmed(value))
        return false;
    for (const QChar c : value)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || (!product && c == QLatin1Char(';')))
            return false;
    return true;
}

void checkVCardReader(QByteArrayView in)
{
    namespace vcard = customers::vcard;
    QByteArray converted;
    QByteArrayView data = in;
    if (std::optional<QByteArray> utf8 = vcard::utf16AsUtf8(in)) {
        converted = std::move(*utf8);
        data = converted;
    }
    // Any bytes end in cards or a ReadError naming a place in the file.
    QList<vcard::CardCustomer> cards;
    try {
        vcard::Reader reader(data);
        vcard::CardCustomer card;
        while (reader.next(card)) {
            FUZZ_EXPECT(card.card == reader.cards() && card.line >= 1, "card and line");
            for (const QString& v : card.fields)
                FUZZ_EXPECT(fitsCustomerFile(v, false), "a field the customer file cannot hold");
            for (const QString& p : card.products)
                FUZZ_EXPECT(!p.isEmpty() && fitsCustomerFile(p, true), "a product line the product file cannot hold");
            if (cards.size() < 200)
                cards << card;
        }
    } catch (const vcard::ReadError& e) {
        FUZZ_EXPECT(e.line() >= 0 && e.card() >= 0 && !e.message().isEmpty(), "error without a place");
        return;
    }

    // The cards written again read back as the same customers, in lines of
    // at most 75 octets that never cut a UTF-8 sequence.
    QByteArray out;
    for (const vcard::CardCustomer& card : cards)
        vcard::appendCard(out, card.fields, card.products, vcard::customerUid(card.fields[customers::PosNumber]));
    for (const QByteArray& line : out.split('\n')) {
        FUZZ_EXPECT(line.isEmpty() || line.endsWith('\r'), "line without CR LF");
        FUZZ_EXPECT(line.size() <= 76, "line longer than 75 octets");
        FUZZ_EXPECT(codec::utf8Shape(line) != Utf8Shape::Invalid, "a folded line cuts a UTF-8 sequence");
    }
    vcard::Reader again(out);
    vcard::CardCustomer back;
    for (const vcard::CardCustomer& card : cards) {
        FUZZ_EXPECT(again.next(back), "a written card is missing");
        for (int k = 0; k < customers::kFieldCount; ++k)
            FUZZ_EXPECT(back.fields[k] == card.fields[k], "a written card reads back differently");
        FUZZ_EXPECT(back.products == card.products, "written products read back differently");
    }
    FUZZ_EXPECT(!again.next(back), "more cards written than read");
}

} // namespace

const std::vector<Target>& targets()
{
    static const std::vector<Target> all{
        {"text_decoder", checkTextDecoder},     {"customer_file", checkCustomerFile},
        {"record_split", checkRecordSplit},     {"recipient_list", checkRecipientList},
        {"settings_file", checkSettingsFile},   {"product_files", checkProductFiles},
        {"vcard_reader", checkVCardReader},
    };
    return all;
}

const Target* findTarget(const QString& name)
{
    for (const Target& t : targets())
        if (name == QLatin1String(t.name))
            return &t;
    return nullptr;
}

} // namespace fuzz
