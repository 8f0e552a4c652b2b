#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "archive/rules/ClearList.h"
#include "archive/rules/IssueImport.h"
#include "common/TempFolder.h"
#include "platform/files/Cp1251.h"
#include "platform/files/Strings.h"

namespace {

// The demo archive imported as a new user gets it: every link of its list page leads to a file that is
// there, read from the list page's own folder as the view reads it.
TEST(DemoListPage, HasNoDeadLink)
{
    TempFolder folder;
    const std::string listPage = folder.file("plrlst.htm");
    writeEmptyListPage(listPage);
    TStrings staging;
    for (int issue : {1, 2, 3, 5})
        importIssues({listPage, PELORA_DEMO_ARCHIVE, issue, issue}, staging, [](int) {});

    const QString page = fromAnsi(readFile(listPage));
    const QDir pageFolder = QFileInfo(QString::fromStdString(listPage)).absoluteDir();
    static const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    int links = 0;
    for (auto match = link.globalMatch(page); match.hasNext(); ++links) {
        const QString target = match.next().captured(1);
        EXPECT_TRUE(QFileInfo(pageFolder.filePath(target)).isFile()) << target.toStdString();
    }
    EXPECT_EQ(links, 16) << "one link an article, the capital-letter one of issue 2 left out";
}

}  // namespace
