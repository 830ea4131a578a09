/*
 * A help viewer: a window around a QTextBrowser with back, forward, contents and open-in-browser
 * actions, plus a HelpViewer service that creates that window on first use and owns it. showHelp
 * looks up the context's page and either reports it missing or passes it to showPage. showPage
 * records the language, loads the style sheet that sits next to the help folders, loads the page,
 * clears the history when the language changes, relabels the window, and then fits its modality
 * and position to whatever window is active. Local links stay in the browser; all other links go
 * to the desktop. The window title follows the shown document's title.
 */
#include "app/gui/help_window.h"

#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/gui/command_connect.h"
#include "platform/gui/keyboard_access.h"
#include "platform/gui/theme_icons.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QTextBrowser>
#include <QToolBar>

namespace app {

HelpWindow::HelpWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("HelpWindow"));
    // Closing only hides the window, so HelpViewer's pointer stays valid and the next showHelp
    // reuses the same window.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // An open help window does not keep the program running once the main
    // window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);

    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    // Links are followed here: pages of the help in the window, anything
    // else (web pages, mail addresses) by the desktop.
    Browser->setOpenLinks(false);
    Browser->setFrameShape(QFrame::NoFrame);
    setCentralWidget(Browser);

    ToolBar = addToolBar(QString());
    ToolBar->setObjectName(QStringLiteral("HelpToolBar"));
    ToolBar->setMovable(false);
    ToolBar->setFloatable(false);
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolBar->toggleViewAction()->setVisible(false);
    using platform::themeIcon;
    // The actions start with empty texts; applyLanguage at the end of the constructor fills them
    // in.
    Back = ToolBar->addAction(themeIcon({"go-previous"}, QStyle::SP_ArrowBack), QString());
    Forward = ToolBar->addAction(themeIcon({"go-next"}, QStyle::SP_ArrowForward), QString());
    Home = ToolBar->addAction(themeIcon({"go-home", "help-contents"}, QStyle::SP_DirHomeIcon), QString());
    ToolBar->addSeparator();
    OpenInBrowser = ToolBar->addAction(themeIcon({"web-browser", "internet-web-browser"},
                                                 QStyle::SP_DesktopIcon),
                                       QString());
    Back->setShortcut(QKeySequence::Back);
    Forward->setShortcut(QKeySequence::Forward);
    // Both actions start disabled; the backwardAvailable and forwardAvailable connections below
    // enable and disable them as the history changes.
    Back->setEnabled(false);
    Forward->setEnabled(false);

    platform::onCommand(Back, &QAction::triggered, Browser, &QTextBrowser::backward);
    platform::onCommand(Forward, &QAction::triggered, Browser, &QTextBrowser::forward);
    // The contents page is resolved against the current page's URL, so it is the contents page in
    // the folder of whatever page is shown.
    platform::onCommand(Home, &QAction::triggered, this, [this] {
        Browser->setSource(Browser->source().resolved(QUrl(QString::fromLatin1(kHelpContentsPage))));
    });
    platform::onCommand(OpenInBrowser, &QAction::triggered, this,
            [this] { platform::desktop().openUrl(Browser->source()); });
    connect(Browser, &QTextBrowser::backwardAvailable, Back, &QAction::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, Forward, &QAction::setEnabled);
    // anchorClicked reaches followLink only because the browser's own link following was turned
    // off above.
    platform::onCommand(Browser, &QTextBrowser::anchorClicked, this, &HelpWindow::followLink);
    connect(Browser, &QTextBrowser::sourceChanged, this, &HelpWindow::updateTitle);

    // Esc closes the window, as it closes every dialog.
    platform::onWindowKeys(this, {Qt::Key_Escape}, [this](int) { close(); });

    platform::keyboardToolBar(ToolBar);
    resize(760, 640);
    applyLanguage();
}

void HelpWindow::applyLanguage()
{
    const HelpTexts texts = helpTexts(Language);
    Back->setText(texts.back);
    Forward->setText(texts.forward);
    Home->setText(texts.home);
    OpenInBrowser->setText(texts.openInBrowser);
    Browser->setAccessibleName(texts.pageName);
    updateTitle();
}

void HelpWindow::updateTitle()
{
    const QString caption = helpTexts(Language).caption;
    const QString title = Browser->documentTitle();
    // A page titled "Intro" gives caption + " – Intro"; a page with no title gives the caption
    // alone.
    setWindowTitle(title.isEmpty() ? caption : caption + QStringLiteral(" – ") + title);
}

void HelpWindow::followLink(const QUrl& url)
{
    // Relative links are resolved against the current page: "intro.html" clicked on
    // .../de/index.html becomes .../de/intro.html.
    const QUrl target = Browser->source().resolved(url);
    if (target.isLocalFile())
        Browser->setSource(target);
    else
        platform::desktop().openUrl(target);
}

void HelpWindow::showPage(const QString& path, int language)
{
    // An empty source marks the first page ever shown, which counts as a language change.
    const bool languageChanged = language != Language || Browser->source().isEmpty();
    Language = language;
    const QUrl page = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    // The pages link their style sheet for a web browser; this viewer takes
    // it as the document's default style.
    const QString styleSheet = QFileInfo(path).dir().filePath(QStringLiteral("../help.css"));
    QFile css(styleSheet);
    if (css.open(QIODevice::ReadOnly))
        Browser->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
    Browser->setSource(page);
    // Back and forward stay within one language's pages.
    if (languageChanged)
        Browser->clearHistory();
    applyLanguage();

    // Every other window is modal: shown above an open one, the help window
    // is modal too, or it could not be scrolled or closed while it is open.
    QWidget* modal = QApplication::activeModalWidget();
    // The window is application-modal only while another modal widget is active; otherwise it is
    // non-modal.
    const Qt::WindowModality modality = modal && modal != this ? Qt::ApplicationModal : Qt::NonModal;
    if (windowModality() != modality) {
        // A visible window does not take a new modality until it is shown again, so it is hidden
        // first; this also lets the placement below run.
        hide();
        setWindowModality(modality);
    }
    if (!isVisible()) {
        // Only a window that is not yet on screen is moved, centred over the modal widget or the
        // active window, and never over itself.
        const QWidget* over = modal ? modal : QApplication::activeWindow();
        if (over && over != this)
            move(over->frameGeometry().center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

HelpViewer::HelpViewer() = default;

HelpViewer::~HelpViewer()
{
    // The window has no parent and does not delete itself on close, so the viewer deletes it.
    delete m_window;
}

void HelpViewer::showHelp(int context, int language)
{
    const HelpPage page = findHelpPage(context, language);
    // page.tried is shown with native separators, so the error box names the file that was looked
    // for.
    if (!page.found()) {
        platform::dialogs().error(helpTexts(language).pageMissing + QDir::toNativeSeparators(page.tried),
                                  helpTexts(language).caption);
        return;
    }
    // The window is created on the first successful lookup only; later calls reuse it.
    if (!m_window)
        m_window = new HelpWindow;
    m_window->showPage(page.path, language);
}

} // namespace app
