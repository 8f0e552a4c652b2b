/*
 * Checks two guards on pages with plain values, no web view needed. mayRequest decides from the
 * address asked for, the page that asks and whether the main frame navigates. DialogLimit counts
 * dialogs against times in milliseconds that the caller passes in, so the tests run through long
 * waits at once.
 */
#include <gtest/gtest.h>

#include <QUrl>

#include "platform/web/DialogLimit.h"
#include "platform/web/PageRequests.h"

namespace {

// An empty initiator stands for a request that names no page; it is held to the same limits as a
// local page's.
struct RequestCase {
    const char* url;
    const char* initiator;
    bool mainFrame;
    bool allowed;
};

TEST(PageRequestsTest, ALocalPageReachesOnlyLocalPagesAndANetworkPageNoLocalOne)
{
    const RequestCase cases[] = {
        {"pelora-file://root-1/discs/pelora1/pub/a.gif", "pelora-file://root-1", false, true},
        {"pelora-file://root-1/discs/pelora1/pub/a.txt", "", false, true},
        {"data:text/html,x", "pelora-file://root-1", false, true},
        {"blob:pelora-file://root-1/1234", "pelora-file://root-1", false, true},
        {"ws://127.0.0.1:9/?d=x", "pelora-file://root-1/a.htm", false, false},
        {"http://example.org/?d=x", "pelora-file://root-1", false, false},
        {"https://example.org/x.gif", "", false, false},
        {"http://example.org/?d=x", "null", false, false},
        {"file:///etc/passwd", "pelora-file://root-1", false, false},
        {"file:///etc/passwd", "http://example.org", false, false},
        {"pelora-file://program/a/plrlst.htm", "http://example.org", false, false},
        {"https://example.org/style.css", "https://example.org", false, true},
        {"wss://example.org/chat", "https://example.org", false, true},
        // The view's own navigations, which it checks itself.
        {"http://example.org/", "pelora-file://root-1", true, true},
        {"file:///tmp/missing.htm", "", true, true},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " from " + c.initiator);
        EXPECT_EQ(mayRequest(QUrl(c.url), QUrl(c.initiator), c.mainFrame), c.allowed);
    }
}

TEST(DialogLimitTest, AFewDialogsInAShortTimeAreShownAndThenNoneUntilAnotherPage)
{
    DialogLimit limit;
    for (int n = 0; n < DialogLimit::kDialogs; ++n)
        EXPECT_TRUE(limit.allows(n * 100)) << n;
    // The times so far run in steps of 100 ms, so this dialog is one too many within kWithinMs.
    EXPECT_FALSE(limit.allows(DialogLimit::kDialogs * 100));
    // Suppressed for the rest of the page, however long it waits.
    EXPECT_FALSE(limit.allows(10 * DialogLimit::kWithinMs));
    // The same time is refused before the reset and allowed after it, so the reset alone lifts the
    // refusal.
    limit.reset();
    EXPECT_TRUE(limit.allows(10 * DialogLimit::kWithinMs));
}

TEST(DialogLimitTest, DialogsFarApartAreAllShown)
{
    DialogLimit limit;
    // Dialogs half of kWithinMs apart come to three times kDialogs in total, yet few share one
    // span: n = 0, 1 and 2 fall at its start, middle and end. A count that did not forget old
    // dialogs would refuse some.
    for (int n = 0; n < 3 * DialogLimit::kDialogs; ++n)
        EXPECT_TRUE(limit.allows(n * DialogLimit::kWithinMs / 2)) << n;
}

}  // namespace
