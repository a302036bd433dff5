// Speed of the page's views on a 500 KB page: switching from the Editor tab to the Source tab (the
// text with the caret placed, highlighted), and taking a source edit back when leaving the Source
// tab, in turns with DesignSetHTML of the same text alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "components/SynEdit.h"
#include "engine/DHTMLEdit.h"
#include "engine/EngineBridge.h"
#include "engine/QelDHTMLLib.h"
#include "page/PageHost.h"
#include "page/SourceView.h"
#include "page/UnitChild.h"
#include "platform/Application.h"

namespace {

using namespace plovane;

struct QuietHost : PageHost {
    TFormChild* Active = nullptr;
    TFormChild* ActivePage() const override { return Active; }
    void PageActivated(TFormChild* page) override { Active = page; }
    void PageClosing(TFormChild*) override { Active = nullptr; }
    void ResetToolbars() override {}
    void UpdateToolbars() override {}
    void SetStatusText(const QString&) override {}
    void RunSave() override {}
};

QuietHost Host;
std::unique_ptr<TFormChild> Page;
QString BigPage;

QByteArray PageOf(int bytes) {
    QByteArray page =
        "<html><head><meta http-equiv=Content-Type content=\"text/html; charset=iso-8859-1\">"
        "<title>Big</title></head><body>\n";
    int n = 0;
    while (page.size() < bytes - 200) {
        page += "<p id=p" + QByteArray::number(n++) +
                ">Some <b>bold</b> and <i>italic</i> words, a <a href=\"x.htm\">link</a> and caf\xe9.</p>\n";
        if (n % 20 == 0) page += "<table border=1><tr><td>a</td><td>b</td></tr></table>\n";
    }
    return page + "</body></html>\n";
}

// The caret in the middle of the page, where a user editing it would have it.
void PlaceDesignCaret() {
    Page->Design()->Bridge().Evaluate(
        "(function () { const n = document.getElementById('p2000').firstChild;"
        " getSelection().collapse(n, 3); return ''; })()");
}

void EditorToSourceSwitch500KB(benchmark::State& state) {
    Page->LoadPage(BigPage);
    for (auto _ : state) {
        state.PauseTiming();
        Page->ShowTab(TFormChild::TabEdit);
        PlaceDesignCaret();
        state.ResumeTiming();
        Page->ShowTab(TFormChild::TabSource);
        QCoreApplication::processEvents();  // the editor paints its first screen
    }
    Page->ShowTab(TFormChild::TabEdit);
}
BENCHMARK(EditorToSourceSwitch500KB)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// The source text of the big page with one word changed, as the user leaves it.
QString EditedSource() {
    Page->LoadPage(BigPage);
    QString text = DesignGetHTML(Page->Design());
    text.replace(QStringLiteral("id=\"p2000\">Some"), QStringLiteral("id=\"p2000\">Many"));
    return text;
}

// Leaving the Source tab with an edit against DesignSetHTML of the same text, taken in turns within
// one run so that both see the same machine; the time reported is the commit's, the counter the
// ratio of the two sums.
void SourceToEditorCommitVsDesignSetHtml500KB(benchmark::State& state) {
    const QString text = EditedSource();
    double commit = 0;
    double alone = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        Page->ShowTab(TFormChild::TabSource);
        Page->Source()->Editor()->SetText(text);
        clock.start();
        Page->ShowTab(TFormChild::TabEdit);
        const double taken = clock.nsecsElapsed() / 1e9;
        commit += taken;
        state.SetIterationTime(taken);
        clock.start();
        DesignSetHTML(Page->Design(), text, true);
        alone += clock.nsecsElapsed() / 1e9;
    }
    state.counters["DesignSetHTML_ms"] = 1000 * alone / double(state.iterations());
    state.counters["ratio"] = commit / alone;
}
BENCHMARK(SourceToEditorCommitVsDesignSetHtml500KB)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains("--no-sandbox"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
    PrepareEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TApplication app(argc, argv);

    QTemporaryDir folder;
    BigPage = folder.filePath("big.htm");
    QFile file(BigPage);
    if (!file.open(QIODevice::WriteOnly) || file.write(PageOf(500 * 1024)) < 0) return 1;
    file.close();

    Page = std::make_unique<TFormChild>(Host);
    Page->resize(1000, 700);
    Page->show();
    WaitUntilReady(Page->Design());
    Page->Activate();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Page->SkipCloseQuery();
    Page.reset();
    return 0;
}
