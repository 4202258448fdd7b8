// The GUI machinery for the runs of the batch tool that draw: fonts and image writers. Only the
// drawing tool (diridez-cli-drawing) and the test programs link this file; it alone brings Qt Gui
// and the libraries below it into a program, whose loading costs more than most commands take.
#include "cli/Cli.h"

#include <QGuiApplication>
#include <QString>

namespace dz::cli {

namespace {

QtMessageHandler startMessages = nullptr;

// Without XDG_RUNTIME_DIR, Qt's start-up says which folder it takes instead. The tool keeps
// nothing there, and the notice would be the only line on standard error of a run that went well.
void DropRuntimeFolderNotice(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
    startMessages(type, context, message);
}

std::unique_ptr<QCoreApplication> StartDrawing() {
    if (QCoreApplication::instance()) return nullptr;
    // Drawing needs fonts but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application keeps referring to these.
    static int argc = 1;
    static char name[] = "diridez-cli";
    static char* argv[] = {name, nullptr};
    startMessages = qInstallMessageHandler(DropRuntimeFolderNotice);
    auto app = std::make_unique<QGuiApplication>(argc, argv);
    qInstallMessageHandler(startMessages);
    return app;
}

[[maybe_unused]] const bool registered = RegisterDrawingStart(StartDrawing);

} // namespace

} // namespace dz::cli
