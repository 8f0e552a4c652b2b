/*
 * Implements a window on QMainWindow that is built from a text definition and keeps the sizes of a
 * classic desktop. A subclass registers its fields and handlers, then loadDefinition reads the
 * text; the reader calls back into bindField and findHandler, and Loaded finishes the tab order,
 * docking and size. Qt holds just the client width and the client height plus the real menu bar,
 * and the outer Width and Height are worked out from these with nominal frame sizes. Showing,
 * hiding and closing arrive as Qt events, which run the window's handlers and end a modal loop.
 */
#include "platform/toolkit/Forms.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWindow>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <algorithm>

#include "platform/toolkit/Application.h"
#include "platform/toolkit/Controls.h"
#include "platform/files/Cp1251.h"
#include "platform/toolkit/Docking.h"
#include "platform/files/Error.h"
#include "platform/toolkit/Guarded.h"
#include "platform/toolkit/StdCtrls.h"

namespace {
// The names stand in the same order as the enumerators in Forms.h, because the ordinal is used as
// an index into them. The same holds for the three tables below; a new enumerator needs its name
// at the same place.
const EnumInfo& borderStyleInfo()
{
    static const EnumInfo info{"TFormBorderStyle",
                               {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}};
    return info;
}
const EnumInfo& positionInfo()
{
    static const EnumInfo info{
        "TPosition",
        {"poDesigned", "poDefault", "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"}};
    return info;
}
const EnumInfo& dragKindInfo()
{
    static const EnumInfo info{"TDragKind", {"dkDrag", "dkDock"}};
    return info;
}
const EnumInfo& dragModeInfo()
{
    static const EnumInfo info{"TDragMode", {"dmManual", "dmAutomatic"}};
    return info;
}
}  // namespace

TForm::TForm(std::string className, std::string definitionResource)
    : TComponent(nullptr), className_(std::move(className)), definitionResource_(std::move(definitionResource))
{
    // The central widget has to exist first: the font handler and setColor below both write into
    // its palette.
    setCentralWidget(new QWidget(this));
    centralWidget()->setAutoFillBackground(true);
    font_.OnChange = [this] {
        QFont f = font_.toQFont();
        setFont(f);
        QPalette palette = centralWidget()->palette();
        palette.setColor(QPalette::WindowText, toQColor(font_.Color()));
        centralWidget()->setPalette(palette);
    };
    // Assigning the handler does not run it, so it is called once by hand to give the window the
    // initial font.
    font_.OnChange();
    setColor(color_);
    setBorderStyle(borderStyle_);
}

// Docking is ended here, while the members and the Qt base of the window still exist.
TForm::~TForm() { endDocking(*this); }

// Fields and handlers must be registered before this call, since names are matched while the
// definition is read. It throws Error when the resource cannot be opened or a registered field has
// no component; OnCreate runs last, when the fields are bound.
void TForm::loadDefinition()
{
    QFile file(QString::fromStdString(definitionResource_));
    if (!file.open(QIODevice::ReadOnly))
        throw Error("Window definition " + definitionResource_ + " not found");
    std::string source = QFileInfo(file.fileName()).fileName().toStdString();
    // The window plays two parts here, as the root that receives the components and as the host
    // that resolves names.
    readWindowDefinition(*this, *this, parseFormDefinition(file.readAll().toStdString(), source), source);
    for (const auto& [name, bind] : fields_)
        if (!FindComponent(name))
            throw Error(source + ": no component " + name);
    if (OnCreate)
        guarded([this] { OnCreate(this); });
}

TNotifyEvent TForm::findHandler(const std::string& name) const
{
    auto it = handlers_.find(name);
    return it == handlers_.end() ? TNotifyEvent() : it->second;
}

// A name nobody registered is ignored, so a definition may hold components the class has no field
// for. The registered function does the cast and sets the field; on a wrong class the field is
// left null and the load stops with Error.
void TForm::bindField(const std::string& name, TComponent* component)
{
    auto it = fields_.find(name);
    if (it != fields_.end() && !it->second(component))
        throw Error(className_ + "." + name + " is not of the class its definition names");
}

// These steps wait for the end of loading because they depend on several properties or on the
// controls: docking needs both DragKind and DragMode, and fitting needs the final bounds of the
// controls.
void TForm::Loaded()
{
    applyTabOrder(*this);
    if (dragKind_ == dkDock && dragMode_ == dmAutomatic)
        enableDocking(*this);
    if (autoSize_)
        fitToControls();
}

