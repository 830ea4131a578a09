// Text files: encodings, line ends, byte-exact round trips and atomic writes.
#include "platform/atomic_file.h"
#include "platform/errors.h"
#include "platform/text_file.h"
#include "test_env.h"

#include <algorithm>

#include <QDir>

#include <sys/stat.h>

namespace tst_text_file {

using namespace platform;

// Every slot works on files under the isolated home's root, named through path(). Each _data slot
// feeds its twin once per row.
class TextFileTest : public QObject {
    Q_OBJECT

    QString path(const QString& name) const { return testing::isolatedHome().root() + "/" + name; }

private slots:
    void parse_data();
    void parse();
    void utf8Shape_data();
    void utf8Shape();
    void everyAnsiByteSurvives();
    void unchangedWriteIsByteExact_data();
    void unchangedWriteIsByteExact();
    void unrepresentableCharacterSwitchesToUtf8();
    void unmarkedUtf8StaysUnmarked();
    void linesThatWouldReadBackDifferently_data();
    void linesThatWouldReadBackDifferently();
    void newFileIsAnsiWithCrLf();
    void oddUtf16AndGarbageDoNotCrash();
    void atomicWriteKeepsOldFileOnFailure();
    void atomicWriteModeIgnoresUmask();
    void readErrorsNameTheFile();
};

void TextFileTest::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("lf");

    // Encodings travel through the data table as int and are compared as int in parse().
    const int ansi = int(TextEncoding::Ansi);
    // Empty input gives no lines, with Windows-1252 and the CR LF style as the defaults.
    QTest::newRow("empty") << QByteArray() << QStringList() << ansi << false;
    QTest::newRow("one line, no end") << QByteArray("a;b") << QStringList{"a;b"} << ansi << false;
    // A trailing CR LF only ends the last line; finalBreak records it instead of an extra empty
    // line.
    QTest::newRow("final CR LF makes no extra line") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << ansi << false;
    QTest::newRow("inner empty line") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"} << ansi << false;
    // A lone CR LF is therefore one empty line, not zero lines.
    QTest::newRow("only a line end") << QByteArray("\r\n") << QStringList{""} << ansi << false;
    // In a CR LF file only the CR LF pair splits lines; a bare CR or LF stays in the text.
    QTest::newRow("lone CR and LF stay in the line")
        << QByteArray("a\rb\nc\r\nd") << QStringList{"a\rb\nc", "d"} << ansi << false;
    // Breaks made of bare LF make the file LF style.
    QTest::newRow("LF file") << QByteArray("a\nb\n") << QStringList{"a", "b"} << ansi << true;
    QTest::newRow("cp1252 umlauts and euro")
        << QByteArray("M\xfc" "ller;\x80") << QStringList{QString::fromUtf8("Müller;€")} << ansi << false;
    QTest::newRow("utf8 mark") << QByteArray("\xEF\xBB\xBF" "\xC5\x81" "\xC3\xB3" "d\xC5\xBA\r\n")
                               << QStringList{QString::fromUtf8("Łódź")} << int(TextEncoding::Utf8) << false;
    QTest::newRow("utf8 without mark, as Linux editors save")
        << QByteArray("M\xC3\xBCller;\xE2\x82\xAC\n") << QStringList{QString::fromUtf8("Müller;€")}
        << int(TextEncoding::Utf8Unmarked) << true;
    // A byte that is invalid as UTF-8 makes the whole file Windows-1252, so the valid UTF-8 pair
    // on the first line reads back as two characters.
    QTest::newRow("utf8 bytes next to a cp1252 byte")
        << QByteArray("\xC3\xBC\r\n\xFC") << QStringList{QString::fromUtf8("Ã¼"), QString::fromUtf8("ü")}
        << ansi << false;
    // With a mark, a sequence cut off by CR LF still ends its line at the pair, and each broken
    // byte becomes U+FFFD; the lone LF after it stays inside the line.
    QTest::newRow("utf8 cut off before a line end")
        << QByteArray("\xEF\xBB\xBF" "a\xE2\x82\r\n\xC3\nb") << QStringList{QString::fromUtf8("a\uFFFD\uFFFD"), QString::fromUtf8("\uFFFD\nb")}
        << int(TextEncoding::Utf8) << false;
    // Without a mark, a sequence truncated at the end rules out UTF-8, and the file falls back to
    // Windows-1252.
    QTest::newRow("utf8 cut off at the end")
        << QByteArray("\xC3\xBC\xE2\x82") << QStringList{QString::fromUtf8("Ã¼â‚")} << ansi << false;
    // The explicit length is needed because the UTF-16 bytes contain NULs.
    QTest::newRow("utf16le mark") << QByteArray("\xFF\xFE" "a\0\r\0\n\0b\0", 10)
                                  << QStringList{"a", "b"} << int(TextEncoding::Utf16LE) << false;
    QTest::newRow("utf16be mark") << QByteArray("\xFE\xFF\0a\0\r\0\n\0b", 10)
                                  << QStringList{"a", "b"} << int(TextEncoding::Utf16BE) << false;
}

