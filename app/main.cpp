// The program: the application object and the start-up sequence.
#include <QDir>
#include <QFileInfo>
#include <optional>

#include "app/SourceEditorStart.h"
#include "imaging/UnitPaint.h"
#include "platform/Application.h"
#include "platform/QelConsole.h"
#include "platform/SingleInstance.h"
#include "platform/Translation.h"
#include "shell/UnitMain.h"

namespace {

// A running copy has its own working folder, so a relative file name travels as an absolute one.
plovane::CommandLine AbsoluteCommandLine(QStringList items) {
    if (items.size() >= 2 && !items.at(1).startsWith(QLatin1Char('-')) && QDir::isRelativePath(items.at(1)) &&
        !items.at(1).contains(QStringLiteral("://")))
        items[1] = QFileInfo(items.at(1)).absoluteFilePath();
    return plovane::CommandLine(items);
}

}  // namespace

int main(int argc, char** argv) {
    plovane::PrepareEngineEnvironment();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    plovane::TApplication app(argc, argv);
    // "plovane --paint [picture]" runs the image editor on its own.
    if (QCoreApplication::arguments().value(1) == QLatin1String("--paint"))
        return plovane::RunPaintProgram(QCoreApplication::arguments().value(2));
    plovane::SetProcessCommandLine(AbsoluteCommandLine(QCoreApplication::arguments()));

    const QString frameClass = QStringLiteral("TFormQuenlockPlovane2");
    // "Open New Window" of the source editor starts a copy that keeps to itself.
    const bool newInstance = qEnvironmentVariableIsSet("PLOVANE_NEW_INSTANCE");
    qunsetenv("PLOVANE_NEW_INSTANCE");
    if (!newInstance && plovane::HandOffToRunningInstance(
                            frameClass, plovane::JoinCommandLine(plovane::ProcessCommandLine().items())))
        return 0;

    plovane::LoadLanguageFile();
    plovane::TranslateApplication();
    plovane::RegisterSourceEditor();
    plovane::TFormQuenlockPlovane2 frame;
    // A copy started on its own leaves the hand-off to the first one.
    std::optional<plovane::TInstanceListener> listener;
    if (!newInstance) {
        listener.emplace(frameClass);
        QObject::connect(&*listener, &plovane::TInstanceListener::CommandLineReceived, &frame,
                         &plovane::TFormQuenlockPlovane2::CommandLineReceived);
    }
    frame.show();
    return app.exec();
}
