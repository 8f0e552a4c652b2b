/*
 * Backs two window controls, a folder list and a drive list, with the plain functions that work
 * out their rows. The folder list keeps the process's current folder and its own directory_ in
 * step: setDirectory() calls chdir and reads the folder back, then fill() rebuilds the rows from
 * folderListEntries() and subfoldersOf(). A disc image counts as a folder, so directory_ may go on
 * past the folder the process stands in. The drive list finds its folder list by name in Loaded()
 * and later moves it through setDirectory(). Paths are 8-bit text, so names the code page cannot
 * write are left out or refused.
 */
#include "platform/toolkit/FileCtrl.h"

#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "platform/toolkit/Guarded.h"
#include "platform/files/PathJoin.h"
#include "platform/files/Cp1251.h"
#include "platform/files/DiscImagePath.h"
#include "platform/files/Error.h"
#include "platform/files/TextFile.h"

namespace {

constexpr int kIndent = 12;
constexpr int kLevelRole = Qt::UserRole;

// Rows indent by their level and keep the list's item height.
class FolderRowDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the list's own height, not a copy, so a new ItemHeight reaches the rows
    // without a new delegate. The int must outlive every use of the delegate.
    FolderRowDelegate(QObject* parent, const int& itemHeight) : QStyledItemDelegate(parent), itemHeight_(itemHeight) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented(option);
        // Only the left edge moves: a row at level 3 starts 36 pixels in and loses as much width,
        // which sizeHint() makes up for.
        indented.rect.adjust(index.data(kLevelRole).toInt() * kIndent, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width() + index.data(kLevelRole).toInt() * kIndent,
                itemHeight_};
    }

private:
    const int& itemHeight_;
};

}  // namespace

std::string currentFolder()
{
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            throw Error(ioErrorText(errno));
        buffer.resize(buffer.size() * 2);
    }
    const QString name = QFile::decodeName(buffer.data());
    // A name written with "?" in place of a character would name another folder.
    if (!isAnsiRepresentable(name))
        throw Error("The current folder's name cannot be written in the system code page");
    return toAnsi(name);
}

// Gives each part of folder the number of rows before it as its level. For /home/docs the rows are
// / at 0, home at 1 and docs at 2, all open, and the subfolders follow closed at 3. The root row
// goes in first and the scan starts at index 1, so folder must begin with a slash. A doubled or
// trailing slash makes no row.
std::vector<FolderEntry> folderListEntries(const std::string& folder, const std::vector<std::string>& subfolders)
{
    std::vector<FolderEntry> entries{{"/", "/", 0, true}};
    std::string path = "/";
    for (size_t start = 1; start < folder.size();) {
        const size_t slash = std::min(folder.find('/', start), folder.size());
        const std::string name = folder.substr(start, slash - start);
        if (!name.empty()) {
            path = joinPath(path, name);
            entries.push_back({name, path, static_cast<int>(entries.size()), true});
        }
        start = slash + 1;
    }
    const int level = static_cast<int>(entries.size());
    for (const std::string& name : subfolders)
        entries.push_back({name, joinPath(path, name), level, false});
    return entries;
}

namespace {

// Names as the folder list sorts them: by the user's locale, without regard to letter case.
void sortAsFolderList(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0;
    });
}

// Keeps the order it is given. Names are sorted before they come here because the locale
// comparison works on QString, not on 8-bit text.
std::vector<std::string> representable(const QStringList& names)
{
    std::vector<std::string> result;
    for (const QString& name : names)
        if (isAnsiRepresentable(name))
            result.push_back(toAnsi(name));
    return result;
}

// A disc image is a folder of the list, and so are its own folders.
std::vector<std::string> subfoldersInImage(const PlaceInImage& place)
{
    QStringList names;
    for (const ImageEntry& entry : place.image->folderEntries(place.inner).value_or(std::vector<ImageEntry>{}))
        if (entry.folder)
            names << fromAnsi(entry.name);
    sortAsFolderList(names);
    return representable(names);
}

}  // namespace

std::vector<std::string> subfoldersOf(const std::string& folder)
{
    if (const std::optional<PlaceInImage> inImage = folderInImage(folder))
        return subfoldersInImage(*inImage);
    QStringList names;
    for (const QFileInfo& entry :
         QDir(fromAnsi(folder)).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        // The order of the tests matters: toAnsi() must get only a path the code page can write,
        // and holdsDiscImage() is asked about files alone.
        const bool image = entry.isFile() && isAnsiRepresentable(entry.filePath()) &&
                           holdsDiscImage(toAnsi(entry.filePath()));
        if (entry.isDir() || image)
            names << entry.fileName();
    }
    sortAsFolderList(names);
    return representable(names);
}

