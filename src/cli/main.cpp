#include "cli/Cli.h"

#include <QGuiApplication>
#include <iostream>

int main(int argc, char** argv) {
    // Drawing needs fonts but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    return dz::cli::RunCli(args, std::cout, std::cerr);
}
