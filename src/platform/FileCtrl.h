#pragma once
#include <QListWidget>
#include <string>

#include "platform/Controls.h"

// A folder list. It takes the process's current folder when it is created, as the system reports it
// (8-bit text, no trailing "/" but for the root "/").
class TDirectoryListBox : public QListWidget, public TControl {
    Q_OBJECT
public:
    explicit TDirectoryListBox(TComponent* owner);
    QWidget* widget() override { return this; }

    // Raises the error that kept the list from taking the current folder.
    const std::string& Directory() const;
    int ItemHeight() const { return itemHeight_; }
    void setItemHeight(int v) { itemHeight_ = v; }

    const ClassInfo& classInfo() const override;

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }

private:
    std::string directory_;
    std::string error_;
    int itemHeight_ = 16;
};

// The process's current folder as the system reports it, in 8-bit text.
std::string currentFolder();
