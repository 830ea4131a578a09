#pragma once
// The printer as the printouts see it: a job on a chosen printer (or PDF
// file), and a canvas that draws on its pages.
//
// Every coordinate is in device pixels of the printable area: the origin is
// the top-left corner of what the printer can print on, x grows to the right
// and y downwards. Text is placed by the top-left corner of its line box
// (ascent above the baseline, descent below), and a line of text is as high
// as the font's ascent plus descent.
//
// The windows and the command line get a canvas over a real printer or a PDF
// file from the window library; the layouts in core only ever see these
// interfaces, so they are tested with a canvas that records what was drawn.
#include <QString>

namespace platform {

enum class PageOrientation { Portrait, Landscape };

// What a job's pages offer, read once the job has begun.
struct PageMetrics {
    int width = 0;   // printable width and height
    int height = 0;
    int offsetX = 0; // the unprintable margin at the left and at the top
    int offsetY = 0;
    int dpiX = 0;    // device pixels per inch
    int dpiY = 0;
};

// Pages of a job, counted from 1: from `from` to `to`, 0 leaving that end
// open; the default is every page.
struct PageRange {
    int from = 0;
    int to = 0;
    bool contains(int page) const { return (from <= 0 || page >= from) && (to <= 0 || page <= to); }
    bool operator==(const PageRange&) const = default;
};

enum class FontFamily {
    Sans,  // Arial, or the metric-compatible Liberation Sans
    Serif, // Times New Roman, or Liberation Serif
};

struct PrintFont {
    FontFamily family = FontFamily::Sans;
    int pointSize = 10;
    bool bold = false;
    bool operator==(const PrintFont&) const = default;
};

class PrintCanvas {
public:
    virtual ~PrintCanvas();

    virtual PageMetrics metrics() const = 0;

    // Font of the text drawn and measured from now on; black.
    virtual void setFont(const PrintFont& font) = 0;
    virtual PrintFont font() const = 0;
    virtual int textWidth(const QString& text) = 0;
    virtual int textHeight(const QString& text) = 0;

    // A line with the thinnest pen the device has.
    virtual void line(int x1, int y1, int x2, int y2) = 0;
    // Text with the top-left corner of its box at (x, y), not clipped.
    virtual void textOut(int x, int y, const QString& text) = 0;
    // The text as it fits into `width` pixels in the font of now: whole when
    // it fits, else cut after a whole character and ended with an ellipsis
    // ("…"); an ellipsis alone, or nothing, when the room is smaller still.
    virtual QString fitText(const QString& text, int width) = 0;

    virtual void newPage() = 0;
    // The page drawn on, counted from 1.
    virtual int pageNumber() const = 0;
    // Whether the page drawn on reaches the output. A job limited to some of
    // its pages (a page range, a preview of a few pages) drops what is drawn
    // on the others, and a printout may skip its work for them.
    virtual bool pageShown() const { return true; }
};

// A printer or file chosen for one job.
class PrintTarget {
public:
    virtual ~PrintTarget();

    // Begins the job: one copy, in this orientation, under this title. The
    // canvas lives until endJob(). Throws AppError when the job cannot begin
    // (printer gone, file not writable).
    virtual PrintCanvas& beginJob(const QString& title, PageOrientation orientation) = 0;
    // Hands the pages over (writes the file). Throws AppError on failure; a
    // job never ended leaves no file behind.
    virtual void endJob() = 0;
};

} // namespace platform
