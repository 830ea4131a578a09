// Measures the printouts into PDF files (offscreen, no display needed):
//   the customer list of all records (landscape table pages),
//   the address blocks of the first N records (12 to a page),
// and for each its anchor: QPainter on a QPdfWriter drawing exactly the same
// strings at the same places (the text already shortened to its cells), with
// nothing else around it - the PDF engine's limit for that output. The
// strings are collected first, outside the measurement.
// Each run is a child process of its own: time, pages, pages per second, and
// peak memory, also what the run added to the memory it had after loading the
// file. A smaller run of each shows whether memory grows with the pages.
// Usage: bench_printing [records=500000] [blocks=10000]
#include "bench_support.h"
#include "customers/customer_store.h"
#include "listing/address_printout.h"
#include "listing/customer_file_list_source.h"
#include "listing/list_printout.h"
#include "platform/gui/print_fonts.h"
#include "platform/gui/print_targets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextStream>

#include <vector>

namespace {

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * 4096 / (1024.0 * 1024.0);
}

// The first rows of a list.
class FirstRows final : public listing::ListPrintSource {
public:
    FirstRows(const listing::ListPrintSource& source, qsizetype rows)
        : m_source(source)
        , m_rows(std::min(rows, source.rowCount()))
    {
    }
    int columnCount() const override { return m_source.columnCount(); }
    QString columnCaption(int c) const override { return m_source.columnCaption(c); }
    int columnWidth(int c) const override { return m_source.columnWidth(c); }
    qsizetype rowCount() const override { return m_rows; }
    QString cellText(qsizetype r, int c) const override { return m_source.cellText(r, c); }

private:
    const listing::ListPrintSource& m_source;
    qsizetype m_rows;
};

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// What a printout drew, as the PDF engine gets it: lines and texts in device
// pixels of the sheet (text at its baseline), with the fonts and pages.
struct Drawing {
    struct Op {
        qint32 x1, y1, x2, y2; // a line; a text's baseline start in x1, y1
        qint32 textAt = -1;    // a text: where it starts in `texts`, else -1
        qint32 length = 0;
        qint16 font = 0;
        bool newPage = false;
    };
    std::vector<Op> ops;
    QString texts;
    QList<platform::PrintFont> fonts;
    platform::PageOrientation orientation = platform::PageOrientation::Portrait;
};

// A canvas that measures as the PDF target's does and notes what would be
// drawn instead of drawing it.
class CapturingCanvas final : public platform::PrintCanvas {
public:
    CapturingCanvas(Drawing& out, QPdfWriter& probe, platform::PageMetrics metrics)
        : m_out(out)
        , m_probe(probe)
        , m_metrics(metrics)
    {
        setFont(m_font);
    }
    platform::PageMetrics metrics() const override { return m_metrics; }
    void setFont(const platform::PrintFont& font) override
    {
        m_font = font;
        m_fm.emplace(QFont(platform::printQFont(font), &m_probe), &m_probe);
        m_fontIndex = qint16(m_out.fonts.indexOf(font));
        if (m_fontIndex < 0) {
            m_fontIndex = qint16(m_out.fonts.size());
            m_out.fonts.append(font);
        }
    }
    platform::PrintFont font() const override { return m_font; }
    int textWidth(const QString& text) override { return m_fm->horizontalAdvance(text); }
    int textHeight(const QString&) override { return m_fm->ascent() + m_fm->descent(); }
    QString fitText(const QString& text, int width) override
    {
        if (text.isEmpty() || m_fm->horizontalAdvance(text) <= width)
            return text;
        return m_fm->elidedText(text, Qt::ElideRight, std::max(width, 0));
    }
    void line(int x1, int y1, int x2, int y2) override
    {
        const int dx = m_metrics.offsetX, dy = m_metrics.offsetY;
        add({x1 + dx, y1 + dy, x2 + dx, y2 + dy});
    }
    void textOut(int x, int y, const QString& text) override
    {
        if (text.isEmpty())
            return;
        Drawing::Op op{x + m_metrics.offsetX, y + m_metrics.offsetY + m_fm->ascent(), 0, 0};
        op.textAt = qint32(m_out.texts.size());
        op.length = qint32(text.size());
        m_out.texts += text;
        add(op);
    }
    void newPage() override
    {
        ++m_page;
        m_pageBegun = true;
    }
    int pageNumber() const override { return m_page; }

private:
    void add(Drawing::Op op)
    {
        op.font = m_fontIndex;
        op.newPage = m_pageBegun;
        m_pageBegun = false;
        m_out.ops.push_back(op);
    }

