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

    const std::string& Directory() const { return directory_; }
    int ItemHeight() const { return itemHeight_; }
    void setItemHeight(int v) { itemHeight_ = v; }

    const ClassInfo& classInfo() const override;

protected:
    QPalette::ColorRole colorRole() const override { return QPalette::Base; }

private:
    std::string directory_;
    int itemHeight_ = 16;
};

// The process's current folder as the system reports it, in 8-bit text.
std::string currentFolder();
