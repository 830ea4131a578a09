// The mail window's message editor: empty the fields, copy, open, save and
// drop message texts.
#include "mailing/gui/new_mail_window.h"

#include "common/trimmed.h"
#include "mailing/editor_text_file.h"
#include "mailing/gui/status_panel.h"
#include "platform/command_guard.h"
#include "platform/dialogs.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPlainTextEdit>

namespace mailing {

void TFormNewMail::ToolButton14Click()
{
    emptyMessageFields();
}

void TFormNewMail::emptyMessageFields()
{
    // The dispatcher empties its fields; the window shows each change.
    Dispatcher.clearMessageFields();
}

void TFormNewMail::ToolButton6Click()
{
    const QString text = Memo2->toPlainText();
    if (!common::isBlank(text))
        QGuiApplication::clipboard()->setText(text);
}

void TFormNewMail::ToolButton19Click()
{
    platform::FileDialogRequest request;
    request.folder = mailListFolder;
    request.filter = QString::fromUtf16(kAllFilesFilter);
    const std::optional<QString> path = platform::dialogs().openFile(request);
    if (path && !isRunActive())
        platform::guarded([&] { loadMessageFile(*path); });
}

void TFormNewMail::loadMessageFile(const QString& path)
{
    // Read first: a file that fails leaves the editor as it was.
    const QString text = loadEditorText(path);
    CurrentMessageFile = path;
    Memo2->setPlainText(text);
}

void TFormNewMail::ToolButton12Click()
{
    const QString text = Memo2->toPlainText();
    if (text.isEmpty())
        return;
    platform::FileDialogRequest request;
    request.filter = QString::fromUtf16(kAllFilesFilter);
    if (CurrentMessageFile.isEmpty()) {
        request.folder = mailListFolder;
    } else {
        const QFileInfo current(CurrentMessageFile);
        request.folder = current.absolutePath();
        request.fileName = current.fileName();
    }
    const std::optional<QString> path = platform::dialogs().saveFile(request);
    if (!path)
        return;
    platform::guarded([&] {
        saveEditorText(*path, text);
        CurrentMessageFile = *path;
    });
}

void TFormNewMail::dropFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // The run shows its own message texts in the field; the status panel
    // says so while it is active.
    if (isRunActive())
        return;
    const QString& first = paths.first();
    if (QFileInfo(first).isDir()) {
        PanelMessage->setText(Texts.folderDropped);
        return;
    }
    platform::guarded([&] { loadMessageFile(first); });
}

} // namespace mailing
