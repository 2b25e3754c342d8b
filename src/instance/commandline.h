#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// The program's command line: its options, and the files its arguments name.
namespace commandline {

// What the options ask for. Read before anything else starts, so --help,
// --version and a mistake end the program there: no window, no
// single-instance lock, no settings store, no display needed.
struct Options
{
    bool exit = false; // end now with exitCode, after printing output and error
    int exitCode = 0;  // 0, or 2 for a mistake in the options
    QString output;    // for standard output
    QString error;     // for standard error
    QStringList files; // the file arguments, as given
};

// arguments: as the program got them, the program's name first. Qt's own
// options (-platform, -style, -display …) are accepted and left to Qt.
Options parse(const QStringList &arguments);

// The usage text --help prints.
QString helpText();
// The version line --version prints: "Ondavia 0.1.0".
QString versionText();

// What the file arguments open.
struct StartFiles
{
    // Absolute paths (http and https addresses as given). Empty: the
    // arguments name nothing, and the playlist of the last exit comes back.
    QStringList paths;
    // For a start with one file: the command line as given, which the
    // caption names while the file plays. Empty for several files.
    QString caption;
    // The arguments left out because they name no file, each with the reason.
    QStringList leftOut;
};

// The files the arguments name, relative names taken in workingDirectory
// (the current folder when empty):
// - Nothing, or nothing but quotes: no files.
// - The arguments joined by spaces name a file (an unquoted name with spaces
//   that the shell split): that one file.
// - One argument that names no file: that name all the same, so that its
//   failure shows when it is played.
// - Otherwise every argument that names a file or a playlist, in order; the
//   others are left out.
// A name that exists as given is used as given; its double quotes are removed
// only where the name with them does not exist and the one without does.
// file:// addresses are taken as the local paths they name.
StartFiles startFiles(const QStringList &arguments, const QString &workingDirectory = {});

// Says on standard error which arguments were left out, and why.
void tellLeftOut(const StartFiles &files);

// Writes text to stdout or stderr in the system's encoding, and flushes it.
void print(std::FILE *stream, const QString &text);

} // namespace commandline
