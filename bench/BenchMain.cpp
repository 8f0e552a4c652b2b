/*
 * Runs either one mode named by the first argument or the registered benchmarks. The modes are
 * tried before the benchmark library sees the command line, and each needs its exact argument
 * count. A "--search-alone" with too few arguments matches none of them and ends as an
 * unrecognized argument, with exit status 1.
 */
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>

#include "AloneMode.h"
#include "GeneratedArchive.h"
#include "TextArchiveWriter.h"
#include "archive/rules/IssueImport.h"
#include "archive/rules/TextSearchFormat.h"
#include "platform/toolkit/StdCtrls.h"
#include "platform/files/SysUtils.h"
#include "fulltext/TextIndex.h"
#include "search/rules/SearchFilter.h"

int main(int argc, char** argv)
{
    if (argc == 5 && argv[1] == kSearchAloneOption)
        return measureAlone([&] { writeSearchPage(argv[2], argv[3], argv[4]); });
    if (argc == 6 && argv[1] == kImportAloneOption)
        return measureAlone([&] {
            // Made inside the work, so that its memory falls after the first reading.
            TStrings staging;
            importIssues({argv[2], argv[3], StrToInt(argv[4]), StrToInt(argv[5])}, staging, [](int) {});
        });
    if (argc == 4 && argv[1] == kWriteArchiveOption) {
        for (const std::string& frame : writeGeneratedArchive(argv[2], StrToInt(argv[3])).frames)
            std::printf("%s\n", frame.c_str());
        return 0;
    }
    // An archive without articles counts as a failure.
    if (argc == 4 && argv[1] == kWriteTextArchiveOption)
        return writeTextArchive(argv[2], StrToInt(argv[3])).articles.empty() ? 1 : 0;
    if (argc == 4 && argv[1] == kTextIndexAloneOption)
        return measureAlone([&] { updateTextIndex(argv[2], argv[3], archiveListPageFormat()); });
    // Initialize takes out the library's own flags; what is left over is refused.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The view's benchmarks start Qt; the engine's teardown crashes when it is left to the exit handlers.
    delete QCoreApplication::instance();
    return 0;
}
