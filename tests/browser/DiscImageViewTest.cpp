/*
 * Builds a small issue as a folder tree, packs it into a disc image, imports it into a list page
 * and opens the article through that page's link in the real view. The steps depend on each other:
 * the import needs the finished image, and the window is shown only once the list page holds its
 * link.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/rules/IssueImport.h"
#include "browser/IBrowser.h"
#include "common/DiscImages.h"
#include "common/PageLines.h"
#include "common/RealViewFixture.h"
#include "common/Wait.h"
#include "platform/files/Strings.h"

namespace {

// An issue on a disc of plain ISO 9660 names, read from its image: the list page's link, the article, its
// frame and its picture are all served from inside the image, in the letter case their links give.
TEST_F(RealView, AnArticleItsFrameAndItsPictureOpenFromInsideADiscImage)
{
    const std::string tree = folder.file("tree");
    std::filesystem::create_directories(tree + "/pelora7/frame");
    std::filesystem::create_directories(tree + "/pelora7/pub");
    std::filesystem::create_directories(tree + "/pelora7/img");
    writeFile(tree + "/pelora7/frame/left.htm",
              "<a href=\"../pub/a1.htm\" target=\"main\" style=\"display:block;width:200px;height:100px\">One</a>\r\n");
    writeFile(tree + "/pelora7/pub/a1.htm", "<html><body><p>article one</p><img src=\"../img/logo.gif\">"
                                            "<iframe src=\"note.htm\" name=\"note\"></iframe></body></html>\r\n");
    writeFile(tree + "/pelora7/pub/note.htm", "<html><body>the note</body></html>\r\n");
    // The length is given because the bytes contain zeros: built from the pointer alone, the
    // string would end at the first of them, after 7 characters.
    writeFile(tree + "/pelora7/img/logo.gif",
              std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF\x21\xF9\x04\x01\x00\x00\x00\x00"
                          "\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00\x3B",
                          43));
    const std::string disc = folder.file("disc.iso");
    makeDiscImage(tree, disc, ImageNames::plainLevel1);
    // With the tree gone, what the view shows can come only from the image.
    std::filesystem::remove_all(tree);
    writeFile(folder.file("plrlst.htm"), kHtml + "\r\n" + kBody + "\r\n");
    TStrings staging;
    importIssues({folder.file("plrlst.htm"), disc, 7, 7}, staging, [](int) {});
    const std::string article = disc + "/pelora7/pub/a1.htm";
    ASSERT_NE(readFile(folder.file("plrlst.htm")).find("<a href=\"" + article + "\""), std::string::npos);

    Form1->Show();
    waitForPage();
    clickAt(centreOfFirstLink());
    waitForPage();
    EXPECT_EQ(shownUrl(), fileAddress(article));
    EXPECT_EQ(evaluate("document.querySelector('p').innerText").toString().toStdString(), "article one");
    // A picture that failed to load counts as complete too, with a natural width of 0, so it is
    // the width of 1 that shows it was decoded.
    ASSERT_TRUE(waitFor([&] { return evaluate("document.images[0].complete").toBool(); }));
    EXPECT_EQ(evaluate("document.images[0].naturalWidth").toInt(), 1);
    ASSERT_TRUE(waitFor([&] { return evaluate("frames['note'].document.readyState").toString() == "complete"; }));
    EXPECT_EQ(evaluate("frames['note'].document.body.innerText").toString().trimmed().toStdString(), "the note");
    EXPECT_TRUE(errors.empty());
}

}  // namespace
