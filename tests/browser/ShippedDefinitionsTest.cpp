/*
 * Loads window definitions through the real parser and the form writer, with no code of the
 * windows themselves. A definition is parsed once for its class name, then a generic window loads
 * it from its path. The first test writes that window out, reads the copy back and compares the
 * two trees; the second damages the text at random and checks what the refusals say. Both need the
 * application object and the control units started first, and keep their copies in a temporary
 * folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <random>

#include "browser/Startup.h"
#include "common/PropertyDump.h"
#include "common/TempFolder.h"
#include "platform/toolkit/Application.h"
#include "platform/files/Error.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/FormWriter.h"

namespace {

// A window of any definition, whose every handler name binds to a handler that does nothing.
class AnyWindow : public TForm {
public:
    AnyWindow(std::string className, std::string path) : TForm(std::move(className), std::move(path)) {}
    TNotifyEvent findHandler(const std::string&) const override
    {
        return [](TObject*) {};
    }
};

std::unique_ptr<AnyWindow> loadWindow(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path);
    // Parsed here only for the class name, which the window's constructor takes; loadDefinition()
    // then works from the path.
    const DefObject definition = parseFormDefinition(file.readAll().toStdString(),
                                                     QFileInfo(file.fileName()).fileName().toStdString());
    auto window = std::make_unique<AnyWindow>(definition.className, path);
    window->loadDefinition();
    return window;
}

// Every window definition of the sources (src/*/*.form).
QStringList shippedDefinitions()
{
    QStringList definitions;
    const QDir sources(QStringLiteral(PELORA_SOURCE_DIR "/src"));
    for (const QString& unitFolder : sources.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& name : QDir(sources.filePath(unitFolder)).entryList({"*.form"}, QDir::Files))
            definitions << sources.filePath(unitFolder + "/" + name);
    return definitions;
}

TEST(ShippedDefinitions, EachReadsWritesAndReadsBackToTheSameWindow)
{
    TApplication application;
    startControlUnits();
    TempFolder folder;
    const QStringList definitions = shippedDefinitions();
    // Without this an empty list would let the loop below pass having checked nothing.
    ASSERT_FALSE(definitions.isEmpty());
    for (const QString& path : definitions) {
        SCOPED_TRACE(path.toStdString());
        auto original = loadWindow(path.toStdString());
        const std::string written = writeWindowDefinition(*original);
        // Under the same file name, so that an error would name the same unit.
        const std::string copy = folder.file(QFileInfo(path).fileName().toStdString());
        writeFile(copy, written);
        auto reread = loadWindow(copy);
        EXPECT_EQ(dumpTree(*reread), dumpTree(*original));
        // Writing the reread window must give the same text again, which also catches a difference
        // that the tree dump would not show.
        EXPECT_EQ(writeWindowDefinition(*reread), written);
    }
}

// Damaged copies of the shipped definitions: each either reads or is refused with an error that names the
// definition and the line; nothing crashes and nothing else escapes.
TEST(ShippedDefinitions, DamagedCopiesReadOrGiveALocatedError)
{
    TApplication application;
    startControlUnits();
    TempFolder folder;
    // The fixed seed repeats the same damage on each run of a build, so a failure can be
    // reproduced.
    std::mt19937 random(20261220);
    const std::string pieces[] = {
        "object X: TBitBtn\n",    "end\n", "'",  "''", "#", "$", "=", "[", "]", ".", "-", "4294967296", "\xFF", "\xD0",
        "object N5: TMenuItem\n", "Font.", "\n", " "};
    int refused = 0;
    for (const QString& path : shippedDefinitions()) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::string original = file.readAll().toStdString();
        const std::string name = QFileInfo(path).fileName().toStdString();
        for (int round = 0; round < 150; ++round) {
            std::string text = original;
            // One to four changes: round 6 gives 6 % 4 = 2, so three of them.
            for (int change = 0; change < 1 + round % 4; ++change) {
                // The position may equal the size, which is valid for all three changes: an
                // insertion then appends and an erasure removes nothing.
                const size_t at = random() % (text.size() + 1);
                switch (random() % 3) {
                case 0:
                    // Up to 11 bytes; erase() stops at the end of the text when fewer are left.
                    text.erase(at, random() % 12);
                    break;
                case 1:
                    text.insert(at, pieces[random() % std::size(pieces)]);
                    break;
                default:
                    // Repeats up to 39 bytes from elsewhere in the text. substr() makes its own
                    // string, so inserting it into its source is well defined.
                    text.insert(at, text.substr(random() % (text.size() + 1), random() % 40));
                    break;
                }
            }
            // Each round overwrites the same file under the shipped name, which the message check
            // below relies on.
            const std::string copy = folder.file(name);
            writeFile(copy, text);
            try {
                loadWindow(copy);
            } catch (const Error& e) {
                ++refused;
                // rfind() with position 0 can match only at the start, so this is a prefix test.
                EXPECT_EQ(std::string(e.what()).rfind(name + ", line ", 0), 0u) << e.what() << "\n" << text;
            }
        }
    }
    // At least one copy must be refused, or the message check never ran.
    EXPECT_GT(refused, 0);
}

}  // namespace