void TForm::fitToControls()
{
    int right = 0, bottom = 0;
    bool any = false;
    // Controls placed in another control are skipped, as their Left and Top are relative to that
    // parent. A control at Left 8 with Width 75 asks for a client width of at least 83.
    for (TComponent* c : Components())
        if (auto* control = dynamic_cast<TControl*>(c);
            control && control->Visible() && control->widget()->parentWidget() == centralWidget()) {
            any = true;
            right = std::max(right, control->Left() + control->Width());
            bottom = std::max(bottom, control->Top() + control->Height());
        }
    // A window without controls keeps its designed size.
    if (!any)
        return;
    setClientWidth(right);
    setClientHeight(bottom);
}

std::string TForm::Caption() const { return toAnsi(windowTitle()); }
void TForm::setCaption(const std::string& v) { setWindowTitle(fromAnsi(v)); }

// Nominal frame width in pixels on each side; it counts twice in Width and in Height.
int TForm::border() const
{
    switch (borderStyle_) {
    case bsNone:
        return 0;
    case bsSizeable:
    case bsSizeToolWin:
        return 4;
    default:
        return 3;
    }
}

int TForm::captionHeight() const
{
    if (borderStyle_ == bsNone)
        return 0;
    return borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin ? 16 : 19;
}

// The nominal height goes into the outer size, the real one into the client area. The real one is
// read from the maximum that setMainMenu fixes, so it is known before the bar has been laid out.
int TForm::nominalMenuHeight() const { return menu_ ? 19 : 0; }
int TForm::realMenuHeight() const { return menu_ ? menuBar()->maximumHeight() : 0; }

// Example for a sizeable window with a menu: a client area of 400 by 300 gives Width 400 + 8 = 408
// and Height 300 + 8 + 19 + 19 = 346. The setters subtract the same amounts, so both directions
// must change together.
int TForm::Width() const { return width() + 2 * border(); }
void TForm::setWidth(int v) { setClientWidth(v - 2 * border()); }
int TForm::Height() const { return ClientHeight() + 2 * border() + captionHeight() + nominalMenuHeight(); }
void TForm::setHeight(int v) { setClientHeight(v - 2 * border() - captionHeight() - nominalMenuHeight()); }
int TForm::ClientHeight() const { return height() - realMenuHeight(); }

// An auto-sized window takes the size of its controls: neither the user nor the window manager changes it.
bool TForm::fixedSize() const { return autoSize_ || (borderStyle_ != bsSizeable && borderStyle_ != bsSizeToolWin); }

// Setting the current size again makes both setters re-evaluate fixedSize(), which pins or frees
// the window at once.
void TForm::setAutoSize(bool v)
{
    autoSize_ = v;
    setClientWidth(width());
    setClientHeight(ClientHeight());
}

void TForm::setClientWidth(int v)
{
    // A fixed border holds the window at its size: the program may still change that size.
    setMinimumWidth(0);
    setMaximumWidth(QWIDGETSIZE_MAX);
    // The limits have to be lifted before this, or a width fixed earlier would clamp the resize.
    // Negative widths become 0.
    resize(std::max(0, v), height());
    if (fixedSize())
        setFixedWidth(width());
}

void TForm::setClientHeight(int v)
{
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
    // The argument excludes the menu bar, whereas Qt's height of a main window includes it, so the
    // real bar height is added.
    resize(width(), std::max(0, v) + realMenuHeight());
    if (fixedSize())
        setFixedHeight(height());
}

void TForm::setBorderStyle(TFormBorderStyle v)
{
    // The client size is read under the old style and set again under the new one. That keeps the
    // client area while the nominal outer size changes, and renews the fixed limits for the new
    // style.
    int clientW = width(), clientH = ClientHeight();
    borderStyle_ = v;
    Qt::WindowFlags flags = Qt::Window;
    switch (v) {
    case bsNone:
        flags |= Qt::FramelessWindowHint;
        break;
    case bsDialog:
        flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case bsToolWindow:
    case bsSizeToolWin:
        flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    default:
        break;
    }
    // Qt hides a visible window when its flags change, so it has to be shown again afterwards.
    setWindowFlags(flags);
    setClientWidth(clientW);
    setClientHeight(clientH);
}

void TForm::setColor(TColor v)
{
    color_ = v;
    QPalette palette = centralWidget()->palette();
    palette.setColor(QPalette::Window, toQColor(v));
    centralWidget()->setPalette(palette);
}

// The result is in the coordinates of the room's parent, normally the client area. The client area
// itself uses rect(), which starts at 0,0, because its geometry() would include the offset below
// the menu bar.
QRect TForm::dockRoom() const
{
    QWidget* room = dockRoomControl();
    return room == clientArea() ? clientArea()->rect() : room->geometry();
}

