/*
 * Shows the dialog service's questions as Qt modal boxes and file dialogs over the window that
 * parentWindow() finds, and returns the answers as MsgResult values or optional strings. Each
 * entry point first asks ending(). Once shutdown is requested no dialog opens, a message goes to
 * standard error instead, and the caller gets the negative answer or std::nullopt. A cancelled or
 * closed dialog likewise yields nullopt.
 */
#include "platform/gui/qt_dialogs.h"

#include "platform/gui/qt_language.h"
#include "platform/shutdown.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <cstdio>

namespace platform {

QWidget* QtDialogs::parentWindow()
{
    // A modal dialog comes first, so a question asked over it sits on top of it. With no active
    // window the result is null and the box opens on its own.
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

namespace {

QString defaultCaption(MsgKind kind)
{
    const bool german = qtLanguage() == 0;
    switch (kind) {
    // This caption is the same word in both languages.
    case MsgKind::Information: return QStringLiteral("Information");
    case MsgKind::Warning: return german ? QStringLiteral("Warnung") : QStringLiteral("Warning");
    case MsgKind::Error: return german ? QStringLiteral("Fehler") : QStringLiteral("Error");
    case MsgKind::Confirmation: return german ? QStringLiteral("Bestätigen") : QStringLiteral("Confirm");
    }
    // Reached only for a value outside the enum; the empty caption is then used as it is.
    return {};
}

QString startPath(const FileDialogRequest& r)
{
    // Folder "/tmp" with file "a.txt" gives "/tmp/a.txt"; without a file name the dialog starts in
    // the folder itself.
    if (r.fileName.isEmpty())
        return r.folder;
    return QDir(r.folder).filePath(r.fileName);
}

// Once the program is ending nobody is there to answer: no box opens, and
// what it would have said goes to standard error so that a failure while
// closing is not lost.
bool ending(const QString& caption = {}, const QString& text = {})
{
    if (!shutdownRequested())
        return false;
    if (!text.isEmpty()) {
        // Newlines become spaces, so each message stays on one line of standard error, e.g.
        // "Error: first second".
        QString line = caption.isEmpty() ? text : caption + QStringLiteral(": ") + text;
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    }
    return true;
}

} // namespace

QString QtDialogs::toQtFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts pair up as a description and its patterns, so "Texte|*.txt;*.log|Alle|*.*" gives
    // "Texte (*.txt *.log);;Alle (*)". A trailing part without a partner is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1String("*.*"), QLatin1String("*"));
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out.join(QLatin1String(";;"));
}

MsgResult QtDialogs::message(MsgKind kind, const QString& caption, const QString& text,
                             MsgButtons buttons)
{
    // The caption and text are passed so that they reach standard error instead of the box.
    if (ending(caption, text))
        return negativeAnswer(buttons);
    QMessageBox box(parentWindow());
    box.setWindowTitle(caption.isEmpty() ? defaultCaption(kind) : caption);
    box.setText(text);
    switch (kind) {
    case MsgKind::Information: box.setIcon(QMessageBox::Information); break;
    case MsgKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNoDefaultNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Enter then answers No rather than Yes.
        box.setDefaultButton(QMessageBox::No);
        break;
    }
    // Cancel, like any button not listed here, falls through to the answer below.
    switch (box.exec()) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    default: break;
    }
    // Closing the box with Escape or its close button answers No where there is no Cancel.
    return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoDefaultNo ? MsgResult::No
                                                                                 : MsgResult::Cancel;
}

std::optional<QString> QtDialogs::inputText(const QString& caption, const QString& prompt,
                                            const QString& initial)
{
    if (ending())
        return std::nullopt;
    bool ok = false;
    const QString text = QInputDialog::getText(parentWindow(), caption, prompt, QLineEdit::Normal,
                                               initial, &ok);
    // ok is false only when the dialog is cancelled; OK on an empty field returns an empty string,
    // not nullopt.
    if (!ok)
        return std::nullopt;
    return text;
}

std::optional<QString> QtDialogs::openFile(const FileDialogRequest& request)
{
    if (ending())
        return std::nullopt;
    const QString path = QFileDialog::getOpenFileName(parentWindow(), request.caption,
                                                      startPath(request), toQtFilter(request.filter));
    // The file dialog reports a cancel as an empty path.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::saveFile(const FileDialogRequest& request)
{
    if (ending())
        return std::nullopt;
    const QString path = QFileDialog::getSaveFileName(parentWindow(), request.caption,
                                                      startPath(request), toQtFilter(request.filter));
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::chooseFolder(const QString& caption, const QString& folder)
{
    if (ending())
        return std::nullopt;
    const QString path = QFileDialog::getExistingDirectory(parentWindow(), caption, folder);
    // An empty path here also means the dialog was cancelled.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace platform
