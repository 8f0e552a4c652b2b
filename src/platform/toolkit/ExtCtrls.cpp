/*
 * Paints text labels and resource pictures as widgets, and finds those pictures by name. A label
 * setter stores the new value and then does what that setting calls for: resize to the text,
 * repaint, or tell the screen reader. Measuring and painting a label take their draw-text flags
 * from one place. An image keeps the loaded picture and derives from it the one it paints. The
 * class tables bind property and event names to the accessors.
 */
#include "platform/toolkit/ExtCtrls.h"

#include <QAccessible>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>

#include "platform/toolkit/Guarded.h"
#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"

TCustomLabel::TCustomLabel(TComponent* owner) : TControl(owner) {}

void TCustomLabel::setCaption(const std::string& v)
{
    if (caption_ == v)
        return;
    caption_ = v;
    adjustBounds();
    update();
    announceCaption();
}

void TCustomLabel::setAlignment(TAlignment v)
{
    if (alignment_ == v)
        return;
    alignment_ = v;
    update();
}

void TCustomLabel::setAutoSize(bool v)
{
    if (autoSize_ == v)
        return;
    autoSize_ = v;
    adjustBounds();
}

void TCustomLabel::setTransparent(bool v)
{
    if (transparent_ == v)
        return;
    transparent_ = v;
    update();
}

void TCustomLabel::setShowAccelChar(bool v)
{
    if (showAccelChar_ == v)
        return;
    showAccelChar_ = v;
    update();
    announceCaption();
}

void TCustomLabel::setWordWrap(bool v)
{
    if (wordWrap_ == v)
        return;
    wordWrap_ = v;
    adjustBounds();
    repaint();
}

void TCustomLabel::setColor(TColor v)
{
    TControl::setColor(v);
    update();
}

void TCustomLabel::setFocusControl(QWidget* v)
{
    if (focusControl_ == v)
        return;
    focusControl_ = v;
    announceCaption();
}

QString TCustomLabel::shownCaption() const { return shownText(fromAnsi(caption_), textFlags()); }

void TCustomLabel::announceCaption()
{
    // The pointer turns null by itself when the control is destroyed. The control gets the caption
    // as shown, "Name" for "&Name".
    if (focusControl_)
        focusControl_->setAccessibleName(shownCaption());
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TCustomLabel::applyFont()
{
    TControl::applyFont();
    adjustBounds();
    update();
}

DrawTextFlags TCustomLabel::textFlags() const
{
    DrawTextFlags flags = DT_EXPANDTABS;
    flags |= alignment_ == taRightJustify ? DT_RIGHT : alignment_ == taCenter ? DT_CENTER : DT_LEFT;
    if (wordWrap_)
        flags |= DT_WORDBREAK;
    if (!showAccelChar_)
        flags |= DT_NOPREFIX;
    return flags;
}

void TCustomLabel::adjustBounds()
{
    // While loading, other settings may still be to come; Loaded() sizes the label afterwards.
    if (!autoSize_ || loading())
        return;
    QString text = fromAnsi(caption_);
    // A space in place of nothing keeps the label from shrinking to zero width.
    if (text.isEmpty() || (showAccelChar_ && text == u"&"))
        text = QStringLiteral(" ");
    // The present width is the limit at which word wrap breaks the lines; without word wrap it has
    // no effect on the extent.
    const QSize extent = textExtent(font(), text, Width(), textFlags());
    // With Left 50, Width 100 and text 60 wide, the left edge moves to 90 and the right edge stays
    // at 150. The other alignments keep the left edge.
    const int left = alignment_ == taRightJustify ? Left() + Width() - extent.width() : Left();
    setGeometry(left, Top(), extent.width(), extent.height());
}

void TCustomLabel::Paint(QPainter& canvas)
{
    if (!transparent_)
        canvas.fillRect(rect(), toQColor(Color()));
    canvas.setFont(font());
    canvas.setPen(toQColor(Font().Color()));
    DrawText(canvas, fromAnsi(caption_), rect(), textFlags());
}

void TCustomLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter);
}

void TCustomLabel::Click()
{
    if (OnClick)
        OnClick(this);
}

void TCustomLabel::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        clickArmed_ = true;
}

// The second press of a double click is the double click alone: its release is no click.
void TCustomLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && OnDblClick)
        guarded([this] { OnDblClick(this); });
}

void TCustomLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const bool click = clickArmed_ && rect().contains(event->position().toPoint());
    // Disarmed also when the release falls outside, so that a later release without its own press
    // is no click.
    clickArmed_ = false;
    if (click)
        guarded([this] { Click(); });
}

