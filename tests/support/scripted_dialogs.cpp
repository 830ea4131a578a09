/*
 * Each dialog method builds an Asked record of the question and hands it to take(), which logs it,
 * pops the next queued Expectation and compares only the fields that expectation sets. On a match,
 * the expectation's answer is returned. On a mismatch, the test fails and the method falls back to
 * a cancel-like answer. The expect methods append to the queue and return the new entry, so a test
 * can set caption, buttons or callbacks on it. verify() and the destructor fail the test for any
 * expectation still queued.
 */
#include "scripted_dialogs.h"

#include <QTest>

namespace testing {

using namespace platform;

namespace {

// These names appear in failure messages; "?" covers a value outside the enum.
const char* typeName(AskType t)
{
    switch (t) {
    case AskType::Message: return "message";
    case AskType::Input: return "input";
    case AskType::OpenFile: return "open-file";
    case AskType::SaveFile: return "save-file";
    case AskType::Folder: return "folder";
    case AskType::Print: return "print";
    }
    return "?";
}

} // namespace

// Message boxes show kind, buttons, caption and text; print dialogs show the document title and
// orientation; every other type shows caption, prompt and start folder.
QString Asked::describe() const
{
    if (type == AskType::Message)
        return QStringLiteral("%1 box [%2] caption \"%3\": \"%4\"")
            .arg(QLatin1String(toString(kind)), QLatin1String(toString(buttons)), caption, text);
    if (type == AskType::Print)
        return QStringLiteral("print dialog for \"%1\" (%2)")
            .arg(caption, orientation == PageOrientation::Landscape ? QStringLiteral("landscape")
                                                                    : QStringLiteral("portrait"));
    return QStringLiteral("%1 dialog caption \"%2\" prompt \"%3\" start \"%4\"")
        .arg(QLatin1String(typeName(type)), caption, text, initial);
}

ScriptedDialogs::ScriptedDialogs()
{
    setDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Leftover expectations fail the running test here, before the service is uninstalled; a test
    // that already verified or cleared passes through.
    if (!m_queue.isEmpty())
        verify();
    setDialogService(nullptr);
}

// Only kind, exact text and answer are set; type keeps its default Message, and caption and
// buttons stay unchecked unless the test sets them.
Expectation& ScriptedDialogs::expectMessage(MsgKind kind, const QString& text, MsgResult answer)
{
    Expectation e;
    e.kind = kind;
    e.text = text;
    e.answer = answer;
    m_queue.append(e);
    return m_queue.last();
}

// Sets textContains instead of text, so take() checks only that the box's text includes the part.
Expectation& ScriptedDialogs::expectMessageContaining(MsgKind kind, const QString& part,
                                                      MsgResult answer)
{
    Expectation e;
    e.kind = kind;
    e.textContains = part;
    e.answer = answer;
    m_queue.append(e);
    return m_queue.last();
}

// Shared by the input, file and folder expectations: only type and answer text are set, so any
// caption or prompt matches unless the test adds one.
static Expectation& appendTyped(QList<Expectation>& queue, AskType type, std::optional<QString> answer)
{
    Expectation e;
    e.type = type;
    e.answerText = std::move(answer);
    queue.append(e);
    return queue.last();
}

Expectation& ScriptedDialogs::expectInput(std::optional<QString> answer)
{
    return appendTyped(m_queue, AskType::Input, std::move(answer));
}

Expectation& ScriptedDialogs::expectOpenFile(std::optional<QString> answer)
{
    return appendTyped(m_queue, AskType::OpenFile, std::move(answer));
}

Expectation& ScriptedDialogs::expectSaveFile(std::optional<QString> answer)
{
    return appendTyped(m_queue, AskType::SaveFile, std::move(answer));
}

Expectation& ScriptedDialogs::expectFolder(std::optional<QString> answer)
{
    return appendTyped(m_queue, AskType::Folder, std::move(answer));
}

Expectation& ScriptedDialogs::expectPrint(std::optional<PrintChoice> answer)
{
    Expectation e;
    e.type = AskType::Print;
    e.printAnswer = std::move(answer);
    m_queue.append(e);
    return m_queue.last();
}

// Drops both the pending expectations and the log of asked questions without failing anything.
void ScriptedDialogs::clear()
{
    m_queue.clear();
    m_asked.clear();
}

// The default arguments capture the caller's file and line, so the failure points at the test
// rather than at this helper.
void ScriptedDialogs::verify(const char* file, int line)
{
    if (m_queue.isEmpty())
        return;
    QStringList left;
    // Each leftover is listed by type and by its exact text, else its expected part, else nothing;
    // the queue is cleared first so the destructor does not report it again.
    for (const Expectation& e : m_queue)
        left << QStringLiteral("%1 %2").arg(QLatin1String(typeName(e.type)),
                                            e.text.value_or(e.textContains.value_or(QString())));
    m_queue.clear();
    const QByteArray msg = ("expected questions never came: " + left.join(QLatin1String("; "))).toUtf8();
    QTest::qFail(msg.constData(), file, line);
}

std::optional<Expectation> ScriptedDialogs::take(const Asked& asked)
{
    // The question is logged before any check, so asked() also holds unexpected and mismatched
    // questions.
    m_asked.append(asked);
    // The lambda records the failure and yields nullopt, so the calling dialog method returns its
    // cancel-like answer.
    auto fail = [&](const QString& why) {
        const QByteArray msg = (why + QStringLiteral(" -- asked: ") + asked.describe()).toUtf8();
        QTest::qFail(msg.constData(), __FILE__, __LINE__);
        return std::nullopt;
    };
    if (m_queue.isEmpty())
        return fail(QStringLiteral("unexpected question"));
    // The expectation is removed before it is checked, so a mismatch consumes it and the next
    // question is compared with the one after.
    const Expectation e = m_queue.takeFirst();
    if (e.type != asked.type)
        return fail(QStringLiteral("expected a %1, got another question").arg(QLatin1String(typeName(e.type))));
    // Unset optional fields are skipped; type is always compared.
    if (e.kind && *e.kind != asked.kind)
        return fail(QStringLiteral("expected a %1 box").arg(QLatin1String(toString(*e.kind))));
    if (e.buttons && *e.buttons != asked.buttons)
        return fail(QStringLiteral("expected buttons %1").arg(QLatin1String(toString(*e.buttons))));
    if (e.caption && *e.caption != asked.caption)
        return fail(QStringLiteral("expected caption \"%1\"").arg(*e.caption));
    if (e.text && *e.text != asked.text)
        return fail(QStringLiteral("expected text \"%1\"").arg(*e.text));
    if (e.textContains && !asked.text.contains(*e.textContains))
        return fail(QStringLiteral("expected a text containing \"%1\"").arg(*e.textContains));
    // whileOpen runs only after every check has passed, just before the answer is handed back.
    if (e.whileOpen)
        e.whileOpen();
    return e;
}

MsgResult ScriptedDialogs::message(MsgKind kind, const QString& caption, const QString& text,
                                   MsgButtons buttons)
{
    Asked a;
    a.type = AskType::Message;
    a.kind = kind;
    a.buttons = buttons;
    a.caption = caption;
    a.text = text;
    if (const auto e = take(a))
        return e->answer;
    // Unexpected: answer as if the operator backed out.
    return platform::negativeAnswer(buttons);
}

std::optional<QString> ScriptedDialogs::inputText(const QString& caption, const QString& prompt,
                                                  const QString& initial)
{
    Asked a;
    a.type = AskType::Input;
    a.caption = caption;
    a.text = prompt;
    a.initial = initial;
    if (const auto e = take(a))
        return e->answerText;
    return std::nullopt;
}

// The request's folder goes into initial, so describe() shows it as the start folder.
static Asked fileAsk(AskType type, const FileDialogRequest& r)
{
    Asked a;
    a.type = type;
    a.caption = r.caption;
    a.initial = r.folder;
    a.fileName = r.fileName;
    a.filter = r.filter;
    return a;
}

std::optional<QString> ScriptedDialogs::openFile(const FileDialogRequest& request)
{
    if (const auto e = take(fileAsk(AskType::OpenFile, request)))
        return e->answerText;
    return std::nullopt;
}

std::optional<QString> ScriptedDialogs::saveFile(const FileDialogRequest& request)
{
    if (const auto e = take(fileAsk(AskType::SaveFile, request)))
        return e->answerText;
    return std::nullopt;
}

std::optional<QString> ScriptedDialogs::chooseFolder(const QString& caption, const QString& folder)
{
    Asked a;
    a.type = AskType::Folder;
    a.caption = caption;
    a.initial = folder;
    if (const auto e = take(a))
        return e->answerText;
    return std::nullopt;
}

std::optional<PrintChoice> ScriptedDialogs::choosePrinter(const PrintRequest& request)
{
    Asked a;
    a.type = AskType::Print;
    a.caption = request.document;
    a.orientation = request.orientation;
    a.language = request.language;
    // When take() fails, onPrint is not run and the dialog reports a cancel.
    const auto e = take(a);
    if (!e)
        return std::nullopt;
    // onPrint sees the full request before printAnswer is returned, so a test can act on it as the
    // code under test waits.
    if (e->onPrint)
        e->onPrint(request);
    return e->printAnswer;
}

} // namespace testing
