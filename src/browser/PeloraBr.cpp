#include <QApplication>
#include <exception>

#include "browser/Startup.h"
#include "platform/toolkit/Application.h"
#include "platform/web/WebBrowser.h"

int main(int argc, char** argv)
{
    prepareViewProcess();
    QApplication qt(argc, argv);
    TApplication application;
    try {
        startBrowser(application);
    } catch (const std::exception& error) {
        // A window that cannot be built leaves nothing to run.
        application.ShowException(error);
        return 1;
    }
    application.Run();
    return 0;
}
