#pragma once
// Where the help pages are and which page a help context opens.
//
// The pages are HTML files, one folder per language ("de", "en") with the
// same file names, in the help folder: $KTXCLIENT_HELP_DIR when set, else
// "../share/ktxclient/help" beside the program's folder (the build tree
// keeps them there too), else the installation's share folder.
#include <QString>
#include <QStringList>

namespace app {

// The page a context opens (see platform/help.h): every window has its own;
// any other context opens the contents page.
QString helpPageName(int context);
inline constexpr char kHelpContentsPage[] = "index.html";

// "de" for 0, "en" for any other value.
QString helpLanguageFolder(int language);

// The help folders looked at, in order, each ending with '/'.
QStringList helpFolderCandidates();

struct HelpPage {
    QString path;  // the page's file, when it was found
    QString tried; // where it was looked for first (for the message when it is missing)
    bool found() const { return !path.isEmpty(); }
};

// The page of a context (or any page name) in a language.
HelpPage findHelpPage(const QString& pageName, int language);
HelpPage findHelpPage(int context, int language);

} // namespace app

namespace app {

// The help window's texts in one language (0 German, else English).
struct HelpTexts {
    QString caption; // before the page's title
    QString back, forward, home, openInBrowser;
    QString pageName; // the page, for screen readers
    QString pageMissing; // followed by the path looked at
};
HelpTexts helpTexts(int language);

} // namespace app