void TextFileTest::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(int, encoding);
    QFETCH(bool, lf);
    const TextFileData data = parseText(bytes);
    QCOMPARE(data.lines, lines);
    // Lines decoded one by one are what the file's whole text splits into.
    qsizetype mark = 0;
    // detectText reports the mark's length through mark, so the mark is skipped before the
    // whole-text decode.
    const TextEncoding detected = codec::detectText(bytes, &mark);
    TextFormat wholeFormat;
    // wholeFormat only collects what splitLines finds about line ends; its encoding is never
    // compared.
    QCOMPARE(splitLines(codec::decode(QByteArrayView(bytes).sliced(mark), detected), &wholeFormat), data.lines);
    // Without lines there is no break to compare, so finalBreak is checked only when lines exist.
    if (!lines.isEmpty())
        QCOMPARE(data.format.finalBreak, wholeFormat.finalBreak);
    QCOMPARE(int(data.format.encoding), encoding);
    // lf is true only for the LF rows; every other row expects the CR LF style.
    QCOMPARE(data.format.lineBreak == LineBreak::Lf, lf);
}

void TextFileTest::utf8Shape_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("shape");
    // utf8Shape has three outcomes: pure ASCII, valid multi-byte UTF-8, or invalid.
    const int ascii = int(Utf8Shape::Ascii), utf8 = int(Utf8Shape::Utf8), invalid = int(Utf8Shape::Invalid);
    QTest::newRow("empty") << QByteArray() << ascii;
    // ASCII longer than a word, and multi-byte text after a word of ASCII, cover input that does
    // not fit in a single machine word.
    QTest::newRow("ASCII, longer than a word") << QByteArray("0123456789abcdef;x\r\n") << ascii;
    QTest::newRow("two bytes") << QByteArray("\xC3\xA4") << utf8;
    QTest::newRow("three bytes after a word of ASCII") << QByteArray("01234567\xE2\x82\xAC") << utf8;
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << utf8;
    QTest::newRow("highest code point") << QByteArray("\xF4\x8F\xBF\xBF") << utf8;
    QTest::newRow("cp1252 umlaut") << QByteArray("M\xFCller") << invalid;
    QTest::newRow("lone continuation") << QByteArray("\x80") << invalid;
    // Overlong forms, surrogates, values above U+10FFFF and F5 leads are rejected even though
    // their bytes have lead and continuation shapes.
    QTest::newRow("overlong two bytes") << QByteArray("\xC0\xAF") << invalid;
    QTest::newRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << invalid;
    QTest::newRow("overlong four bytes") << QByteArray("\xF0\x80\x80\xAF") << invalid;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << invalid;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << invalid;
    QTest::newRow("F5 lead") << QByteArray("\xF5\x80\x80\x80") << invalid;
    // A sequence that is cut off, or broken by an ASCII byte, is invalid as a whole, not partly
    // accepted.
    QTest::newRow("cut off") << QByteArray("\xE2\x82") << invalid;
    QTest::newRow("ASCII inside a sequence") << QByteArray("\xE2\x82x") << invalid;
}

void TextFileTest::utf8Shape()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, shape);
    QCOMPARE(int(codec::utf8Shape(bytes)), shape);
    // Qt agrees on what is valid.
    if (shape == int(Utf8Shape::Utf8))
        QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);
    else if (shape == int(Utf8Shape::Invalid))
        QVERIFY(QString::fromUtf8(bytes).contains(QChar(0xFFFD)));
}

void TextFileTest::everyAnsiByteSurvives()
{
    // All 256 byte values (NUL and the five undefined ones included) on a line
    // each, except CR and LF which cannot be inside a CR LF line pair... they can
    // when alone, so they go in as well.
    QByteArray bytes;
    // Each byte value is followed by x and CR LF, so a CR or LF byte stays a lone break character
    // inside its line.
    for (int b = 0; b < 256; ++b) {
        bytes += char(b);
        bytes += "x\r\n";
    }
    const QString file = path("all-bytes.csv");
    testing::writeBytes(file, bytes);
    TextFileData data = readTextFile(file);
    // 256 lines show that no byte split a line; the rewrite with data.format must then restore
    // every byte.
    QCOMPARE(data.lines.size(), 256);
    writeTextFile(file, data.lines, data.format);
    QCOMPARE(testing::readBytes(file), bytes);
    // The bytes that are invalid as UTF-8 keep the detection at Windows-1252.
    QCOMPARE(int(data.format.encoding), int(TextEncoding::Ansi));
}

