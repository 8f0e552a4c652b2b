/*
 * Checks that importing from a disc image gives the same list page as importing from the folder
 * the image was made of. Pages are compared as whole strings after the image's path in the links
 * is replaced by the folder's; a damaged image must give its own error text.
 */
#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

#include "archive/rules/ClearList.h"
#include "archive/rules/IssueImport.h"
#include "common/DiscImages.h"
#include "common/TempFolder.h"
#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"
#include "platform/files/Strings.h"

namespace {

// The demo issues imported from root into a list page of their own; the page's bytes, or the error.
std::string importedPage(const std::string& listPage, const std::string& root)
{
    // Starts from an empty page on each call, since the import appends and the tests reuse one
    // file name.
    writeEmptyListPage(listPage);
    TStrings staging;
    try {
        importIssues({listPage, root, 1, 3}, staging, [](int) {});
    } catch (const Error& e) {
        return e.what();
    }
    return readFile(listPage);
}

std::string replacedAll(std::string text, const std::string& from, const std::string& to)
{
    // Goes on behind the inserted text, so a replacement that contains the searched text cannot
    // loop for ever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(ImportFromImageTest, AnImageGivesTheListPageItsTreeGivesButForTheRoot)
{
    const TempFolder folder;
    const std::string fromFolder = importedPage(folder.file("folder.htm"), PELORA_DEMO_ARCHIVE);
    // Proves that links of the last issue are there; otherwise two pages without links could
    // compare equal.
    ASSERT_NE(fromFolder.find("/pelora3/pub/"), std::string::npos);
    for (ImageNames names : {ImageNames::rockRidgeAndJoliet, ImageNames::plainLevel1, ImageNames::joliet}) {
        const std::string disc = folder.file("demo" + std::to_string(static_cast<int>(names)) + ".iso");
        makeDiscImage(PELORA_DEMO_ARCHIVE, disc, names);
        // A root ending with its separator names the image's root folder as well.
        for (const std::string& root : {disc, disc + "/"}) {
            const std::string fromImage = importedPage(folder.file("image.htm"), root);
            EXPECT_EQ(replacedAll(fromImage, disc + "/pelora", std::string(PELORA_DEMO_ARCHIVE) + "/pelora"),
                      fromFolder)
                << root;
        }
    }
}

TEST(ImportFromImageTest, ADamagedImageEndsTheImportWithItsError)
{
    const TempFolder folder;
    const std::string disc = folder.file("demo.iso");
    makeDiscImage(PELORA_DEMO_ARCHIVE, disc, ImageNames::rockRidgeAndJoliet);
    // Leaves 17 sectors, 34816 bytes: the first volume descriptor, in sector 16, is kept and all
    // behind it is lost.
    writeFile(disc, readFile(disc).substr(0, 17 * 2048));
    EXPECT_EQ(importedPage(folder.file("plrlst.htm"), disc),
              toAnsi(QString::fromUtf8("Образ диска ")) + disc + toAnsi(QString::fromUtf8(" повреждён")));
}

}  // namespace
