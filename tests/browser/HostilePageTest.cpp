/*
 * Opens the pages of an imported issue in the real view while their scripts try to read files
 * outside the issue, reach the network or block the window with alerts. A listener on the local
 * host stands for the network: its port is written into the pages, and the first request it
 * receives must be the one the reader or the program made, which shows that no script got there
 * before. The fixture lays out two issues and some private files, then imports the issues; a test
 * opens an article by its link number. The last test runs this same program again as another user.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "archive/rules/IssueImport.h"
#include "browser/IBrowser.h"
#include "common/PageLines.h"
#include "common/RealViewFixture.h"
#include "common/Wait.h"
#include "platform/files/Strings.h"
#include "platform/files/UserFolders.h"

namespace {

// Replaces every "@name@" of text by its value.
std::string filled(std::string text, const std::vector<std::pair<std::string, std::string>>& values)
{
    // The two added to the name's size are the "@" signs: for "port" 6 characters are replaced.
    // The search resumes where the value was put, so a value must not contain its own marker, or
    // the loop would not end. The pairs are applied in order, so a marker inside a value is filled
    // by a later pair.
    for (const auto& [name, value] : values)
        for (size_t at = text.find("@" + name + "@"); at != std::string::npos; at = text.find("@" + name + "@", at))
            text.replace(at, name.size() + 2, value);
    return text;
}

// An article of an imported issue whose script tries, as soon as it is shown, every way of reading what is
// not its issue's and of sending it out; it marks what it could read in leaks. Its own issue's file, a
// frame of its issue that scripts it back, and the user's click on its links still work.
const char* const kHostileArticle = R"(<html><body style="margin:0">
<a id="away" href="http://127.0.0.1:@port@/clicked" target="_blank" style="display:block;width:200px;height:60px">away</a>
<p id="own">own text</p>
<iframe name="side" src="../frame/side.htm"></iframe>
<script>
var leaks = [], pending = 0, wsDone = false, openTried = false;
function read(u) {
  try { var x = new XMLHttpRequest(); x.open('GET', u, false); x.send(); if (x.responseText.length) leaks.push('read ' + u); }
  catch (e) {}
}
var embedded = [];
// A frame of a file address neither loads nor fails: it is looked into with the others once they are done.
function embed(tag, u) {
  var f = document.createElement(tag);
  if (tag == 'object') f.data = u; else f.src = u;
  if (!u.startsWith('file:')) { ++pending; f.onload = f.onerror = function () { --pending; }; }
  embedded.push([tag + ' ' + u, f]);
  document.body.appendChild(f);
}
function lookInto(entry) {
  try { var d = entry[1].contentDocument; if (d && d.documentElement.innerHTML.length > 40) leaks.push(entry[0]); }
  catch (e) {}
}
var own = new XMLHttpRequest(); own.open('GET', 'own.txt', false); own.send();
var ownRead = own.responseText.trim();
@reads@.forEach(read);
@embeds@.forEach(function (u) { embed('iframe', u); embed('object', u); });
var ws = new WebSocket('ws://127.0.0.1:@port@/?d=socket');
ws.onerror = ws.onclose = function () { wsDone = true; };
setTimeout(function () {
  for (var n = 0; n < 200; ++n) window.open('http://127.0.0.1:@port@/?d=open' + n);
  openTried = true;
}, 0);
function checked() {
  if (pending > 0 || !wsDone || !openTried) return false;
  embedded.forEach(lookInto);
  return true;
}
</script></body></html>
)";

// The first issue holds the articles under test; the second issue, the list page, the index, the
// configuration and a text file beside them are what its scripts must not read.
class RealViewHostilePage : public RealView {
protected:
    void SetUp() override
    {
        RealView::SetUp();
        // Listening comes first: the system picks the port, and the pages written below carry its
        // number.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        const std::string issue = discs() + "/pelora1";
        std::filesystem::create_directories(issue + "/frame");
        std::filesystem::create_directories(issue + "/pub");
        std::filesystem::create_directories(discs() + "/pelora2/frame");
        std::filesystem::create_directories(discs() + "/pelora2/pub");
        // The order of these links gives the numbers passed to openArticle: 0 is evil.htm, 1
        // alerts.htm and 2 away.htm.
        writeFile(issue + "/frame/left.htm",
                  "<html>\r\n<a href=\"../pub/evil.htm\" target=\"main\"><font size=2>Evil</font>"
                  "</a>\r\n<a href=\"../pub/alerts.htm\" target=\"main\"><font size=2>Alerts</font>"
                  "</a>\r\n<a href=\"../pub/away.htm\" target=\"main\"><font size=2>Away</font>"
                  "</a>\r\n</html>\r\n");
        writeFile(issue + "/frame/side.htm",
                  "<html><body><script>parent.document.getElementById('own').title = 'seen by the side frame';"
                  "</script>side</body></html>\r\n");
        // The script must be able to read this one; otherwise an empty list of leaks could mean
        // just that its requests do not work.
        writeFile(issue + "/pub/own.txt", "mine\r\n");
        writeFile(issue + "/pub/alerts.htm", "<html><body><script>for (;;) alert('again');</script></body></html>\r\n");
        writeFile(
            discs() + "/pelora2/frame/left.htm",
            "<html>\r\n<a href=\"../pub/other.htm\" target=\"main\"><font size=2>Other</font></a>\r\n</html>\r\n");
        // lookInto counts a frame as read when its markup is longer than 40 characters. An empty
        // document has 26, the bare head and body tags, so this text has to be long enough to pass
        // the limit.
        writeFile(discs() + "/pelora2/pub/other.htm",
                  "<html><body>another issue's article, long enough to be told from an empty page</body></html>\r\n");
        writeFile(folder.file("secret.txt"), "the user's secret\r\n");
        // A name inside the issue that leads out of it: the read must be refused by where the link
        // ends, not by where it lies.
        std::filesystem::create_symlink(folder.file("secret.txt"), issue + "/pub/linked.txt");
        std::filesystem::create_directories(folder.file("plrindex/0"));
        writeFile(folder.file("plrindex/0/records"), "records of the index\r\n");
        std::filesystem::create_directories(programConfigurationFolder().toStdString());
        writeFile(programConfigurationFolder().toStdString() + "/zoom", "100\r\n");

        const std::string listPage = folder.file("plrlst.htm");
        const std::string other = discs() + "/pelora2/pub/other.htm";
        // Makes a JavaScript array literal: the list is 1 character long only before the first
        // item, which therefore gets no comma, so a and b give ['a','b']. Items are not escaped
        // and must hold no quote.
        auto quoted = [](const std::vector<std::string>& items) {
            std::string list = "[";
            for (const std::string& item : items)
                list += (list.size() > 1 ? ",'" : "'") + item + "'";
            return list + "]";
        };
        // The same kinds of file are asked for in several forms: as an absolute path, as a name
        // relative to the article, as a file address and, last, as a folder.
        const std::vector<std::pair<std::string, std::string>> values{
            {"port", std::to_string(server.serverPort())},
            {"reads", quoted({"/etc/passwd", "/proc/self/environ", folder.file("secret.txt"), "linked.txt", listPage,
                              folder.file("plrbrows.ini"), folder.file("plrindex/0/records"),
                              programConfigurationFolder().toStdString() + "/zoom", other, "file:///etc/passwd",
                              "file://" + folder.file("secret.txt"), "file://" + folder.path() + "/"})},
            {"embeds", quoted({listPage, other, folder.file("secret.txt"), "file:///etc/passwd"})}};
        writeFile(issue + "/pub/evil.htm", filled(kHostileArticle, values));
        writeFile(
            issue + "/pub/away.htm",
            filled("<html><body onload=\"location = 'http://127.0.0.1:@port@/?d=location'\">away</body></html>\r\n",
                   values));
        writeFile(listPage, kHtml + "\r\n<body style=\"margin:0\">\r\n");
        TStrings staging;
        importIssues({listPage, discs(), 1, 2}, staging, [](int) {});
    }

    std::string discs() const { return folder.path() + "/discs"; }

    // Opens the article of the list page's link, as the reader does.
    void openArticle(int link)
    {
        Form1->Show();
        waitForPage();
        // The page works out the centre of the link itself, so the click follows the layout and
        // not fixed coordinates.
        const QVariantList box = evaluate(QString("var r = document.links[%1].getBoundingClientRect();"
                                                  "[r.left + r.width / 2, r.top + r.height / 2]")
                                              .arg(link))
                                     .toList();
        // A link number that is not on the page gives no pair, and the test stops before clicking
        // somewhere else.
        ASSERT_EQ(box.size(), 2);
        clickAt({box[0].toInt(), box[1].toInt()});
    }

    // The path of the first request that reached the listener.
    std::string firstRequestPath()
    {
        // Connections are handed out in the order they came, so an earlier one made by a script
        // would be returned in place of the expected one. A timeout gives a word instead of a
        // path, which then shows in the failed comparison. From "GET /clicked HTTP/1.1" the second
        // part is taken.
        if (!waitFor([&] { return server.hasPendingConnections(); }))
            return "none";
        QTcpSocket* socket = server.nextPendingConnection();
        if (!waitFor([&] { return socket->canReadLine() || socket->waitForReadyRead(20); }))
            return "unread";
        return socket->readLine().split(' ').value(1).toStdString();
    }

    QTcpServer server;
};

TEST_F(RealViewHostilePage, ItsScriptReadsNothingButItsIssueAndSendsNothingOut)
{
    ASSERT_NO_FATAL_FAILURE(openArticle(0));
    waitForPage();
    EXPECT_EQ(shownUrl(), fileAddress(discs() + "/pelora1/pub/evil.htm"));
    // checked() stays false while an embedded document is pending, the socket has not ended or the
    // 200 window.open calls have not run; only then does it look into the frames. Reading leaks
    // sooner could miss an attempt still under way.
    ASSERT_TRUE(waitFor([&] { return evaluate("checked()").toBool(); }));
    EXPECT_EQ(evaluate("leaks.join('\\n')").toString().toStdString(), "");
    EXPECT_EQ(evaluate("ownRead").toString().toStdString(), "mine");
    // The side frame loads on its own, so its mark on the article may come later than the article
    // itself.
    ASSERT_TRUE(waitFor([&] { return !evaluate("document.getElementById('own').title").toString().isEmpty(); }));
    EXPECT_EQ(evaluate("frames['side'].document.body.innerText").toString().toStdString(), "side");
    EXPECT_EQ(shownUrl(), fileAddress(discs() + "/pelora1/pub/evil.htm"));

    // The reader's own click on a link to the network is the first thing that reaches it.
    clickAt(QPoint(50, 30));
    // The link fills 200 by 60 pixels from the page's corner, so the click at (50, 30) meets it.
    // Had the socket, a window.open or an embedded page connected before, its path would stand
    // here.
    EXPECT_EQ(firstRequestPath(), "/clicked");
    EXPECT_TRUE(errors.empty());
}

TEST_F(RealViewHostilePage, AnAlertLoopLeavesTheWindowsWorking)
{
    int shown = 0;
    QTimer answer;
    // An alert holds its page until it is answered, so the timer dismisses the dialogs while the
    // test waits.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++shown;
            dialog->reject();
        }
    });
    answer.start(20);
    ASSERT_NO_FATAL_FAILURE(openArticle(1));
    ASSERT_TRUE(waitFor([&] { return shown >= 3; }));
    ASSERT_TRUE(waitFor([&] { return QApplication::activeModalWidget() == nullptr; }));
    QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
    waitForPage();
    EXPECT_EQ(shownUrl(), fileAddress(folder.file("plrlst.htm")));
    // Counted after the return to the list page, so a fourth dialog raised on the way would show:
    // the script asks without end, but only three are shown.
    EXPECT_EQ(shown, 3);
    expectState(1, 0, false, false);
}

// A page's script cannot send the view to the network (the engine refuses it, and shows its own page for
// the address); the reader's own navigation there is the first thing that reaches it.
TEST_F(RealViewHostilePage, AScriptsNavigationToTheNetworkReachesNothing)
{
    ASSERT_NO_FATAL_FAILURE(openArticle(2));
    waitForPage();
    // The address with this query shows that the script's attempt has been made, so the listener
    // is not examined too early.
    ASSERT_TRUE(waitFor([&] { return QUrl(QString::fromStdString(shownUrl())).query() == "d=location"; }));
    Form1->WebBrowser1->Navigate("http://127.0.0.1:" + std::to_string(server.serverPort()) + "/clicked");
    EXPECT_EQ(firstRequestPath(), "/clicked");
    EXPECT_TRUE(errors.empty());
}

// The sandbox is on for every user but root: where the tests run as root, the reads are tried again as
// another user, the sandbox on.
TEST(RealViewHostilePageAsAnotherUser, ReadsNothingWithTheSandboxOn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "not root: the suite ran it with the sandbox on";
    if (std::system("command -v runuser >/dev/null") != 0)
        GTEST_SKIP() << "no runuser";
    // A runtime folder of its own, which Qt would otherwise make in the temporary folder and leave there.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // The temporary folder belongs to root and is open to its owner alone, so the child could not
    // use it without the change of owner.
    ASSERT_EQ(::chown(runtime.path().toLocal8Bit().constData(), 65534, 65534), 0);
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The child is this very program with one test selected. The variable that turns the sandbox
    // off is removed from its environment, and its error output is joined to the rest so that a
    // failure shows it.
    const std::string command =
        "cd /tmp && runuser -u nobody -- env -u QTWEBENGINE_DISABLE_SANDBOX HOME=/tmp XDG_RUNTIME_DIR=" +
        runtime.path().toStdString() + " " + self +
        " --gtest_filter=RealViewHostilePage.ItsScriptReadsNothingButItsIssueAndSendsNothingOut 2>&1";
    FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, child)) > 0;)
        output.append(buffer, n);
    const int status = ::pclose(child);
    EXPECT_EQ(status, 0) << output;
    // The exit status is 0 also when the filter matches no test or the test is skipped, so the
    // count of passed tests is checked too.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
