#pragma once
// The one way every part of the program asks the operator something: message
// boxes, text input, file and folder choosers. Windows and core logic call
// platform::dialogs(); the program installs the Qt implementation, tests
// install a scripted one that records each question and answers from a queue.
#include "platform/print_canvas.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {

enum class MsgKind { Information, Warning, Error, Confirmation };
// YesNoDefaultNo: Yes and No with No as the default button, so that Enter
// answers No; for a question whose Yes cannot be undone.
enum class MsgButtons { Ok, YesNo, YesNoCancel, OkCancel, YesNoDefaultNo };
enum class MsgResult { Ok, Yes, No, Cancel };

struct FileDialogRequest {
    QString caption;
    QString folder;   // where the dialog starts
    QString fileName; // pre-filled name, may be empty
    QString filter;   // "Alle|*.*" style: description|patterns pairs
};

// What is about to be printed, for the print dialog.
struct PrintRequest {
    QString document; // the job's title
    PageOrientation orientation = PageOrientation::Portrait;
    int language = 0; // of the dialog's own texts: 0 German, any other English
    // Draws the whole document as a job on the target, for a preview; may be
    // empty (no preview offered).
    std::function<void(PrintTarget&)> preview;
    // Where the dialog opens: what PrintChoice::remembered() gave for the
    // last job of this document; empty for the system's default printer.
    QString lastUsed;
};

// The operator's choice: a printer, or a PDF file.
struct PrintChoice {
    enum class Kind { Printer, PdfFile };
    Kind kind = Kind::PdfFile;
    QString printerName; // Printer
    QString pdfPath;     // PdfFile
    QSizeF paperMm;      // the paper chosen in the dialog; empty: the printer's own (A4 for a file)
    PageRange pages; // the pages to print
    // The printer's further settings as the dialog left them, handed on to
    // the job (unset: the printer's default): the print device's duplex,
    // colour mode and paper source values, its resolution, and the print
    // service's own options (tray, pages per sheet...) as name, value pairs.
    std::optional<int> duplex;
    std::optional<int> colorMode;
    std::optional<int> paperSource;
    int resolution = 0;
    QStringList printerOptions;

    static PrintChoice pdf(const QString& path)
    {
        PrintChoice c;
        c.pdfPath = path;
        return c;
    }
    static PrintChoice printer(const QString& name)
    {
        PrintChoice c;
        c.kind = Kind::Printer;
        c.printerName = name;
        return c;
    }

    // What the next print dialog of the same document opens on: the
    // printer's name, or "pdf:" and the file.
    QString remembered() const;
};

class DialogService {
public:
    virtual ~DialogService();

    virtual MsgResult message(MsgKind kind, const QString& caption, const QString& text,
                              MsgButtons buttons) = 0;
    // nullopt when the operator cancels.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& initial) = 0;
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> chooseFolder(const QString& caption, const QString& folder) = 0;
    // nullopt when the operator cancels. Offers PDF even with no printer installed.
    virtual std::optional<PrintChoice> choosePrinter(const PrintRequest& request) = 0;

    // Shorthands.
    void information(const QString& text, const QString& caption = {});
    void warning(const QString& text, const QString& caption = {});
    void error(const QString& text, const QString& caption = {});
    bool confirm(const QString& text, const QString& caption = {}); // Yes/No, true on Yes

    // A question whose Yes keeps the operator's unsaved work ("Save now?").
    // Asked as a confirmation; but once the program is ending (shutdown.h)
    // it is not shown and counts as Yes, and so does a box that was still
    // open when the end came. Every save-before-going-on question uses it,
    // so a signal never drops typed work where saving is allowed.
    MsgResult askToSave(const QString& caption, const QString& text, MsgButtons buttons);
};

// Nobody there to answer: every question is answered negatively (No,
// Cancel, no file), every box is dropped.
class UnattendedDialogs : public DialogService {
public:
    MsgResult message(MsgKind kind, const QString& caption, const QString& text,
                      MsgButtons buttons) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const QString& caption, const QString& folder) override;
    std::optional<PrintChoice> choosePrinter(const PrintRequest& request) override;
};

// The service in use. Never null: until one is installed, an unattended
// service answers every question negatively.
DialogService& dialogs();
// Installs a service (not owned); nullptr restores the silent one.
void setDialogService(DialogService* service);

// The answer of nobody: Ok for Ok, No for Yes/No, Cancel otherwise.
MsgResult negativeAnswer(MsgButtons buttons);

const char* toString(MsgKind kind);
const char* toString(MsgButtons buttons);
const char* toString(MsgResult result);

} // namespace platform