REGISTER_CLASS(TDirectoryListBox)

TDirectoryListBox::TDirectoryListBox(TComponent* owner) : TControl(owner)
{
    setItemDelegate(new FolderRowDelegate(this, itemHeight_));
    setUniformItemSizes(true);
    // A current folder that cannot be read does not stop the list from being made. The message
    // waits in error_, where it leaves the list empty and makes Directory() raise it, until a
    // setDirectory() succeeds.
    try {
        directory_ = currentFolder();
    } catch (const Error& e) {
        error_ = e.what();
    }
    fill();
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { guarded([this, item] { openEntry(row(item)); }); });
}

const std::string& TDirectoryListBox::Directory() const
{
    if (!error_.empty())
        throw Error(error_);
    return directory_;
}

// Changes the list only after chdir has succeeded, so a refused folder leaves directory_ and the
// rows as they were. directory_ comes from currentFolder() and not from the argument, which turns
// a relative path into the full one.
void TDirectoryListBox::setDirectory(const std::string& folder)
{
    // Inside a disc image the process stays in the folder that holds the image.
    const std::optional<PlaceInImage> inImage = folderInImage(folder);
    const std::string onDisk = inImage ? folderPrefixOf(inImage->imagePath) : folder;
    // An empty onDisk, as for an image named without a folder, becomes "." because chdir refuses
    // an empty path.
    if (::chdir(QFile::encodeName(fromAnsi(onDisk.empty() ? "." : onDisk)).constData()) != 0)
        throw Error(ioErrorText(errno));
    directory_ = currentFolder();
    if (inImage) {
        // currentFolder() gives just the folder that holds the image, so the image's own name,
        // which is what follows the prefix in imagePath, is added back, and then the place inside
        // it without trailing slashes.
        directory_ = joinPath(directory_, inImage->imagePath.substr(folderPrefixOf(inImage->imagePath).size()));
        std::string inner = inImage->inner;
        while (!inner.empty() && inner.back() == '/')
            inner.pop_back();
        if (!inner.empty())
            directory_ += "/" + inner;
    }
    error_.clear();
    fill();
}

void TDirectoryListBox::setItemHeight(int v)
{
    if (itemHeight_ == v)
        return;
    itemHeight_ = v;
    fill();
}

void TDirectoryListBox::openEntry(int row)
{
    if (row < 0 || row >= static_cast<int>(entries_.size()))
        return;
    // The path is a reference into entries_, which fill() replaces, so setDirectory() must be done
    // with its argument before it calls fill().
    setDirectory(entries_[static_cast<size_t>(row)].path);
}

void TDirectoryListBox::fill()
{
    clear();
    entries_ = error_.empty() ? folderListEntries(directory_, subfoldersOf(directory_)) : std::vector<FolderEntry>{};
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int current = -1;
    for (const FolderEntry& entry : entries_) {
        auto* item = new QListWidgetItem(entry.open ? openIcon : closedIcon, fromAnsi(entry.name), this);
        item->setData(kLevelRole, entry.level);
        // The open rows run from the root down, so the last of them, the folder itself, becomes
        // the current row. With no entries current stays -1 and no row is chosen.
        if (entry.open)
            current = row(item);
    }
    setCurrentRow(current);
}

// After the list's own focus event, which the widget sends once this has run.
void TDirectoryListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    // With the list as context, the queued call is dropped if the list is destroyed first. The
    // focus or the row may be gone by the time it runs, so both are tested again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!hasFocus() || currentRow() < 0)
                return;
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(currentRow());
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

const ClassInfo& TDirectoryListBox::classInfo() const
{
    static const ClassInfo info{
        "TDirectoryListBox",
        &TControl::staticClassInfo(),
        {
            prop::integer<TDirectoryListBox, int>("ItemHeight", &TDirectoryListBox::ItemHeight,
                                                  &TDirectoryListBox::setItemHeight, 16),
        },
    };
    return info;
}

// --- Drives

