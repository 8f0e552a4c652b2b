/*
 * Builds a web view's context menu from the view's last request: editing actions for an editable
 * field or copying for selected text, then selecting all, copying a link's address, and the
 * caller's find and print commands. The view is the menu's parent, and the caller gets the menu
 * back without its being shown.
 */
#include "platform/web/ViewMenu.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineView>

#include "platform/web/LocalPages.h"

namespace {

using Flag = QWebEngineContextMenuRequest::EditFlag;

// One of the engine's editing actions, in the engine's own words (its translations give them in Russian).
void addPageAction(QMenu& menu, QWebEngineView& view, QWebEnginePage::WebAction action, bool enabled)
{
    // The item borrows only the text of the engine's action, so enabling or disabling it here
    // leaves that shared action alone.
    QAction* item = menu.addAction(view.pageAction(action)->text(), &view,
                                   [&view, action] { view.triggerPageAction(action); });
    item->setEnabled(enabled);
}

// The link as the reader knows it: a page of the disk by its file address, not the view's own scheme.
void copyLinkAddress(const QUrl& link)
{
    const QUrl address = fileUrl(link);
    // The clipboard takes ownership of this object. It holds both forms, for programs that paste a
    // link or file and for those that paste text.
    auto* data = new QMimeData;
    data->setUrls({address});
    data->setText(address.toString());
    QGuiApplication::clipboard()->setMimeData(data);
}

void addCommand(QMenu& menu, const QString& text, const std::function<void()>& command)
{
    // An empty command adds no item.
    if (command)
        menu.addAction(text, &menu, command);
}

}  // namespace

QMenu* createViewMenu(QWebEngineView& view, const ViewMenuCommands& commands)
{
    auto* menu = new QMenu(&view);
    const QWebEngineContextMenuRequest* request = view.lastContextMenuRequest();
    // The request may be null; the flags are then empty, and selecting all is still offered.
    const auto flags = request ? request->editFlags() : QWebEngineContextMenuRequest::EditFlags();
    if (request && request->isContentEditable()) {
        addPageAction(*menu, view, QWebEnginePage::Cut, flags.testFlag(Flag::CanCut));
        addPageAction(*menu, view, QWebEnginePage::Copy, flags.testFlag(Flag::CanCopy));
        addPageAction(*menu, view, QWebEnginePage::Paste, flags.testFlag(Flag::CanPaste));
    } else if (request && !request->selectedText().isEmpty()) {
        addPageAction(*menu, view, QWebEnginePage::Copy, true);
    }
    addPageAction(*menu, view, QWebEnginePage::SelectAll, !request || flags.testFlag(Flag::CanSelectAll));
    if (request && request->linkUrl().isValid()) {
        menu->addSeparator();
        menu->addAction(QString::fromUtf8("Копировать адрес ссылки"), menu,
                        [link = request->linkUrl()] { copyLinkAddress(link); });
    }
    if (commands.find || commands.print)
        menu->addSeparator();
    addCommand(*menu, QString::fromUtf8("Найти на странице"), commands.find);
    addCommand(*menu, QString::fromUtf8("Печать…"), commands.print);
    return menu;
}
