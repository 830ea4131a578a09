/*
 * Turns a PDF into data tests can check by running the poppler tools and parsing what they print:
 * pdfinfo gives the page count, size and title, pdftotext -bbox-layout the word and line boxes,
 * pdffonts the font names and pdftoppm a grey bitmap. Each tool goes through run, which fails the
 * test and returns empty output when the tool fails, so the parsers then see nothing. Lookups
 * search the collected boxes in document order.
 */
#include "pdf_reader.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace testing {

namespace {

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    // Each tool gets two minutes. A crash, a timeout or a non-zero exit all count as failure.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        const QString why = QStringLiteral("%1 %2 failed: %3")
                                .arg(program, arguments.join(' '), QString::fromLocal8Bit(p.readAllStandardError()));
        QTest::qFail(qPrintable(why), __FILE__, __LINE__);
        return {};
    }
    return p.readAllStandardOutput();
}

PdfBox box(const QXmlStreamAttributes& a, int page)
{
    PdfBox b;
    b.page = page;
    // A missing or unreadable coordinate becomes 0.
    b.xMin = a.value(QLatin1String("xMin")).toDouble();
    b.yMin = a.value(QLatin1String("yMin")).toDouble();
    b.xMax = a.value(QLatin1String("xMax")).toDouble();
    b.yMax = a.value(QLatin1String("yMax")).toDouble();
    return b;
}

std::optional<PdfBox> find(const QList<PdfBox>& boxes, const QString& text, int page)
{
    // Returns the first box in document order whose text matches exactly; page 0 matches every
    // page.
    for (const PdfBox& b : boxes)
        if (b.text == text && (page == 0 || b.page == page))
            return b;
    return std::nullopt;
}

} // namespace

PdfDocument PdfDocument::read(const QString& path)
{
    PdfDocument doc;
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}));
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const QRegularExpression size(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpression title(QStringLiteral("^Title:\\s+(.*)$"), QRegularExpression::MultilineOption);
    // A field pdfinfo did not print leaves its value at 0 or empty, because the match then
    // captures nothing.
    doc.pages = pages.match(info).captured(1).toInt();
    const auto s = size.match(info);
    doc.pageSize = QSizeF(s.captured(1).toDouble(), s.captured(2).toDouble());
    doc.title = title.match(info).captured(1).trimmed();

    QXmlStreamReader xml(run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), path, QStringLiteral("-")}));
    // Page elements are counted as they open, so the first page is 1 and each word and line
    // carries the page it sits on.
    int page = 0;
    PdfBox line;
    QStringList lineWords;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("page")) {
                ++page;
            } else if (xml.name() == QLatin1String("line")) {
                // The line's box comes from its own attributes. Its text is filled in only when
                // the line element ends.
                line = box(xml.attributes(), page);
                lineWords.clear();
            } else if (xml.name() == QLatin1String("word")) {
                PdfBox word = box(xml.attributes(), page);
                // readElementText leaves the reader on the word's end element, so the loop carries
                // on after the word.
                word.text = xml.readElementText();
                lineWords << word.text;
                doc.words.append(word);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("line")) {
            line.text = lineWords.join(QLatin1Char(' '));
            doc.lines.append(line);
        }
    }
    return doc;
}

QStringList PdfDocument::lineTexts(int page) const
{
    QStringList out;
    for (const PdfBox& l : lines)
        if (l.page == page)
            out << l.text;
    return out;
}

std::optional<PdfBox> PdfDocument::word(const QString& text, int page) const
{
    return find(words, text, page);
}

std::optional<PdfBox> PdfDocument::line(const QString& text, int page) const
{
    return find(lines, text, page);
}

QStringList pdfFontNames(const QString& path)
{
    const QStringList rows = QString::fromUtf8(run(QStringLiteral("pdffonts"), {path})).split(QLatin1Char('\n'));
    QStringList names;
    // Each remaining row yields its text up to the first blank.
    for (qsizetype i = 2; i < rows.size(); ++i) // after the heading and its rule
        if (!rows[i].trimmed().isEmpty())
            names << rows[i].section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    return names;
}

int GreyPage::darkest(double x1, double y1, double x2, double y2) const
{
    // This converts points to pixels. At 144 dpi the scale is 2, so x from 10 to 20 points covers
    // pixel columns 20 to 39.
    const double scale = dpi / 72.0;
    int result = 255;
    // Bounds are clamped to the bitmap. A rectangle that is empty or lies outside the bitmap
    // returns 255, white.
    for (int y = std::max(0, int(y1 * scale)); y < std::min(height, int(y2 * scale)); ++y)
        for (int x = std::max(0, int(x1 * scale)); x < std::min(width, int(x2 * scale)); ++x)
            result = std::min(result, at(x, y));
    return result;
}

GreyPage renderPdfPage(const QString& path, int page, int dpi)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // -singlefile makes pdftoppm write prefix.pgm without a page number, and -gray gives one byte
    // per pixel.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi),
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), path, prefix});
    QFile f(prefix + QStringLiteral(".pgm"));
    GreyPage grey;
    grey.dpi = dpi;
    // When the tool wrote nothing, the page comes back with zero width and height and no pixels.
    if (!f.open(QIODevice::ReadOnly))
        return grey;
    // "P5\n<width> <height>\n255\n" and the bytes.
    const QByteArray bytes = f.readAll();
    qsizetype pos = 0;
    QList<QByteArray> fields;
    // Reads the four header fields: the magic, width, height and maximum value.
    while (fields.size() < 4) {
        while (pos < bytes.size() && QChar::isSpace(bytes[pos]))
            ++pos;
        const qsizetype start = pos;
        while (pos < bytes.size() && !QChar::isSpace(bytes[pos]))
            ++pos;
        fields << bytes.mid(start, pos - start);
    }
    grey.width = fields[1].toInt();
    grey.height = fields[2].toInt();
    // pos stands on the single whitespace after the maximum value. The pixels start one byte later
    // and span width times height bytes.
    grey.pixels = bytes.mid(pos + 1, qsizetype(grey.width) * grey.height);
    return grey;
}

} // namespace testing
