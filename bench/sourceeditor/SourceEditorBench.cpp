/*
 * Times the source editor's slow paths with Google Benchmark: preprocessing a large page,
 * colouring an HTML fragment in a text box, opening a 5 MB HTML file up to its first paint, and
 * exporting a 1 MB file as HTML. Each input is built in memory by a generator function, so its
 * size is fixed by code rather than by files on disk. Each window benchmark first constructs
 * BenchPlaces, which points the program's folders at a temporary directory before the window
 * exists. main forces the offscreen Qt platform and creates the QApplication before the benchmark
 * library runs, since the widgets need both.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>

#include "components/SynEdit.h"
#include "platform/FilePlaces.h"
#include "sourceeditor/QelPreprocessor.h"
#include "sourceeditor/QelRTF.h"
#include "sourceeditor/UnitNotavel.h"

namespace plovane {
namespace {

// About 500 KB of page lines that use 20 defined variables and the file variables.
QString PreprocessorInput() {
    QString text;
    // Twenty definitions, $VAR0$ to $VAR19$; each page line below names one of them as $var<n>$,
    // cycling with line % 20.
    for (int v = 0; v < 20; ++v) text += QStringLiteral("#define $VAR%1$ value number %1\r\n").arg(v);
    // The loop stops once the text reaches 500 * 1024 UTF-16 units, so the total runs a little
    // over that size.
    for (int line = 0; text.size() < 500 * 1024; ++line)
        text += QStringLiteral("<p class=\"x\">Line %1 uses $var%2$ and $FileName$ in some text.</p>\r\n")
                    .arg(line)
                    .arg(line % 20);
    return text;
}

void PreprocessA500KBText(benchmark::State& state) {
    const QString text = PreprocessorInput();
    // DoNotOptimize keeps the result alive so the call cannot be dropped; the input is built once,
    // outside the timed loop.
    for (auto _ : state) benchmark::DoNotOptimize(Preprocess(text, QStringLiteral("/site/index.htm")));
}
BENCHMARK(PreprocessA500KBText)->Unit(benchmark::kMillisecond);

QString HtmlFragment() {
    QString html;
    while (html.size() < 100 * 1024)
        html += QStringLiteral(
            "<table border=\"1\" width=100%><tr><td class='c' nowrap>Cell text &amp; more</td>"
            "<td><img src=\"pic.png\" alt=\"A picture\"></td></tr></table>\n<!-- a comment -->\n");
    return html;
}

void ShowHTMLColouredA100KBFragment(benchmark::State& state) {
    const QString html = HtmlFragment();
    // The box is created outside the timed loop and passed to every iteration.
    QTextEdit box;
    for (auto _ : state) ShowHTMLColoured(&box, html);
}
BENCHMARK(ShowHTMLColouredA100KBFragment)->Unit(benchmark::kMillisecond);

// A page of about `bytes` bytes: tags with attributes, entities, comments and script, so that
// every kind of the HTML scheme's elements is met.
QByteArray PageOfSize(qsizetype bytes) {
    QByteArray page =
        "<html><head><title>Large</title>\r\n<script>var n = 1; // count\r\n</script>\r\n"
        "</head><body>\r\n";
    // Each row adds about 125 bytes once row numbers reach five digits, so 5 MB takes roughly
    // 42,000 rows; the closing tags are added after the loop, so the page ends slightly over the
    // requested size.
    for (int row = 0; page.size() < bytes; ++row)
        page += "<tr><td class=\"cell\" align=right>Row " + QByteArray::number(row) +
                " &amp; more text</td><td><a href=\"page.htm#r" + QByteArray::number(row) +
                "\">link</a></td></tr><!-- row -->\r\n";
    return page + "</body></html>\r\n";
}

// Every window reads and writes its settings in a folder of its own, not the user's.
class BenchPlaces {
public:
    // Folder is constructed before this body runs, so its paths are valid here; the four
    // subfolders are only named, not created.
    BenchPlaces() {
        FilePlaces places;
        places.programFolder = Folder.filePath(QStringLiteral("program"));
        places.dataFolder = Folder.filePath(QStringLiteral("data"));
        places.configFolder = Folder.filePath(QStringLiteral("config"));
        places.cacheFolder = Folder.filePath(QStringLiteral("cache"));
        SetFilePlaces(places);
    }
    // The QFile closes when it goes out of scope at the return, so the bytes are written out
    // before any caller opens the returned path.
    QString Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Folder.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    QString Path(const QString& name) const { return Folder.filePath(name); }

private:
    // QTemporaryDir removes the folder and everything in it when BenchPlaces is destroyed at the
    // end of the benchmark.
    QTemporaryDir Folder;
};

// Opening reads, decodes and highlights the file; the time ends when the editor has painted its
// first screen.
void OpenA5MBHtmlFileToFirstPaint(benchmark::State& state) {
    const BenchPlaces places;
    const QString file = places.Write(QStringLiteral("large.htm"), PageOfSize(5 * 1024 * 1024));
    TFormNotavel window;
    window.resize(900, 650);
    window.show();
    // Processing events once lets the window show and lay out before timing starts.
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.OpenInEditor(file, false);
        // repaint paints synchronously, so the first screen falls inside the measured time.
        window.Editor()->repaint();
        // Clearing to a new text is left out of the timing, so each iteration opens into an empty
        // editor.
        state.PauseTiming();
        window.NewText();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(OpenA5MBHtmlFileToFirstPaint)->Unit(benchmark::kMillisecond);

void ExportA1MBHtmlFileAsHtml(benchmark::State& state) {
    const BenchPlaces places;
    TFormNotavel window;
    window.OpenInEditor(places.Write(QStringLiteral("page.htm"), PageOfSize(1024 * 1024)), false);
    const QString target = places.Path(QStringLiteral("export.htm"));
    for (auto _ : state) window.ExportAsHtml(target);
    // Reports the size of the last export in MB beside the timing.
    state.counters["output MB"] = QFile(target).size() / (1024.0 * 1024.0);
}
BENCHMARK(ExportA1MBHtmlFileAsHtml)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plovane

int main(int argc, char** argv) {
    // Must be set before QApplication is constructed; the offscreen platform lets widgets be
    // created and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
