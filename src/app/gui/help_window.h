#pragma once
// The program's help: a window with the help pages (back, forward, the
// contents page, and the page in the desktop's browser), and the help
// service that opens it at a context's page.
#include "app/help_pages.h"
#include "platform/help.h"

#include <QMainWindow>

class QAction;
class QTextBrowser;
class QToolBar;

namespace app {

class HelpWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the page (a file) in the window's language and brings the window up.
    void showPage(const QString& path, int language);

    QTextBrowser* Browser = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction *Back = nullptr, *Forward = nullptr, *Home = nullptr, *OpenInBrowser = nullptr;
    int Language = 0;

private:
    void applyLanguage();
    void followLink(const QUrl& url);
    void updateTitle();
};

// The help service of the running program.
class HelpViewer final : public platform::HelpService {
public:
    HelpViewer();
    ~HelpViewer() override;
    // Opens the context's page; a missing page is reported in an error box.
    void showHelp(int context, int language) override;
    HelpWindow* window() const { return m_window; }

private:
    HelpWindow* m_window = nullptr;
};

} // namespace app
