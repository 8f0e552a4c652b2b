#pragma once
#include <QComboBox>
#include <QListWidget>
#include <string>
#include <vector>

#include "platform/toolkit/Controls.h"

class QLabel;

// The process's current folder as the system reports it, in 8-bit text.
std::string currentFolder();

// One row of the classic folder list: a folder's ancestors from the root, the folder itself, then its
// subfolders one level deeper.
struct FolderEntry {
    std::string name;  // "/" for the root
    std::string path;  // the folder the row opens
    int level = 0;
    bool open = false;  // an ancestor or the folder itself
};
std::vector<FolderEntry> folderListEntries(const std::string& folder, const std::vector<std::string>& subfolders);

// The names of the folder's subfolders that the system code page can write, hidden ones left out, sorted.
std::vector<std::string> subfoldersOf(const std::string& folder);

// A folder list. It takes the process's current folder when it is created, as the system reports it
// (8-bit text, no trailing "/" but for the root "/"); opening a row (double click, Enter) moves it there and
// makes that folder the process's current folder.
class TDirectoryListBox : public QListWidget, public TControl {
    Q_OBJECT
public:
    explicit TDirectoryListBox(TComponent* owner);
    QWidget* widget() override { return this; }

    // Raises the error that kept the list from taking the current folder.
    const std::string& Directory() const;
    // Makes folder the current folder of the process and of the list; raises the system's error.
    void setDirectory(const std::string& folder);
    int ItemHeight() const { return itemHeight_; }
    void setItemHeight(int v);
    const std::vector<FolderEntry>& entries() const { return entries_; }
    // Opens the row as a double click does.
    void openEntry(int row);

    const ClassInfo& classInfo() const override;

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }
    // A screen reader is told that the current folder's row has the focus, as when the focus moves in the list.
    void focusInEvent(QFocusEvent* event) override;

private:
    void fill();

    std::string directory_;
    std::string error_;
    std::vector<FolderEntry> entries_;
    int itemHeight_ = 16;
};

// A mounted volume as a user picks it.
struct Volume {
    std::string root;   // its mount point
    std::string label;  // its name, if it has one
};
// The volumes a user would pick from those mounted: the root file system and what is mounted under /media,
// /run/media and /mnt, in the order given.
std::vector<Volume> pickableVolumes(const std::vector<Volume>& mounted);
// The name a user recognises: the label and the mount point, or the mount point alone.
std::string volumeCaption(const Volume& volume);
// The volume holding folder: the one with the longest mount point on its way; -1 for none.
int volumeHolding(const std::vector<Volume>& volumes, const std::string& folder);

// The drive list: the mounted volumes. Choosing one moves its folder list (DirList) to the volume's root.
class TDriveComboBox : public QComboBox, public TControl {
    Q_OBJECT
public:
    explicit TDriveComboBox(TComponent* owner);
    QWidget* widget() override { return this; }

    std::string DirList() const { return dirListName_; }
    void setDirList(const std::string& name) { dirListName_ = name; }
    TDirectoryListBox* dirList() const { return dirList_; }  // test hook
    const std::vector<Volume>& volumes() const { return volumes_; }
    // Chooses a volume as the user does.
    void chooseVolume(int index);
    // What a screen reader calls the list, before the volume it holds.
    void setSpokenLabel(const QString& text);

    const ClassInfo& classInfo() const override;

protected:
    void Loaded() override;
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }

private:
    std::string dirListName_;
    TDirectoryListBox* dirList_ = nullptr;
    std::vector<Volume> volumes_;
    QLabel* spokenLabel_ = nullptr;
};