    Drawing& m_out;
    QPdfWriter& m_probe;
    platform::PageMetrics m_metrics;
    platform::PrintFont m_font;
    std::optional<QFontMetrics> m_fm;
    qint16 m_fontIndex = 0;
    int m_page = 1;
    bool m_pageBegun = false;
};

// The PDF file's pages as the PDF target sets them up: A4, 1200 dpi, the
// whole sheet painted, a 10-point margin.
void setUpPage(QPdfWriter& w, platform::PageOrientation orientation)
{
    w.setResolution(1200);
    QPageLayout layout(QPageSize(QPageSize::A4),
                       orientation == platform::PageOrientation::Landscape ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Point);
    layout.setMode(QPageLayout::FullPageMode);
    w.setPageLayout(layout);
}

class CapturingTarget final : public platform::PrintTarget {
public:
    explicit CapturingTarget(Drawing& out)
        : m_out(out)
        , m_probe(QStringLiteral("/dev/null"))
    {
    }
    platform::PrintCanvas& beginJob(const QString&, platform::PageOrientation orientation) override
    {
        m_out.orientation = orientation;
        setUpPage(m_probe, orientation);
        const int margin = int(std::lround(10 * 1200 / 72.0));
        platform::PageMetrics m{m_probe.width() - 2 * margin, m_probe.height() - 2 * margin, margin, margin, 1200, 1200};
        m_canvas.emplace(m_out, m_probe, m);
        return *m_canvas;
    }
    void endJob() override {}

private:
    Drawing& m_out;
    QPdfWriter m_probe;
    std::optional<CapturingCanvas> m_canvas;
};

// The anchor: the drawing on a QPdfWriter, nothing else. Returns the pages.
int drawAnchor(const Drawing& d, const QString& pdf)
{
    QFile file(pdf);
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setTitle(QStringLiteral("anchor"));
    setUpPage(writer, d.orientation);
    QPainter painter(&writer);
    painter.setPen(QPen(Qt::black, 0));
    QList<QFont> fonts;
    for (const platform::PrintFont& f : d.fonts)
        fonts.append(QFont(platform::printQFont(f), &writer));
    int pages = 1;
    int font = -1;
    for (const Drawing::Op& op : d.ops) {
        if (op.newPage) {
            writer.newPage();
            ++pages;
        }
        if (op.textAt < 0) {
            painter.drawLine(op.x1, op.y1, op.x2, op.y2);
            continue;
        }
        if (op.font != font) {
            font = op.font;
            painter.setFont(fonts[font]);
        }
        painter.drawText(QPoint(op.x1, op.y1), QString::fromRawData(d.texts.constData() + op.textAt, op.length));
    }
    return pages;
}

// One measurement; prints "ms pages peakMb addedMb cpuSeconds".
int child(const QStringList& args)
{
    const QString kind = args[0];
    const QString pdf = args[1];
    customers::CustomerStore store;
    store.load(args[2]);
    const qsizetype count = args[3].toLongLong();
    const listing::CustomerFileListSource all(store, 0);
    const FirstRows rows(all, count);
    const listing::AddressPrintRun blocks{&store, {1, count}, listing::AddressLayout::German, {}};
    // The anchors' strings are collected before the clock starts.
    Drawing drawing;
    if (kind.startsWith(QLatin1String("anchor-"))) {
        CapturingTarget capture(drawing);
        if (kind == QLatin1String("anchor-list"))
            listing::PrintListView(capture, rows, QStringLiteral("Kundenliste"));
        else
            listing::printAddressBlocks(capture, blocks);
    }
    const double base = residentMb();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer t;
    t.start();
    int pages = 0;
    if (kind == QLatin1String("list")) {
        platform::PdfFileTarget target(pdf);
        pages = listing::PrintListView(target, rows, QStringLiteral("Kundenliste"));
    } else if (kind == QLatin1String("addresses")) {
        platform::PdfFileTarget target(pdf);
        pages = listing::printAddressBlocks(target, blocks).pages;
    } else {
        pages = drawAnchor(drawing, pdf);
    }
    const double ms = t.nsecsElapsed() / 1e6;
    QTextStream(stdout) << ms << ' ' << pages << ' ' << bench::peakMb() << ' ' << bench::peakMb() - base << ' '
                        << cpuSeconds() - cpuBefore << '\n';
    return 0;
}