void TextFileTest::unchangedWriteIsByteExact_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The rows cover each encoding, files with and without a final break, and a lone CR in a CR LF
    // file, which the stored format must reproduce.
    QTest::newRow("ansi, no final end") << QByteArray("a\r\nb");
    QTest::newRow("ansi, final end") << QByteArray("a\x81\x8d\x8f\x90\x9d\r\nb\r\n");
    QTest::newRow("utf8") << QByteArray("\xEF\xBB\xBF" "a\r\n\xC3\xA4\r\n");
    QTest::newRow("utf8 without mark") << QByteArray("a\n\xC3\xA4\n\xF0\x9F\x98\x80");
    QTest::newRow("utf16le") << QByteArray("\xFF\xFE" "a\0\r\0\n\0", 8);
    QTest::newRow("lf style") << QByteArray("a\nb\n");
    QTest::newRow("lone cr in crlf file") << QByteArray("a\rb\r\nc\r\n");
}

void TextFileTest::unchangedWriteIsByteExact()
{
    QFETCH(QByteArray, bytes);
    const QString file = path("roundtrip.txt");
    testing::writeBytes(file, bytes);
    TextFileData data = readTextFile(file);
    // Writing back with the format that was read must restore the mark, the line style and the
    // final break byte for byte.
    writeTextFile(file, data.lines, data.format);
    QCOMPARE(testing::readBytes(file), bytes);
}

void TextFileTest::unrepresentableCharacterSwitchesToUtf8()
{
    const QString file = path("polish.csv");
    testing::writeBytes(file, "M\xfcller\r\n");
    TextFileData data = readTextFile(file);
    // The appended line cannot be held in Windows-1252. writeTextFile updates data.format, which
    // is why the encoding is checked after the call.
    data.lines << QString::fromUtf8("Wałęsa");
    writeTextFile(file, data.lines, data.format);
    QCOMPARE(int(data.format.encoding), int(TextEncoding::Utf8));
    // The earlier Windows-1252 line is re-encoded as UTF-8 behind a mark, and every line keeps its
    // CR LF.
    QCOMPARE(testing::readBytes(file), QByteArray("\xEF\xBB\xBF" "M\xC3\xBCller\r\nWa\xC5\x82\xC4\x99sa\r\n"));
    QCOMPARE(readTextFile(file).lines, data.lines);
}

void TextFileTest::unmarkedUtf8StaysUnmarked()
{
    const QString file = path("linux.txt");
    testing::writeBytes(file, "Hallo $Prename,\nGr\xC3\xBC\xC3\x9F" "e\n");
    TextFileData data = readTextFile(file);
    QCOMPARE(data.lines, (QStringList{"Hallo $Prename,", QString::fromUtf8("Grüße")}));
    data.lines << QString::fromUtf8("Łódź");
    // writeTextFile reports through data.format whether the encoding changed; new non-Windows-1252
    // text keeps the unmarked UTF-8 and the LF style.
    writeTextFile(file, data.lines, data.format);
    QCOMPARE(int(data.format.encoding), int(TextEncoding::Utf8Unmarked));
    // No mark is added and the final LF stays.
    QCOMPARE(testing::readBytes(file), QByteArray("Hallo $Prename,\nGr\xC3\xBC\xC3\x9F" "e\n\xC5\x81\xC3\xB3" "d\xC5\xBA\n"));
}

