#pragma once

// Command lines of the project's Qt tools. QCommandLineParser::process() answers a flag without
// its value with exit code 1 and no usage; here every mistake on the command line prints the
// error and the usage on standard error and exits with 2, as the sandbox's tools do, and --help
// prints the usage and exits with 0.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace ekyc {

[[noreturn]] inline void refuseCommandLine(const QCommandLineParser &parser, const QString &error)
{
    std::fprintf(stderr, "%s: %s\n\n%s", qPrintable(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                 qPrintable(error), qPrintable(parser.helpText()));
    std::exit(2);
}

inline void parseOrRefuse(QCommandLineParser &parser, const QCoreApplication &app)
{
    if (!parser.parse(app.arguments()))
        refuseCommandLine(parser, parser.errorText());
    // The parser takes whatever follows a flag as its value, even the next flag: "--store --headless"
    // would name the store "--headless" and start a walk.
    for (const QString &name : parser.optionNames()) {
        for (const QString &value : parser.values(name)) {
            if (value.startsWith(u"--"))
                refuseCommandLine(parser, QStringLiteral("Missing value after '--%1'.").arg(name));
        }
    }
    // The line is known to parse by now; this answers --help and --help-all as Qt does.
    parser.process(app);
}

} // namespace ekyc