const ClassInfo& TCustomLabel::staticClassInfo()
{
    // Built on the first call and shared by later ones. The default values listed repeat the
    // initial values of the fields in the class, so the two have to change together.
    static const ClassInfo info{
        "TCustomLabel",
        &TControl::staticClassInfo(),
        {
            prop::enumeration<TCustomLabel, TAlignment>("Alignment", alignmentInfo(), &TCustomLabel::Alignment,
                                                        &TCustomLabel::setAlignment, taLeftJustify),
            prop::boolean<TCustomLabel>("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::setAutoSize, true),
            prop::text<TCustomLabel>("Caption", &TCustomLabel::Caption, &TCustomLabel::setCaption, std::nullopt),
            prop::boolean<TCustomLabel>("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::setShowAccelChar,
                                        true),
            prop::boolean<TCustomLabel>("Transparent", &TCustomLabel::Transparent, &TCustomLabel::setTransparent,
                                        false),
            prop::boolean<TCustomLabel>("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::setWordWrap, false),
            prop::event<TCustomLabel>("OnClick", &TCustomLabel::OnClick),
            prop::event<TCustomLabel>("OnDblClick", &TCustomLabel::OnDblClick),
        },
    };
    return info;
}

namespace {
// Searched in this order: a name present in both folders gives the picture from the first.
const char* const pictureFolders[] = {":/pictures/", ":/controls/"};

QString picturePath(const char* folder, const std::string& name)
{
    return QString::fromLatin1(folder) + QString::fromStdString(name) + QStringLiteral(".bmp");
}
}  // namespace

REGISTER_CLASS(TLabel)

const ClassInfo& TLabel::classInfo() const
{
    static const ClassInfo info{
        "TLabel",
        &TCustomLabel::staticClassInfo(),
        {},
    };
    return info;
}

QPixmap pictureResource(const std::string& name)
{
    for (const char* folder : pictureFolders) {
        // A null pixmap means the file is absent or could not be read as a picture; either way the
        // next folder is tried.
        QPixmap picture(picturePath(folder, name));
        if (!picture.isNull())
            return picture;
    }
    throw Error("Picture " + name + " not found");
}

// Looks only for the file and does not load it, so true does not promise that pictureResource can
// decode it.
bool pictureExists(const std::string& name)
{
    if (name.empty())
        return false;
    for (const char* folder : pictureFolders)
        if (QFile::exists(picturePath(folder, name)))
            return true;
    return false;
}

QImage withoutBottomLeftColour(const QImage& picture)
{
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    // Copied before the loop, which clears this pixel too. Every pixel of exactly this colour
    // goes, also inside the picture: a white corner makes all white clear.
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] == transparent)
                row[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

REGISTER_CLASS(TImage)

TImage::TImage(TComponent* owner) : TControl(owner) {}

void TImage::setPicture(const std::string& resourceName)
{
    // Raises Error before anything is assigned, so a failed name leaves the old picture and its
    // name in place.
    picture_ = pictureResource(resourceName);
    pictureName_ = resourceName;
    prepare();
}

void TImage::setStretch(bool v)
{
    stretch_ = v;
    update();
}

void TImage::setTransparent(bool v)
{
    transparent_ = v;
    prepare();
}

void TImage::setCenter(bool v)
{
    center_ = v;
    update();
}

// Starts from the loaded picture each time, so turning transparency off brings the left-out colour
// back. It has to run after a change of picture_ or transparent_. With no picture loaded the
// result stays null and nothing is painted.
void TImage::prepare()
{
    shown_ = transparent_ ? QPixmap::fromImage(withoutBottomLeftColour(picture_.toImage())) : picture_;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (shown_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretch wins over centring and ignores the picture's proportions. Centred, a picture 40 wide
    // in a control of 100 starts at 30, and one 140 wide at -20, cut alike on both sides.
    if (stretch_)
        painter.drawPixmap(rect(), shown_);
    else if (center_)
        painter.drawPixmap((width() - shown_.width()) / 2, (height() - shown_.height()) / 2, shown_);
    else
        painter.drawPixmap(0, 0, shown_);
}

const ClassInfo& TImage::classInfo() const
{
    static const ClassInfo info{
        "TImage",
        &TControl::staticClassInfo(),
        {
            prop::boolean<TImage>("Center", &TImage::Center, &TImage::setCenter, false),
            prop::text<TImage>("Picture", &TImage::Picture, &TImage::setPicture, "", PropKind::Picture),
            prop::boolean<TImage>("Stretch", &TImage::Stretch, &TImage::setStretch, false),
            prop::boolean<TImage>("Transparent", &TImage::Transparent, &TImage::setTransparent, false),
        },
    };
    return info;
}
