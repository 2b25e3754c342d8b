#pragma once

#include <QString>

class QWidget;

// The file dialogs of the playlist actions, modal over the parent: the
// desktop's own where the platform theme offers one (the desktop portal, GTK,
// KDE), otherwise Qt's. With ONDAVIA_QT_FILE_DIALOG=1 in the environment (the
// tests set it) always Qt's own, which a test can drive. A filter list is pairs of a description
// and a pattern ("*.mp3", several joined by ";"), each string followed by a NUL
// character, the last NUL optional; the list also ends at an empty string. The
// first pair is selected when the dialog opens; "*.*" shows every file, also
// files without an extension. Each returns the chosen path, or "" on cancel.

// Asks for one existing file.
QString ShowOpen(QWidget *parent, const QString &filter, const QString &title);
// Asks for the name of a file to write; an existing file is replaced only after
// the user confirmed it. No extension is added.
QString ShowSave(QWidget *parent, const QString &filter, const QString &title);

// The filter list of Open file and Add file: every file first, then the media
// types and playlist files.
QString openDialogFilter();

// The filter list of Load subtitles: the subtitle types mpv reads, then every file.
QString subtitleDialogFilter();
