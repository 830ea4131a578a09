// The address printing dialog's run: range check, print dialog, reading the
// customer file, the blocks, progress and cancel.
#include "listing/gui/form_druck.h"

#include "common/app_config.h"
#include "listing/last_printer.h"
#include "platform/command_guard.h"
#include "platform/dialogs.h"
#include "platform/gui/print_targets.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace listing {

namespace {

// Mirrors a run into the progress bar and lets the dialog handle input
// between rows of blocks, so its cancel button works.
class ProgressHost final : public AddressPrintObserver {
public:
    explicit ProgressHost(TFormDruck& form)
        : m_form(form)
    {
    }
    void runStarted(qsizetype maximum) override
    {
        // A range of 0 to 0 would show a busy bar: a run of nothing is an empty one.
        m_form.ProgressBar1->setRange(0, std::max(int(maximum), 1));
        m_form.ProgressBar1->setValue(0);
    }
    bool rowPrinted(qsizetype position) override
    {
        m_form.ProgressBar1->setValue(int(position));
        QCoreApplication::processEvents();
        return !m_form.PrintCancelled;
    }

private:
    TFormDruck& m_form;
};

} // namespace

void TFormDruck::BitBtn1Click()
{
    if (m_running)
        return;
    if (!CheckBox1->isChecked() && !isPrintRangeValid(Edit1->text(), Edit2->text())) {
        platform::dialogs().message(platform::MsgKind::Error, QString(), Texts.rangeError, platform::MsgButtons::Ok);
        return;
    }
    BitBtn2->setEnabled(true);
    PrintAddresses();
}

void TFormDruck::BitBtn2Click()
{
    PrintCancelled = true;
}

AddressPrintRun TFormDruck::runFor(const customers::CustomerStore& file) const
{
    AddressPrintRun run;
    run.file = &file;
    run.range = resolvePrintRange(CheckBox1->isChecked(), Edit1->text(), Edit2->text(), file.lineCount() - 1);
    run.layout = addressLayoutFor(Sprache, RadioUS->isChecked());
    run.offsetMm = common::config::printOffsetMm();
    return run;
}

void TFormDruck::previewRun(platform::PrintTarget& target) const
{
    customers::CustomerStore file;
    file.load(KDatei);
    printAddressBlocks(target, runFor(file));
}

void TFormDruck::setRunning(bool running)
{
    m_running = running;
    BitBtn1->setEnabled(!running);
    if (!running)
        BitBtn2->setEnabled(false);
}

void TFormDruck::PrintAddresses()
{
    PrintCancelled = false;
    Memokunden.clear();
    setRunning(true);
    platform::guarded([&] {
        platform::PrintRequest request;
        request.document = QLatin1String(kAddressJobTitle);
        request.orientation = platform::PageOrientation::Portrait;
        request.language = Sprache;
        request.preview = [this](platform::PrintTarget& target) { previewRun(target); };
        request.lastUsed = lastPrinter(DatPfad, Printout::Labels);
        const std::optional<platform::PrintChoice> choice = platform::dialogs().choosePrinter(request);
        if (!choice)
            return;
        Memokunden.load(KDatei);
        if (Memokunden.lineCount() == 0) {
            platform::dialogs().message(platform::MsgKind::Warning, Texts.noDataCaption, Texts.noData,
                                        platform::MsgButtons::Ok);
            return;
        }
        const std::unique_ptr<platform::PrintTarget> target = platform::makePrintTarget(*choice, Sprache);
        ProgressHost host(*this);
        printAddressBlocks(*target, runFor(Memokunden), &host);
        rememberPrinter(DatPfad, Printout::Labels, choice->remembered());
    });
    setRunning(false);
    Memokunden.clear();
    // The cancel button is the dialog's cancel button: the dialog closes
    // once the cancelled run has ended.
    if (PrintCancelled)
        done(QDialog::Rejected);
}

} // namespace listing
