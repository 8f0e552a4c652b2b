#pragma once
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <string>

#include "platform/toolkit/Component.h"
#include "platform/toolkit/FormReader.h"
#include "platform/toolkit/Graphics.h"

class TMainMenu;
class TControl;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
enum TDragKind { dkDrag, dkDock };
enum TDragMode { dmManual, dmAutomatic };

// Raises a window where the platform stacks windows; a platform without a screen has none to raise it in.
void raiseWindow(QWidget& window);

// A window built from its definition. Width and Height are the nominal outer size of a classic desktop with
// fixed frames (border, caption bar and menu bar of fixed heights) whatever the real window manager draws;
// the client area is what lies under the real menu bar.
class TForm : public QMainWindow, public TComponent, public TFontHolder, public FormReaderHost {
    Q_OBJECT
public:
    TForm(std::string className, std::string definitionResource);
    ~TForm() override;

    // Builds the controls from the definition, then runs OnCreate.
    void loadDefinition();

    std::string Caption() const;
    void setCaption(const std::string& v);
    int Left() const { return x(); }
    void setLeft(int v) { move(v, y()); }
    int Top() const { return y(); }
    void setTop(int v) { move(x(), v); }
    int Width() const;
    void setWidth(int v);
    int Height() const;
    void setHeight(int v);
    int ClientWidth() const { return width(); }
    void setClientWidth(int v);
    int ClientHeight() const;
    void setClientHeight(int v);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void setBorderStyle(TFormBorderStyle v);
    TPosition Position() const { return position_; }
    void setPosition(TPosition v) { position_ = v; }
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool v);
    TColor Color() const { return color_; }
    void setColor(TColor v);
    TFont& Font() override { return font_; }
    bool DockSite() const { return dockSite_; }
    void setDockSite(bool v) { dockSite_ = v; }
    TDragKind DragKind() const { return dragKind_; }
    void setDragKind(TDragKind v) { dragKind_ = v; }
    TDragMode DragMode() const { return dragMode_; }
    void setDragMode(TDragMode v) { dragMode_ = v; }

    TNotifyEvent OnCreate, OnShow, OnClose, OnResize;

    void Show();
    void Hide();
    void Close();
    // Shows the window and runs a nested loop until it is hidden.
    void ShowModal();
    // Enter and Esc handed on by a control: the default or cancel button acts, else the button named for
    // the key, else Esc closes a window that asks for it. False when none does.
    bool DialogKey(int key);
    void setKeyButtons(std::string enterButton, std::string escapeButton);
    void setClosesOnEscape(bool v) { closesOnEscape_ = v; }

    // A window that asks or tells is a dialog to a screen reader, which speaks its accessible description
    // when it opens; the main window and the add-issues window are frames.
    bool readAsDialog() const { return readAsDialog_; }
    void setReadAsDialog(bool v) { readAsDialog_ = v; }

    // The window this one belongs to: the window manager keeps this one above it and minimises them together.
    void setBelongsTo(std::function<TForm*()> owner) { owner_ = std::move(owner); }

    // While docking gives the window another parent, Qt's hiding and showing of it run no handler.
    bool reparenting() const { return reparenting_; }
    void setReparenting(bool v) { reparenting_ = v; }

    // The part of the client area that windows docked here take: the given control's, else the whole.
    void setDockRoom(QWidget* control) { dockRoom_ = control; }
    QWidget* dockRoomControl() const { return dockRoom_ ? dockRoom_.data() : clientArea(); }
    QRect dockRoom() const;

    // The menu takes the window's menu bar through attach, before the bar's height is fixed.
    void setMainMenu(TMainMenu* menu, const std::function<void(QMenuBar* bar)>& attach);
    bool HasMainMenu() const { return menu_ != nullptr; }
    QWidget* clientArea() const { return centralWidget(); }

    const std::string& formClassName() const override { return className_; }
    TNotifyEvent findHandler(const std::string& name) const override;
    void bindField(const std::string& name, TComponent* component) override;

    const ClassInfo& classInfo() const override;
    static const ClassInfo& staticClassInfo();

protected:
    // Fields and handlers that the definition binds by name.
    template <class T>
    void field(const std::string& name, T*& ref)
    {
        fields_[name] = [&ref, name](TComponent* c) {
            ref = dynamic_cast<T*>(c);
            return ref != nullptr;
        };
    }
    template <class F>
    void handler(const std::string& name, F method)
    {
        handlers_[name] = method;
    }

    void Loaded() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tieToOwner();
    int border() const;
    bool fixedSize() const;
    int captionHeight() const;
    int nominalMenuHeight() const;
    int realMenuHeight() const;
    void placeOnFirstShow();
    // The control of the client area that comes first in tab order and can take the focus, if any.
    QWidget* firstTabStop();
    void fitToControls();

    std::string className_;
    std::string definitionResource_;
    std::map<std::string, std::function<bool(TComponent*)>> fields_;
    std::map<std::string, TNotifyEvent> handlers_;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TPosition position_ = poDesigned;
    bool autoSize_ = false;
    TColor color_ = clBtnFace;
    TFont font_;
    bool dockSite_ = false;
    TDragKind dragKind_ = dkDrag;
    TDragMode dragMode_ = dmManual;
    TMainMenu* menu_ = nullptr;
    bool placed_ = false;
    bool reparenting_ = false;
    class QEventLoop* modalLoop_ = nullptr;
    std::string enterButton_, escapeButton_;
    bool closesOnEscape_ = false;
    bool readAsDialog_ = false;
    std::function<TForm*()> owner_;
    QPointer<QWidget> dockRoom_;
};