std::vector<Volume> pickableVolumes(const std::vector<Volume>& mounted)
{
    std::vector<Volume> result;
    for (const Volume& volume : mounted) {
        const std::string_view root = volume.root;
        const bool pickable = root == "/" || root.starts_with("/media/") || root.starts_with("/run/media/") ||
                              root.starts_with("/mnt/");
        // A mount point given twice keeps its first entry, label included.
        const bool listed = std::any_of(result.begin(), result.end(), [&](const Volume& v) { return v.root == root; });
        if (pickable && !listed)
            result.push_back(volume);
    }
    return result;
}

std::string volumeCaption(const Volume& volume)
{
    return volume.label.empty() ? volume.root : volume.label + " (" + volume.root + ")";
}

// Tries every volume and keeps the longest match. For /media/usb/docs, / matches with length 1 and
// /media/usb then wins with 10; between equal lengths the earlier one stays.
int volumeHolding(const std::vector<Volume>& volumes, const std::string& folder)
{
    int best = -1;
    size_t bestLength = 0;
    for (size_t i = 0; i < volumes.size(); ++i) {
        const std::string& root = volumes[i].root;
        // The slash added to root keeps /media/usb from holding /media/usb2. The root / needs its
        // own test, as it would otherwise look for a path that starts with two slashes.
        const bool holds = root == "/" || folder == root || folder.starts_with(root + "/");
        if (holds && (best < 0 || root.size() > bestLength)) {
            best = static_cast<int>(i);
            bestLength = root.size();
        }
    }
    return best;
}

namespace {

std::vector<Volume> mountedVolumes()
{
    // The root goes in first and without a label, so it is listed whatever the system reports, and
    // pickableVolumes() then drops the system's own entry for it as a duplicate.
    std::vector<Volume> mounted{{"/", ""}};
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes()) {
        if (!storage.isValid() || !storage.isReady() || !isAnsiRepresentable(storage.rootPath()))
            continue;
        const QString label = storage.name();
        mounted.push_back({toAnsi(storage.rootPath()), isAnsiRepresentable(label) ? toAnsi(label) : std::string()});
    }
    return pickableVolumes(mounted);
}

}  // namespace

REGISTER_CLASS(TDriveComboBox)

TDriveComboBox::TDriveComboBox(TComponent* owner) : TControl(owner), volumes_(mountedVolumes())
{
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (const Volume& volume : volumes_)
        addItem(icon, fromAnsi(volumeCaption(volume)));
    // The activated signal comes from a user's choice alone, so setCurrentIndex() in Loaded() does
    // not move the folder list.
    connect(this, &QComboBox::activated, this, [this](int index) { guarded([this, index] { chooseVolume(index); }); });
}

// Turns the name in DirList into a pointer, so the folder list must exist under the same owner by
// now, then shows the volume that holds its folder. With an empty name or no owner the drive list
// works alone.
void TDriveComboBox::Loaded()
{
    dirList_ = nullptr;
    if (dirListName_.empty() || !Owner())
        return;
    dirList_ = dynamic_cast<TDirectoryListBox*>(Owner()->FindComponent(dirListName_));
    if (!dirList_)
        throw Error(Name() + ".DirList: no folder list " + dirListName_);
    try {
        setCurrentIndex(volumeHolding(volumes_, dirList_->Directory()));
    } catch (const Error&) {
        // The folder list reports its own failure when it is asked for its folder.
    }
}

void TDriveComboBox::chooseVolume(int index)
{
    if (index < 0 || index >= static_cast<int>(volumes_.size()))
        return;
    setCurrentIndex(index);
    if (dirList_)
        dirList_->setDirectory(volumes_[static_cast<size_t>(index)].root);
}

// On this platform a screen reader reads a list box's value as its name and takes its label from a label
// whose buddy it is: one that is never shown, since the window has none.
void TDriveComboBox::setSpokenLabel(const QString& text)
{
    if (!spokenLabel_) {
        spokenLabel_ = new QLabel(parentWidget());
        spokenLabel_->hide();
        spokenLabel_->setBuddy(this);
    }
    spokenLabel_->setText(text);
}

const ClassInfo& TDriveComboBox::classInfo() const
{
    static const ClassInfo info{
        "TDriveComboBox",
        &TControl::staticClassInfo(),
        {
            prop::text<TDriveComboBox>("DirList", &TDriveComboBox::DirList, &TDriveComboBox::setDirList, "",
                                       PropKind::Component),
        },
    };
    return info;
}