void TextFileTest::linesThatWouldReadBackDifferently_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<bool>("lf");
    QTest::addColumn<bool>("finalBreak");
    QTest::addColumn<QByteArray>("bytes");
    const int ansi = int(TextEncoding::Ansi);
    // "Ã¼" is C3 BC in Windows-1252: without a mark that reads back as "ü".
    QTest::newRow("cp1252 bytes that are UTF-8")
        << QStringList{QString::fromUtf8("Ã¼"), "x"} << ansi << false << true
        << QByteArray("\xEF\xBB\xBF\xC3\x83\xC2\xBC\r\nx\r\n");
    // Another line holds a byte that is invalid as UTF-8, so the reader would not take the file as
    // UTF-8, and unmarked Windows-1252 can stay.
    QTest::newRow("next to a byte that is no UTF-8 it stays cp1252")
        << QStringList{QString::fromUtf8("Ã¼"), QString::fromUtf8("ü")} << ansi << false << true
        << QByteArray("\xC3\xBC\r\n\xFC\r\n");
    // FF FE would be taken for a UTF-16 mark.
    QTest::newRow("cp1252 text starting like a mark")
        << QStringList{QString::fromUtf8("ÿþx")} << ansi << false << true
        << QByteArray("\xEF\xBB\xBF\xC3\xBF\xC3\xBEx\r\n");
    // The output starts with two marks: the reader strips the first and the U+FEFF stays in the
    // line.
    QTest::newRow("UTF-8 text starting with U+FEFF")
        << QStringList{QChar(0xFEFF) + QString("a"), QString::fromUtf8("ü")} << int(TextEncoding::Utf8Unmarked)
        << true << true << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a\n\xC3\xBC\n");
    // A line ending in CR would form CR LF with a following LF, so the writer uses CR LF breaks
    // instead.
    QTest::newRow("LF file, a line ending with CR") << QStringList{"a\r", "b"} << ansi << true << false
                                                    << QByteArray("a\r\r\nb");
    // An empty last line would vanish on reading without a break, so a final CR LF is written
    // despite finalBreak being false.
    QTest::newRow("empty last line") << QStringList{"a", ""} << ansi << false << false << QByteArray("a\r\n\r\n");
    // A single line holding an LF gets a final CR LF, so the file reads as CR LF style and the LF
    // stays inside the line.
    QTest::newRow("only line holds an LF") << QStringList{"a\nb"} << ansi << false << false
                                           << QByteArray("a\nb\r\n");
    // An LF inside a line would end it in an LF file, like a CR at its end.
    QTest::newRow("LF file, an LF inside a line") << QStringList{"a\nb", "c"} << ansi << true << true
                                                  << QByteArray("a\nb\r\nc\r\n");
    // The last line has no break to add, so the earlier break becomes CR LF instead.
    QTest::newRow("LF file, an LF inside the last line") << QStringList{"a", "b\nc"} << ansi << true << false
                                                         << QByteArray("a\r\nb\nc");
    // A CR at the very end has no LF after it to pair with, so the LF style and the missing final
    // break stay.
    QTest::newRow("LF file, CR at the end of the last line stays LF") << QStringList{"a", "b\r"} << ansi << true
                                                                      << false << QByteArray("a\nb\r");
    // A Windows-1252 file switches to marked UTF-8 even when only the last line needs it, and the
    // LF style is kept.
    QTest::newRow("cp1252 file, the last line needs UTF-8")
        << QStringList{QString::fromUtf8("Müller"), QString::fromUtf8("Łódź")} << ansi << true << true
        << QByteArray("\xEF\xBB\xBFM\xC3\xBCller\n\xC5\x81\xC3\xB3" "d\xC5\xBA\n");
    // In a marked UTF-8 CR LF file, lone CR and LF are kept, even an LF at the very end of the
    // last line.
    QTest::newRow("UTF-8 with mark, lone CR and LF") << QStringList{"a\rb", QString::fromUtf8("ü\n")}
                                                     << int(TextEncoding::Utf8) << false << false
                                                     << QByteArray("\xEF\xBB\xBF" "a\rb\r\n\xC3\xBC\n");
    // UTF-16 LE writes its mark first, then every character and break as two bytes.
    QTest::newRow("UTF-16 LE") << QStringList{"a", QString::fromUtf8("ü")} << int(TextEncoding::Utf16LE) << false
                               << true << QByteArray("\xFF\xFE" "a\0\r\0\n\0\xFC\0\r\0\n\0", 14);
}

