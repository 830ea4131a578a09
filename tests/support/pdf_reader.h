#pragma once
// Reads back the PDF files the printouts write, with poppler-utils: the
// words and lines with their positions (pdftotext -bbox-layout), the pages,
// their size and the title (pdfinfo), the embedded fonts (pdffonts) and a
// page rendered in grey (pdftoppm). Positions are in points from the page's
// top-left corner. A tool that fails fails the running test.
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace testing {

// Points per millimetre.
inline constexpr double kPtPerMm = 72.0 / 25.4;

struct PdfBox {
    int page = 0; // 1-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct PdfDocument {
    int pages = 0;
    QSizeF pageSize; // points, of the first page
    QString title;
    QList<PdfBox> words;
    QList<PdfBox> lines; // each line's words joined by a blank

    static PdfDocument read(const QString& path);

    QStringList lineTexts(int page) const;
    // The first word or line with this exact text on a page (0: any page).
    std::optional<PdfBox> word(const QString& text, int page = 0) const;
    std::optional<PdfBox> line(const QString& text, int page = 0) const;
};

QStringList pdfFontNames(const QString& path);

// A page in 8-bit grey: 255 white.
struct GreyPage {
    int width = 0, height = 0;
    double dpi = 0;
    QByteArray pixels;
    int at(int x, int y) const { return quint8(pixels[qsizetype(y) * width + x]); }
    // Darkest pixel in a rectangle given in points.
    int darkest(double x1, double y1, double x2, double y2) const;
};

GreyPage renderPdfPage(const QString& path, int page, int dpi);

} // namespace testing
