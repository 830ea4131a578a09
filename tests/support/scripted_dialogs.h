#pragma once
// Test double of the dialog service: every question is recorded, and answered
// from a queue of expectations set up by the test. A question that does not
// match the next expectation (or comes when none is left) fails the test, and
// so do expectations left unanswered when verify() runs or the double dies.
#include "platform/dialogs.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace testing {

enum class AskType { Message, Input, OpenFile, SaveFile, Folder, Print };

struct Asked {
    AskType type = AskType::Message;
    platform::MsgKind kind = platform::MsgKind::Information;
    platform::MsgButtons buttons = platform::MsgButtons::Ok;
    QString caption; // for a print dialog: the document's title
    QString text;    // message text or input prompt
    QString initial; // input pre-fill, or the start folder of a file dialog
    QString fileName;
    QString filter;
    platform::PageOrientation orientation = platform::PageOrientation::Portrait; // print dialog
    int language = 0;                                                              // print dialog
    QString describe() const;
};

struct Expectation {
    AskType type = AskType::Message;
    std::optional<platform::MsgKind> kind;
    std::optional<platform::MsgButtons> buttons;
    std::optional<QString> caption;
    std::optional<QString> text;          // exact
    std::optional<QString> textContains;  // part of it
    platform::MsgResult answer = platform::MsgResult::Ok;
    std::optional<QString> answerText;    // input/file answers; nullopt cancels
    std::optional<platform::PrintChoice> printAnswer; // print dialog; nullopt cancels
    // Called with the print dialog's request before it is answered (to run its preview, say).
    std::function<void(const platform::PrintRequest&)> onPrint;
    std::function<void()> whileOpen;      // runs while the question is up (what is behind it)
};

class ScriptedDialogs final : public platform::DialogService {
public:
    ScriptedDialogs();  // installs itself as the service
    ~ScriptedDialogs() override;

    // A message box of this kind and exact text, answered with `answer`.
    Expectation& expectMessage(platform::MsgKind kind, const QString& text,
                               platform::MsgResult answer = platform::MsgResult::Ok);
    // A message box whose text contains `part`.
    Expectation& expectMessageContaining(platform::MsgKind kind, const QString& part,
                                         platform::MsgResult answer = platform::MsgResult::Ok);
    Expectation& expectInput(std::optional<QString> answer);
    Expectation& expectOpenFile(std::optional<QString> answer);
    Expectation& expectSaveFile(std::optional<QString> answer);
    Expectation& expectFolder(std::optional<QString> answer);
    // A print dialog, answered with this choice (nullopt: cancelled).
    Expectation& expectPrint(std::optional<platform::PrintChoice> answer);
    Expectation& expectPrintToPdf(const QString& path) { return expectPrint(platform::PrintChoice::pdf(path)); }

    const QList<Asked>& asked() const { return m_asked; }
    qsizetype pending() const { return m_queue.size(); }
    void clear();
    // Fails the running test if expectations are left; clears them.
    void verify(const char* file = __builtin_FILE(), int line = __builtin_LINE());

    platform::MsgResult message(platform::MsgKind kind, const QString& caption, const QString& text,
                                platform::MsgButtons buttons) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    std::optional<QString> openFile(const platform::FileDialogRequest& request) override;
    std::optional<QString> saveFile(const platform::FileDialogRequest& request) override;
    std::optional<QString> chooseFolder(const QString& caption, const QString& folder) override;
    std::optional<platform::PrintChoice> choosePrinter(const platform::PrintRequest& request) override;

private:
    // The expectation matching this question, or nullopt (the test fails).
    std::optional<Expectation> take(const Asked& asked);

    QList<Expectation> m_queue;
    QList<Asked> m_asked;
};

} // namespace testing