void TForm::setMainMenu(TMainMenu* menu, const std::function<void(QMenuBar* bar)>& attach)
{
    // The outer size stays; the client area gives up the menu bar's height. The real bar keeps one fixed
    // height, so that client sizes do not depend on when the style measures it.
    int outerHeight = Height();
    // Height() counts the menu as soon as this is set, so the outer height had to be taken before.
    // A sizeable window with client height 300 has Height 327; with a menu, setHeight(327) leaves
    // a client height of 281.
    menu_ = menu;
    QMenuBar* bar = menuBar();
    attach(bar);
    bar->setFixedHeight(std::max(nominalMenuHeight(), QFontMetrics(bar->font()).height() + 6));
    setHeight(outerHeight);
}

// Works once per window, so a position the user chose survives later shows. The designed and
// default positions leave the area null, and so does a missing main form; the window then stays
// where it is.
void TForm::placeOnFirstShow()
{
    if (placed_)
        return;
    placed_ = true;
    QRect area;
    switch (position_) {
    case poScreenCenter:
    case poDesktopCenter:
        if (QScreen* screen = QGuiApplication::primaryScreen())
            area = screen->availableGeometry();
        break;
    case poMainFormCenter:
    case poOwnerFormCenter:
        if (Application && Application->MainForm() && Application->MainForm() != this) {
            TForm* main = Application->MainForm();
            area = QRect(main->Left(), main->Top(), main->Width(), main->Height());
        }
        break;
    default:
        break;
    }
    if (area.isNull())
        return;
    // On a screen area 1920 wide starting at 0, a window of Width 408 goes to 756. A window larger
    // than the area would get a negative position, which is raised to 0.
    int left = area.x() + (area.width() - Width()) / 2;
    int top = area.y() + (area.height() - Height()) / 2;
    move(std::max(0, left), std::max(0, top));
}

void raiseWindow(QWidget& window)
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        window.raise();
}

void TForm::Show()
{
    placeOnFirstShow();
    show();
    raiseWindow(*this);
    // As the platform's show: the window becomes the active one, with its first control focused. A show
    // handler may have closed it again.
    if (!isVisible())
        return;
    activateWindow();
    // The focused control shows its focus mark from the start, not only after a Tab.
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* first = firstTabStop())
        first->setFocus(Qt::ActiveWindowFocusReason);
}

// The strict comparison keeps the earlier component when two share a tab order. Visibility is
// asked relative to this window, so the answer does not depend on the window itself being shown.
QWidget* TForm::firstTabStop()
{
    TControl* first = nullptr;
    for (TComponent* c : Components())
        if (auto* control = dynamic_cast<TControl*>(c);
            control && control->TabOrder() >= 0 && control->widget()->parentWidget() == centralWidget() &&
            control->widget()->isVisibleTo(this) && control->Enabled() &&
            (control->widget()->focusPolicy() & Qt::TabFocus) && (!first || control->TabOrder() < first->TabOrder()))
            first = control;
    return first ? first->widget() : nullptr;
}

void TForm::Hide() { hide(); }
void TForm::Close() { close(); }

void TForm::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    modalLoop_ = &loop;
    // A show handler may already have closed the window. Its hide event came before the loop ran,
    // so nothing would be left to end the loop.
    if (isVisible())
        loop.exec();
    // The loop lives on this stack frame; hideEvent must not find the pointer after the return.
    modalLoop_ = nullptr;
    setWindowModality(Qt::NonModal);
}

// Any key but Key_Return is treated as Esc, so callers pass one of the two, with the keypad's
// Enter already mapped. Hidden or disabled buttons are passed over, and the first match in
// component order wins.
bool TForm::DialogKey(int key)
{
    const auto acts = [this](TComponent* c) {
        auto* button = dynamic_cast<TBitBtn*>(c);
        return button && button->isVisibleTo(this) && button->isEnabled() ? button : nullptr;
    };
    for (TComponent* c : Components())
        if (TBitBtn* button = acts(c); button && (key == Qt::Key_Return ? button->Default() : button->Cancel())) {
            button->Click();
            return true;
        }
    if (TBitBtn* button = acts(FindComponent(key == Qt::Key_Return ? enterButton_ : escapeButton_))) {
        button->Click();
        return true;
    }
    if (key == Qt::Key_Escape && closesOnEscape_) {
        Close();
        return true;
    }
    return false;
}

void TForm::setKeyButtons(std::string enterButton, std::string escapeButton)
{
    enterButton_ = std::move(enterButton);
    escapeButton_ = std::move(escapeButton);
}

// Enter and Esc that no control took, as a line edit leaves them, go to the window's buttons.
void TForm::keyPressEvent(QKeyEvent* event)
{
    // The keypad's Enter carries the keypad modifier, so that one is ignored; with Ctrl, Shift or
    // Alt held the key goes on to Qt.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int key = event->key() == Qt::Key_Enter ? Qt::Key_Return : event->key();
    if (plain && (key == Qt::Key_Return || key == Qt::Key_Escape)) {
        bool acted = false;
        guarded([&] { acted = DialogKey(key); });
        if (acted)
            return;
    }
    QMainWindow::keyPressEvent(event);
}

