/*
 * Draws text labels and bitmap pictures as controls and publishes their properties. A label's
 * setters store the value, fit the size to the text where the change can affect it, and ask for a
 * repaint. An image keeps the picture as loaded beside the one it paints, and prepare derives the
 * second from the first. Pictures are looked up by name in the program's resources, and a name
 * that yields none raises Error.
 */
#include "platform/ExtCtrls.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

#include "platform/Application.h"
#include "platform/Cp1251.h"
#include "platform/Error.h"

TCustomLabel::TCustomLabel(TComponent* owner) : TControl(owner) {}

void TCustomLabel::setCaption(const std::string& v)
{
    if (caption_ == v) return;
    caption_ = v;
    adjustBounds();
    update();
}

void TCustomLabel::setAlignment(TAlignment v)
{
    alignment_ = v;
    update();
}

void TCustomLabel::setAutoSize(bool v)
{
    // Turning it on fits the label at once; turning it off leaves the present size.
    autoSize_ = v;
    adjustBounds();
}

void TCustomLabel::setTransparent(bool v)
{
    transparent_ = v;
    update();
}

void TCustomLabel::setShowAccelChar(bool v)
{
    showAccelChar_ = v;
    adjustBounds();
    update();
}

void TCustomLabel::setWordWrap(bool v)
{
    wordWrap_ = v;
    adjustBounds();
    update();
}

void TCustomLabel::setColor(TColor v)
{
    TControl::setColor(v);
    update();
}

void TCustomLabel::applyFont()
{
    // The base goes first, since adjustBounds measures with font().
    TControl::applyFont();
    adjustBounds();
    update();
}

// Used for both measuring and painting, so that the size found by adjustBounds suits the text as
// drawn.
int TCustomLabel::textFlags() const
{
    int flags = Qt::TextExpandTabs | Qt::AlignTop;
    flags |= alignment_ == taRightJustify ? Qt::AlignRight : alignment_ == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
    if (wordWrap_) flags |= Qt::TextWordWrap;
    // With this flag an "&" is not drawn but underlines the next character, so it changes the
    // text's width too.
    flags |= showAccelChar_ ? Qt::TextShowMnemonic : 0;
    return flags;
}

void TCustomLabel::adjustBounds()
{
    if (!autoSize_ || loading()) return;
    QFontMetrics metrics(font());
    QString text = fromAnsi(caption_);
    // Wrapped text keeps the label's width and changes only its height; other text gets a limit of
    // 32767 pixels, wide enough to stay unbroken except at its own line breaks.
    int widthLimit = wordWrap_ ? Width() : 0x7FFF;
    // An empty caption is measured as one blank, so that the label keeps a line's height.
    QRect r = metrics.boundingRect(QRect(0, 0, widthLimit, 0x7FFF), textFlags(), text.isEmpty() ? QStringLiteral(" ") : text);
    resize(wordWrap_ ? Width() : r.width(), r.height());
}

void TCustomLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!transparent_) painter.fillRect(rect(), toQColor(Color()));
    painter.setFont(font());
    painter.setPen(toQColor(Font().Color()));
    painter.drawText(rect(), textFlags(), fromAnsi(caption_));
}

void TCustomLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // The button must be released inside the label, so dragging off it before letting go cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        guarded([this] { OnClick(this); });
}

const ClassInfo& TCustomLabel::staticClassInfo()
{
    static const ClassInfo info{
        "TCustomLabel",
        &TControl::staticClassInfo(),
        {prop::enumeration<TCustomLabel, TAlignment>("Alignment", alignmentInfo(), &TCustomLabel::Alignment,
                                                     &TCustomLabel::setAlignment, taLeftJustify),
         prop::boolean<TCustomLabel>("AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::setAutoSize, true),
         prop::text<TCustomLabel>("Caption", &TCustomLabel::Caption, &TCustomLabel::setCaption, std::nullopt),
         prop::boolean<TCustomLabel>("ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::setShowAccelChar, true),
         prop::boolean<TCustomLabel>("Transparent", &TCustomLabel::Transparent, &TCustomLabel::setTransparent, false),
         prop::boolean<TCustomLabel>("WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::setWordWrap, false),
         prop::event<TCustomLabel>("OnClick", &TCustomLabel::OnClick)}};
    return info;
}

namespace {
// Searched in this order: a name found in both folders is taken from the first.
const char* const pictureFolders[] = {":/pictures/", ":/controls/"};

QString picturePath(const char* folder, const std::string& name)
{
    // The name "open" in the first folder becomes ":/pictures/open.bmp".
    return QString::fromLatin1(folder) + QString::fromStdString(name) + QStringLiteral(".bmp");
}
}  // namespace

const ClassInfo& TLabel::classInfo() const
{
    static const ClassInfo info{"TLabel", &TCustomLabel::staticClassInfo(), {}};
    return info;
}

QPixmap pictureResource(const std::string& name)
{
    for (const char* folder : pictureFolders) {
        QPixmap picture(picturePath(folder, name));
        // A null pixmap means the file is absent or cannot be decoded; either way the next folder
        // is tried.
        if (!picture.isNull()) return picture;
    }
    throw Error("Picture " + name + " not found");
}

bool pictureExists(const std::string& name)
{
    // Only the file's presence is checked here, not whether pictureResource can decode it.
    if (name.empty()) return false;
    for (const char* folder : pictureFolders)
        if (QFile::exists(picturePath(folder, name))) return true;
    return false;
}

QImage withoutBottomLeftColour(const QImage& picture)
{
    // This format holds each pixel as one 32-bit QRgb, which the row access below relies on, and
    // has an alpha channel.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return image;
    // Taken before the loop, which clears this corner pixel as well. Every pixel of exactly this
    // colour goes, also those inside the picture.
    const QRgb transparent = image.pixel(0, image.height() - 1);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (row[x] == transparent) row[x] = qRgba(0, 0, 0, 0);
    }
    return image;
}

TImage::TImage(TComponent* owner) : TControl(owner) {}

void TImage::setPicture(const std::string& resourceName)
{
    // An unknown name throws here, before anything is changed, so the old picture and its name
    // stay.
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

void TImage::prepare()
{
    // picture_ itself is never masked, so turning transparency off brings the cleared colour back.
    shown_ = transparent_ ? QPixmap::fromImage(withoutBottomLeftColour(picture_.toImage())) : picture_;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    if (shown_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Stretching outranks centring. A picture 20 pixels wide centred in a width of 100 starts at
    // 40; one wider than the control gets a negative offset and is cut on both sides.
    if (stretch_) painter.drawPixmap(rect(), shown_);
    else if (center_) painter.drawPixmap((width() - shown_.width()) / 2, (height() - shown_.height()) / 2, shown_);
    else painter.drawPixmap(0, 0, shown_);
}

const ClassInfo& TImage::classInfo() const
{
    static const ClassInfo info{
        "TImage",
        &TControl::staticClassInfo(),
        {prop::boolean<TImage>("Center", &TImage::Center, &TImage::setCenter, false),
         prop::text<TImage>("Picture", &TImage::Picture, &TImage::setPicture, "", PropKind::Picture),
         prop::boolean<TImage>("Stretch", &TImage::Stretch, &TImage::setStretch, false),
         prop::boolean<TImage>("Transparent", &TImage::Transparent, &TImage::setTransparent, false)}};
    return info;
}
