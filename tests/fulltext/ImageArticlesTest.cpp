// The full-text index of issues imported from a disc image.
#include <gtest/gtest.h>

#include <filesystem>

#include "archive/rules/IssueImport.h"
#include "common/DiscImages.h"
#include "fulltext/TextArchive.h"
#include "platform/files/DiscImagePath.h"
#include "platform/files/Strings.h"

namespace {

// An issue that lies only in a disc image, imported from it.
struct ImagedIssue {
    TextArchive archive;
    // Built from the archive's root, so the archive must be declared before it.
    std::string disc = archive.root() + "/disc.iso";

    ImagedIssue()
    {
        archive.addIssue(3, {{"a.htm", "С диска", plainArticle("Письмо с компакт-диска.")}});
        const std::string tree = archive.root() + "/tree";
        std::filesystem::create_directories(tree);
        // The issue is moved out of the archive, not copied: once the tree is removed too, its
        // article can be read from the image alone.
        std::filesystem::rename(archive.root() + "/pelora3", tree + "/pelora3");
        makeDiscImage(tree, disc, ImageNames::joliet);
        std::filesystem::remove_all(tree);
        TStrings staging;
        importIssues({archive.listPage(), disc, 3, 3}, staging, [](int) {});
    }
};

TEST(ImageArticles, AnArticleThatLiesOnlyInADiscImageIsFound)
{
    // The query is another form of the article's "Письмо", so the match also needs the words to be
    // stemmed.
    ImagedIssue issue;
    const TextSearch search = issue.archive.search("письма");
    EXPECT_EQ(search.index.skipped, 0u);
    ASSERT_EQ(search.result.found, 1u);
    EXPECT_EQ(search.result.hits[0].issue, 3);
}

TEST(ImageArticles, AnArticleBeyondADamagedImagesEndIsSkipped)
{
    ImagedIssue issue;
    const auto article = discImageAt(issue.disc)->find("pelora3/pub/a.htm", 0);
    ASSERT_TRUE(article);
    // Keeps the image up to the first byte of the article's first 2048-byte sector: an extent of
    // 30 leaves 61441 bytes. The extent is looked up beforehand, while the image is still whole.
    writeFile(issue.disc, readFile(issue.disc).substr(0, size_t{article->extent} * 2048 + 1));
    const TextSearch search = issue.archive.search("письма");
    EXPECT_EQ(search.index.skipped, 1u);
    EXPECT_EQ(search.result.found, 0u);
}

}  // namespace
