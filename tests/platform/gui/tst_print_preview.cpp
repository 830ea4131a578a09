// The print preview: the pages on the paper of the choice, a few drawn at a
// time around the page shown, Print and Back.
#include "gui/gui_test_main.h"

#include "platform/gui/print_preview.h"

#include <QLabel>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

namespace tst_print_preview {

namespace {

// A document of `pages` pages with "Page k" on page k; counts the pages
// drawn for real.
struct Document {
    int pages = 0;
    int shown = 0;
    platform::PrintRequest request()
    {
        platform::PrintRequest r;
        r.document = "Test";
        r.language = 1;
        r.preview = [this](platform::PrintTarget& target) {
            platform::PrintCanvas& c = target.beginJob("Test", platform::PageOrientation::Portrait);
            for (int p = 1; p <= pages; ++p) {
                if (p > 1)
                    c.newPage();
                if (c.pageShown())
                    ++shown;
                c.textOut(0, 0, QStringLiteral("Page %1").arg(p));
            }
            target.endJob();
        };
        return r;
    }
};

} // namespace

class TestPrintPreview : public QObject {
    Q_OBJECT

private slots:
    void bigDocumentDrawsOnlyThePagesAroundTheOneShown()
    {
        Document doc{2000};
        platform::PrintPreviewWindow w(doc.request(), platform::PrintChoice::pdf("/nowhere.pdf"));
        w.show();
        QTRY_COMPARE(w.pageCount(), 2000);
        QCOMPARE(doc.shown, platform::PrintPreviewWindow::kPagesDrawn);
        QCOMPARE(w.preview()->pageCount(), platform::PrintPreviewWindow::kPagesDrawn);
        QCOMPARE(w.currentPage(), 1);

        w.showPage(2000); // the last page: the last few drawn
        QCOMPARE(w.currentPage(), 2000);
        QCOMPARE(w.firstDrawnPage(), 1991);
        QCOMPARE(w.preview()->pageCount(), 10);
        QCOMPARE(doc.shown, 20);
        w.showPage(1995); // among those drawn: nothing drawn again
        QCOMPARE(doc.shown, 20);
        QCOMPARE(w.currentPage(), 1995);
        QCOMPARE(w.findChild<QLabel*>("PageLabel")->text(), QString("1995 / 2000"));
    }

    void pageOfTheChoice()
    {
        // The paper chosen in the dialog, not the preview's own default.
        Document doc{1};
        platform::PrintChoice letter = platform::PrintChoice::pdf("/nowhere.pdf");
        letter.paperMm = QSizeF(215.9, 279.4);
        platform::PrintPreviewWindow w(doc.request(), letter);
        QCOMPARE(w.printer()->pageLayout().pageSize().id(), QPageSize::Letter);
        QCOMPARE(w.printableMarginsPt(), QMarginsF(10, 10, 10, 10));
    }

    void printAndBack_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("print") << "PrintButton" << int(QDialog::Accepted);
        QTest::newRow("back") << "BackButton" << int(QDialog::Rejected);
    }
    void printAndBack()
    {
        QFETCH(QString, button);
        QFETCH(int, result);
        Document doc{3};
        platform::PrintPreviewWindow w(doc.request(), platform::PrintChoice::pdf("/nowhere.pdf"));
        QTimer::singleShot(0, &w, [&] { w.findChild<QPushButton*>(button)->click(); });
        QCOMPARE(w.exec(), result);
    }
};

KTX_GUI_TEST_MAIN(TestPrintPreview)
} // namespace tst_print_preview

#include "tst_print_preview.moc"
