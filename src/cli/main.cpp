// diridez-cli: no Qt application object here; RunCli starts the GUI machinery for the commands
// that draw, the others start in milliseconds and print nothing but their output.
#include "cli/Cli.h"

#include <QString>
#include <QStringList>
#include <clocale>
#include <iostream>

int main(int argc, char** argv) {
    // The C library follows the user's locale (its error texts, for one), as when Qt set it up.
    std::setlocale(LC_ALL, "");
    // Decoded as QCoreApplication::arguments() decodes them.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    return dz::cli::RunCli(args, std::cout, std::cerr);
}
