// The product box (the catalogue) and the shown customer's product list.
#include "customers/gui/kunde.h"

#include "common/trimmed.h"
#include "customers/product_files.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace customers {

using namespace customers;

namespace {

// The list as it stands, non-breaking spaces included: toPlainText() would
// turn them into blanks, and the product file must keep its lines as they are.
QString productListText(const QPlainTextEdit* memo)
{
    QString text = memo->document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

} // namespace

void TFormKunde::LoadProductCatalogue()
{
    ComboBox1->clear();
    ComboBox1->addItems(readProductCatalogue(Paths.productCatalogue));
    ComboBox1->setCurrentIndex(-1);
}

void TFormKunde::ComboBox1Select(int index)
{
    if (index < 0)
        return;
    const QString item = ComboBox1->itemText(index);
    const QString list = productListText(Memo1);
    if (!productListAccepts(list, item))
        return;
    QTextCursor end(Memo1->document());
    end.movePosition(QTextCursor::End);
    end.insertText(list.isEmpty() || list.endsWith(QLatin1Char('\n')) ? item : QLatin1Char('\n') + item);
    Memo1->document()->setModified(true);
}

void TFormKunde::emptyProductList()
{
    Memo1->clear();
    Memo1->document()->setModified(false);
}

void TFormKunde::fillProductList(bool lookUpEmptyNumber)
{
    const QString number = EditNumber->text();
    if (!lookUpEmptyNumber && common::isBlank(number))
        return;
    if (const auto lines = readProductFile(Paths.dataFolder, number)) {
        Memo1->setPlainText(lines->join(QLatin1Char('\n')));
        Memo1->document()->setModified(false);
    }
}

void TFormKunde::saveProductList()
{
    const QString list = productListText(Memo1);
    if (common::isBlank(list))
        return; // an emptied list keeps the file as it was
    writeProductFile(Paths.dataFolder, EditNumber->text(), list);
}

} // namespace customers
