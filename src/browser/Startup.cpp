/*
 * Brings the process from registration to finished forms: control classes, cursors and page hooks
 * are set up first, then shared state and names, and the forms last.
 */
#include "browser/Startup.h"

#include <QGuiApplication>

#include "archive/Add.h"
#include "archive/Clearb.h"
#include "archive/Progre.h"
#include "browser/About.h"
#include "browser/IBrowser.h"
#include "browser/Navigation.h"
#include "browser/PageMemoryHooks.h"
#include "controls/acEdit.h"
#include "controls/acGraphics.h"
#include "controls/acLabels.h"
#include "platform/toolkit/Application.h"
#include "platform/web/WebBrowser.h"
#include "search/Finder.h"

void startControlUnits()
{
    RegisterCursorsAndColors();
    registerEditClasses();
    registerLabelClasses();
    registerViewClasses();
    installPageMemoryHooks();
}

void startBrowser(TApplication& application)
{
    startControlUnits();
    // Puts the shared navigation state back to its default before any form exists, so code run
    // while the forms are created starts from an empty one.
    Navigation = {};
    application.setTitle(kApplicationTitle);
    // Both names are in place before the first CreateForm, so no window is created without them.
    QCoreApplication::setApplicationName(kWindowClass);
    QGuiApplication::setDesktopFileName(kDesktopFileName);
    application.CreateForm(Form1);
    application.CreateForm(Form2);
    application.CreateForm(Form3);
    application.CreateForm(Form4);
    application.CreateForm(Form5);
    application.CreateForm(Form6);
}