void TextFileTest::linesThatWouldReadBackDifferently()
{
    QFETCH(QStringList, lines);
    QFETCH(int, encoding);
    QFETCH(bool, lf);
    QFETCH(bool, finalBreak);
    QFETCH(QByteArray, bytes);
    TextFormat format;
    format.encoding = TextEncoding(encoding);
    format.lineBreak = lf ? LineBreak::Lf : LineBreak::CrLf;
    format.finalBreak = finalBreak;
    // given keeps the requested format, because composeText may change format to the one it
    // actually wrote.
    const TextFormat given = format;
    const QByteArray written = composeText(lines, format);
    QCOMPARE(written, bytes);
    // Reading the written bytes back must give exactly the original lines.
    QCOMPARE(parseText(written).lines, lines);

    // Written line by line to a file: the same bytes and the same format.
    TextFormat streamed = given;
    const QString file = path("streamed.txt");
    // The callback form asks for each line by index; it must give the same bytes and leave the
    // same adjusted format as composeText.
    writeTextFile(file, lines.size(), [&](qsizetype i) { return lines[i]; }, streamed);
    QCOMPARE(testing::readBytes(file), bytes);
    QCOMPARE(streamed, format);

    // Lines kept as a store keeps them (Windows-1252 bytes for a Windows-1252
    // file, UTF-8 for the others) follow the same rules.
    const TextEncoding stored = given.encoding == TextEncoding::Ansi ? TextEncoding::Ansi : TextEncoding::Utf8;
    // Rows with a line that Windows-1252 cannot hold stop here, since such a line has no
    // Windows-1252 bytes to store.
    if (!std::all_of(lines.begin(), lines.end(), [&](const QString& l) {
            return stored != TextEncoding::Ansi || codec::representableInAnsi(l);
        }))
        return;
    TextFormat storedFormat = given;
    // writeStoredLines takes each line already encoded, so it must reach the same bytes and the
    // same format from bytes alone.
    writeStoredLines(file, lines.size(), [&](qsizetype i) { return codec::encode(lines[i], stored); }, storedFormat);
    QCOMPARE(testing::readBytes(file), bytes);
    QCOMPARE(storedFormat, format);
}

void TextFileTest::newFileIsAnsiWithCrLf()
{
    const QString file = path("new.txt");
    // Without a given format the file is Windows-1252 with CR LF; the empty last line still ends
    // with its own CR LF.
    writeTextFile(file, {QString::fromUtf8("Grüße"), ""});
    QCOMPARE(testing::readBytes(file), QByteArray("Gr\xfc\xdf" "e\r\n\r\n"));
}

void TextFileTest::oddUtf16AndGarbageDoNotCrash()
{
    // Five bytes leave an odd trailing byte after the UTF-16 mark; parsing must still give one
    // line that starts with a.
    const TextFileData odd = parseText(QByteArray("\xFF\xFE" "a\0b", 5));
    QCOMPARE(odd.lines.size(), 1);
    QCOMPARE(odd.lines[0].left(1), QString("a"));
    QByteArray garbage;
    // The fixed arbitrary byte pattern only has to parse and compose back to the same bytes.
    for (int i = 0; i < 100000; ++i)
        garbage += char((i * 7919) % 256);
    const TextFileData g = parseText(garbage);
    QVERIFY(!g.lines.isEmpty());
    TextFormat f = g.format;
    // f is a copy because composeText may adjust the format it receives.
    QCOMPARE(composeText(g.lines, f), garbage);
}

void TextFileTest::atomicWriteKeepsOldFileOnFailure()
{
    const QString file = path("keep.txt");
    testing::writeBytes(file, "old\r\n");
    {
        // The writer leaves the old file untouched until commit; the check below also requires
        // that no hidden .keep.txt* file remains beside it.
        AtomicFileWriter writer(file);
        writer.write("half of the new");
        // Destroyed without commit, as after an error part-way.
    }
    QCOMPARE(testing::readBytes(file), QByteArray("old\r\n"));
    QCOMPARE(QDir(testing::isolatedHome().root()).entryList({".keep.txt*"}, QDir::Hidden | QDir::Files),
             QStringList());
    // A folder that does not exist: the write fails with the file's name.
    try {
        writeFileAtomically(path("missing/x.txt"), "data");
        QFAIL("write into a missing folder succeeded");
    } catch (const FileError& e) {
        // The thrown FileError's message must name the path that failed.
        QVERIFY(e.message().contains("missing/x.txt"));
    }
}

void TextFileTest::atomicWriteModeIgnoresUmask()
{
    // With umask 0 the process mask removes no bits, so exactly 0600 shows the explicit mode was
    // applied.
    const mode_t old = ::umask(0);
    const QString file = path("secret.ini");
    writeFileAtomically(file, "x", 0600u);
    ::umask(old);
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    // Only the permission bits are compared, because st_mode also holds the file type.
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
    // A rewrite without a mode keeps the file's bits.
    writeFileAtomically(file, "y");
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t(0600));
}

void TextFileTest::readErrorsNameTheFile()
{
    try {
        // Reading a missing file throws FileError, and its message names the file.
        readTextFile(path("nope.csv"));
        QFAIL("reading a missing file succeeded");
    } catch (const FileError& e) {
        QVERIFY(e.message().contains("nope.csv"));
    }
    // A folder passed where a file is expected is rejected with FileError as well.
    QVERIFY_THROWS_EXCEPTION(FileError, readTextFile(testing::isolatedHome().root()));
}

KTX_TEST_MAIN(TextFileTest)
} // namespace tst_text_file

#include "tst_text_file.moc"
