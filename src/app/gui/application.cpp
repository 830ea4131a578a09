#include "app/gui/application.h"

#include "platform/app_folders.h"
#include "platform/gui/qt_dialogs.h"

#include <QApplication>
#include <QMainWindow>

namespace app {

int runApplication(int argc, char** argv)
{
    QApplication application(argc, argv);
    platform::folders::applyCommandLine(QApplication::arguments());
    platform::QtDialogs dialogs;
    platform::setDialogService(&dialogs);
    QMainWindow window; // replaced by the customer window
    window.show();
    const int rc = application.exec();
    platform::setDialogService(nullptr);
    return rc;
}

} // namespace app
