#include "platform/toolkit/Application.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>
#include <QTranslator>

#include "platform/toolkit/BusyInput.h"
#include "platform/toolkit/Component.h"
#include "platform/files/Cp1251.h"
#include "platform/toolkit/FormAccessible.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Graphics.h"
#include "platform/toolkit/Guarded.h"
#include "platform/toolkit/LabelAccessible.h"

TApplication* Application = nullptr;

namespace {

// The user interface is Russian throughout: the toolkit's own texts (an edit's context menu, the standard
// buttons) and the HTML view's (the page's editing actions) come from their translations, and the view
// takes its own pages' language from the default locale as its engine starts.
std::vector<std::unique_ptr<QTranslator>> useRussian()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    std::vector<std::unique_ptr<QTranslator>> translators;
    for (const char* texts : {"qtbase_ru", "qtwebengine_ru"}) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(QString::fromLatin1(texts), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            continue;
        QCoreApplication::installTranslator(translator.get());
        translators.push_back(std::move(translator));
    }
    return translators;
}

// Widens a message box so that its caption fits in the window manager's title bar: the bar sets the
// caption in bold and keeps room for the window's icon, its three buttons and the gaps beside them, about
// six times the bar's height.
void fitCaption(QMessageBox& box)
{
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    const int room = 6 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int width = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + room;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace

TApplication::TApplication()
{
    Application = this;
    setErrorShower([this](const std::exception& error) { ShowException(error); });
    toolkitTexts_ = useRussian();
    title_ = toAnsi(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    QApplication::setQuitOnLastWindowClosed(false);
    registerFontSubstitutions();
    registerToolkitClasses();
    installLabelAccessibility();
    installFormAccessibility();
    watchUserInput();
}

TApplication::~TApplication()
{
    destroyForms();
    if (Application == this) {
        Application = nullptr;
        setErrorShower({});
    }
}

void TApplication::adopt(TForm* form)
{
    forms_.push_back(form);
    if (!mainForm_)
        mainForm_ = form;
}

void TApplication::destroyForms()
{
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        delete *it;
    forms_.clear();
    mainForm_ = nullptr;
}

void TApplication::Run()
{
    if (!mainForm_)
        return;
    mainClosed_ = false;
    mainForm_->Show();
    // The main window may close while it is being shown (a program that only does its work at start).
    if (!mainClosed_)
        QApplication::exec();
}

void TApplication::mainFormClosed()
{
    mainClosed_ = true;
    QCoreApplication::exit(0);
}

std::string withFullStop(const std::string& text)
{
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        return text + ".";
    return text;
}

void TApplication::ShowException(const std::exception& error)
{
    std::string text = withFullStop(error.what());
    if (errorBox_) {
        errorBox_(title_, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, fromAnsi(title_), fromAnsi(text), QMessageBox::Ok);
    fitCaption(box);
    // Screen readers speak an alert's description; some skip a label of fewer than three words.
    box.setAccessibleDescription(box.text());
    box.exec();
}
