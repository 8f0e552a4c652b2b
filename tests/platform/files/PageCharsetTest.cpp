/*
 * Checks whether the start of a page counts as declaring its own character set, by a byte order
 * mark or a meta tag. The table pairs each page start with the expected answer, and what matters
 * in it is both the form of the declaration and how far into the page it stands.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/files/PageCharset.h"

namespace {

TEST(PageCharset, FindsTheDeclarationsTheEngineHonours)
{
    // Filler that pushes a declaration far back. Behind it a meta tag still counts inside the
    // head, but no longer in the body or after a frameset.
    const std::string latin(2000, 'x');
    const struct {
        const char* name;
        std::string start;
        bool declared;
    } cases[] = {
        {"list page", "<html>\r\n<body bgcolor=\"#ECECEC\">\r\n<a href=\"\xC0\xF0\xF5\xE8\xE2/a.htm\">a</a>", false},
        {"empty", "", false},
        {"meta charset", "<html><head><meta charset=\"utf-8\"></head>", true},
        {"capitals", "<HTML><HEAD><META CHARSET=UTF-8></HEAD>", true},
        {"http-equiv", "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">", true},
        {"meta without charset", "<head><meta name=\"author\" content=\"x\"></head><body>charset=utf-8", false},
        {"UTF-8 mark", "\xEF\xBB\xBF<html>", true},
        {"little-endian mark", "\xFF\xFE<", true},
        {"big-endian mark", "\xFE\xFF<", true},
        {"late in a long head", "<head><!--" + latin + "--><meta charset=\"utf-8\">", true},
        {"early in the body", "<html><body><p>a</p><meta charset=\"utf-8\">", true},
        {"late in the body", "<html><body>" + latin + "<meta charset=\"utf-8\">", false},
        {"after a frameset", "<frameset>" + latin + "<meta charset=\"utf-8\">", false},
        {"cut off at the end", "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset", true},
    };
    for (const auto& c : cases) {
        // Names the failing row, since the expectation itself shows only two booleans.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(declaresCharset(c.start), c.declared);
    }
}

}  // namespace
