#include <QApplication>
#include <cstdio>
#include <exception>

#include "platform/toolkit/Application.h"
#include "platform/files/Cp1251.h"
#include "setup/Unit1.h"

namespace {

// Without a display the program still does its work, on the offscreen platform.
void chooseOffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Where no one can see a box, the error's text goes to standard error.
void writeToStandardError(const std::string&, const std::string& text)
{
    std::fprintf(stderr, "%s\n", fromAnsi(text).toLocal8Bit().constData());
}

}  // namespace

int main(int argc, char** argv)
{
    chooseOffscreenWithoutDisplay();
    QApplication qt(argc, argv);
    TApplication application;
    if (QGuiApplication::platformName() == "offscreen")
        application.setErrorBox(writeToStandardError);
    try {
        application.CreateForm(setup::Form1);
    } catch (const std::exception& error) {
        application.ShowException(error);
        return 1;
    }
    application.Run();
    // A script that runs the program must not take a failure for success.
    return setup::Form1->configurationWritten() ? 0 : 1;
}
