#pragma once

#include <QString>

// The program's texts in the user's language: its own translation and Qt's
// (for Qt's dialogs and buttons), chosen by the locale (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG); English, the source language, where there is none.
// Loaded before the application object exists, since the command line is
// answered before it; install() hands them to the application once made.
namespace translations {

// Where the program's own translations are: built into the program.
inline constexpr char kFolder[] = ":/i18n";

void load();
void install();

// A text marked with QT_TRANSLATE_NOOP, translated also before the
// application object exists (QCoreApplication::translate needs one).
QString text(const char *context, const char *source);

} // namespace translations
