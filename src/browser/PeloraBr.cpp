#include <QApplication>

#include "browser/Startup.h"
#include "platform/Application.h"

int main(int argc, char** argv)
{
    TApplication::prepareProcess();
    QApplication qt(argc, argv);
    TApplication application;
    startBrowser(application);
    application.Run();
    return 0;
}