// A docked window is no window of its own and needs no tie. The owner may itself be docked, so its
// top-level window is used, unless that is this very window, which cannot be its own parent.
void TForm::tieToOwner()
{
    TForm* owner = owner_ ? owner_() : nullptr;
    if (!owner || !isWindow())
        return;
    QWidget* ownerWindow = owner->window();
    if (ownerWindow == this)
        return;
    // Asking for the id makes Qt create the native window, without which windowHandle() could be
    // null.
    ownerWindow->winId();
    windowHandle()->setTransientParent(ownerWindow->windowHandle());
}

void TForm::showEvent(QShowEvent* event)
{
    // Before the window is mapped, so the window manager learns whose it is.
    if (!event->spontaneous())
        tieToOwner();
    QMainWindow::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored; they
    // are no new show for the handler.
    if (!event->spontaneous() && !reparenting_ && OnShow)
        guarded([this] { OnShow(this); });
}

void TForm::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    // Minimising arrives as a spontaneous hide and must not end ShowModal; hiding or closing by
    // the program or the user does.
    if (!event->spontaneous() && modalLoop_)
        modalLoop_->quit();
}

// The event is accepted after the handler whatever it did, so OnClose cannot refuse the closing.
// Closing the main form is also reported to the application.
void TForm::closeEvent(QCloseEvent* event)
{
    if (OnClose)
        guarded([this] { OnClose(this); });
    event->accept();
    if (Application && Application->MainForm() == this)
        Application->mainFormClosed();
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Size lines in a definition resize the window while later controls do not exist yet, so the
    // handler waits until loading is over.
    if (OnResize && !loading())
        guarded([this] { OnResize(this); });
}

const ClassInfo& TForm::staticClassInfo()
{
    // Built on the first call and shared by every TForm. The order of the entries is the order in
    // which the writer asks for them, and the values given for properties such as BorderStyle and
    // Color repeat the initial values of the members in Forms.h; keep the two in step.
    static const ClassInfo info{
        "TForm",
        &TComponent::staticClassInfo(),
        // One size is written: a menu, read after the window's own lines, keeps the outer size; a border
        // style keeps the client size.
        {
            prop::integer<TForm, int>("Left", &TForm::Left, &TForm::setLeft, std::nullopt),
            prop::integer<TForm, int>("Top", &TForm::Top, &TForm::setTop, std::nullopt),
            prop::integer<TForm, int>("Width", &TForm::Width, &TForm::setWidth, std::nullopt)
                .storedAs(stored::when(&TForm::HasMainMenu)),
            prop::integer<TForm, int>("Height", &TForm::Height, &TForm::setHeight, std::nullopt)
                .storedAs(stored::when(&TForm::HasMainMenu)),
            prop::boolean<TForm>("AutoSize", &TForm::AutoSize, &TForm::setAutoSize, false),
            prop::enumeration<TForm, TFormBorderStyle>("BorderStyle", borderStyleInfo(), &TForm::BorderStyle,
                                                       &TForm::setBorderStyle, bsSizeable),
            prop::text<TForm>("Caption", &TForm::Caption, &TForm::setCaption, std::nullopt),
            prop::integer<TForm, int>("ClientHeight", &TForm::ClientHeight, &TForm::setClientHeight, std::nullopt)
                .storedAs(stored::unless(&TForm::HasMainMenu)),
            prop::integer<TForm, int>("ClientWidth", &TForm::ClientWidth, &TForm::setClientWidth, std::nullopt)
                .storedAs(stored::unless(&TForm::HasMainMenu)),
            prop::integer<TForm, TColor>("Color", &TForm::Color, &TForm::setColor, clBtnFace, PropKind::Color),
            prop::boolean<TForm>("DockSite", &TForm::DockSite, &TForm::setDockSite, false),
            prop::enumeration<TForm, TDragKind>("DragKind", dragKindInfo(), &TForm::DragKind, &TForm::setDragKind,
                                                dkDrag),
            prop::enumeration<TForm, TDragMode>("DragMode", dragModeInfo(), &TForm::DragMode, &TForm::setDragMode,
                                                dmManual),
            prop::group<TForm, TFont>("Font", &TForm::Font),
            prop::enumeration<TForm, TPosition>("Position", positionInfo(), &TForm::Position, &TForm::setPosition,
                                                poDesigned),
            prop::event<TForm>("OnClose", &TForm::OnClose),
            prop::event<TForm>("OnCreate", &TForm::OnCreate),
            prop::event<TForm>("OnResize", &TForm::OnResize),
            prop::event<TForm>("OnShow", &TForm::OnShow),
        },
    };
    return info;
}

const ClassInfo& TForm::classInfo() const { return staticClassInfo(); }