struct Figures {
    double ms = 0;
    int pages = 0;
    double peakMb = 0;
    double addedMb = 0;
    double cpu = 0;
    qint64 pdfBytes = 0;
};

Figures measure(const QStringList& args)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + args);
    p.waitForFinished(-1);
    const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
    if (f.size() < 5)
        return {};
    return {f[0].toDouble(), f[1].toInt(), f[2].toDouble(), f[3].toDouble(), f[4].toDouble(), QFileInfo(args[1]).size()};
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList args = QGuiApplication::arguments().mid(1);
    if (args.value(0) == QLatin1String("--child"))
        return child(args.mid(1));

    QTextStream out(stdout);
    const int records = args.size() > 0 ? args[0].toInt() : 500000;
    const int blocks = args.size() > 1 ? args[1].toInt() : 10000;
    QTemporaryDir tmp;
    if (!bench::generateFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/gen_customers"), tmp.path(),
                               records)) {
        out << "generator failed\n";
        return 1;
    }
    const QString file = tmp.filePath(QStringLiteral("clients.csv"));
    const QString pdf = tmp.filePath(QStringLiteral("out.pdf"));

    auto report = [&](const QString& what, const Figures& f, const Figures* anchor = nullptr) {
        out << qSetFieldWidth(44) << Qt::left << what << qSetFieldWidth(0) << QString::number(f.ms / 1000, 'f', 2)
            << " s (CPU " << QString::number(f.cpu, 'f', 2) << " s)  " << f.pages << " pages  "
            << QString::number(f.pages / (f.ms / 1000), 'f', 0) << " pages/s  peak " << QString::number(f.peakMb, 'f', 0)
            << " MB (+" << QString::number(f.addedMb, 'f', 0) << " MB while printing)  PDF "
            << QString::number(f.pdfBytes / 1e6, 'f', 1) << " MB";
        if (anchor && anchor->ms > 0)
            out << "  = " << QString::number(f.ms / anchor->ms, 'f', 2) << " x the anchor (CPU "
                << QString::number(f.cpu / anchor->cpu, 'f', 2) << " x)";
        out << Qt::endl;
    };

    const QString count = QString::number(blocks);
    const Figures blocksSmall = measure({"addresses", pdf, file, QString::number(blocks / 10)});
    report(QStringLiteral("%1 address blocks").arg(blocks / 10), blocksSmall);
    const Figures blocksAnchor = measure({"anchor-addresses", pdf, file, count});
    report(QStringLiteral("anchor: the same %1 blocks' strings").arg(blocks), blocksAnchor);
    const Figures blocksRun = measure({"addresses", pdf, file, count});
    report(QStringLiteral("%1 address blocks").arg(blocks), blocksRun, &blocksAnchor);

    const Figures listSmall = measure({"list", pdf, file, QString::number(records / 10)});
    report(QStringLiteral("customer list, first %1 records").arg(records / 10), listSmall);
    const Figures listAnchor = measure({"anchor-list", pdf, file, QString::number(records)});
    report(QStringLiteral("anchor: the same %1 rows' strings").arg(records), listAnchor);
    const Figures listRun = measure({"list", pdf, file, QString::number(records)});
    report(QStringLiteral("customer list of %1 records").arg(records), listRun, &listAnchor);
    return 0;
}
