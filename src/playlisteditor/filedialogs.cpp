#include "playlisteditor/filedialogs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QFileDialog>
#include <QScopeGuard>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace {

constexpr QChar nul = QChar(0);
constexpr const char *qtFileDialogVariable = "ONDAVIA_QT_FILE_DIALOG";

// Qt reads a name filter's patterns from its last parentheses, separated by
// spaces, and with HideNameFilterDetails shows only the text before them, so
// every description appears exactly as given.
QString nameFilter(const QString &description, const QString &pattern)
{
    // The description "Subs" with the pattern "*.srt;*.ass" becomes "Subs (*.srt *.ass)"; empty
    // pieces between semicolons are dropped.
    QStringList patterns = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &p : patterns) {
        p = p.trimmed();
        if (p == QLatin1StringView("*.*"))
            p = QStringLiteral("*"); // every file, with or without a dot
    }
    return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QStringList nameFilters(const QString &filter)
{
    const QStringList parts = filter.split(nul);
    QStringList filters;
    // A closing NUL leaves one empty part at the end: "A", NUL, "*.a", NUL splits into 3 parts,
    // and i + 1 < 3 stops the loop after the first pair. A last description without a pattern is
    // ignored the same way.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() || parts[i + 1].isEmpty())
            break; // two NULs in a row end the list
        filters.append(nameFilter(parts[i], parts[i + 1]));
    }
    return filters;
}

QFileDialog::Options dialogOptions()
{
    QFileDialog::Options options = QFileDialog::HideNameFilterDetails;
    // Any value but 1, also an unset variable or text that is no number, leaves the native dialog
    // allowed.
    if (qEnvironmentVariableIntValue(qtFileDialogVariable) == 1)
        options |= QFileDialog::DontUseNativeDialog;
    return options;
}

QString runDialog(QWidget *parent, const QString &filter, const QString &title, QFileDialog::AcceptMode mode)
{
    // Closed over a window, the dialog is torn down a moment after the window
    // has handled the answer and drawn it: Qt's teardown (its folder model,
    // its own settings written and synced) takes some 20 ms that neither the
    // save or load nor the window's repaint need wait for.
    constexpr int tearDownAfterMs = 1000;
    auto dialog = std::make_unique<QFileDialog>(parent, title);
    const auto tearDownLater = qScopeGuard([&dialog, parent] {
        if (!parent)
            return;
        // A list of completions that Return left open goes with the dialog.
        for (QCompleter *completer : dialog->findChildren<QCompleter *>())
            completer->popup()->hide();
        QTimer::singleShot(tearDownAfterMs, dialog.release(), &QObject::deleteLater);
    });
    dialog->setOptions(dialogOptions());
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = nameFilters(filter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        dialog->selectNameFilter(filters.first());
    }
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles().value(0);
}

} // namespace

QString ShowOpen(QWidget *parent, const QString &filter, const QString &title)
{
    return runDialog(parent, filter, title, QFileDialog::AcceptOpen);
}

QString ShowSave(QWidget *parent, const QString &filter, const QString &title)
{
    return runDialog(parent, filter, title, QFileDialog::AcceptSave);
}

QString openDialogFilter()
{
    static const QStringList pieces{
        QCoreApplication::translate("FileDialogs", "All Files (*.*)"),
        QStringLiteral("*.*"),
        QCoreApplication::translate("FileDialogs", "MPEG files (*.mpg)"),
        QStringLiteral("*.mpg"),
        QCoreApplication::translate("FileDialogs", "Wave files (*.wav)"),
        QStringLiteral("*.wav"),
        QCoreApplication::translate("FileDialogs", "AVI files (*.avi)"),
        QStringLiteral("*.avi"),
        QCoreApplication::translate("FileDialogs", "MIDI files (*.mid)"),
        QStringLiteral("*.mid"),
        QCoreApplication::translate("FileDialogs", "MP3 files (*.mp3)"),
        QStringLiteral("*.mp3"),
        QCoreApplication::translate("FileDialogs", "WMA files (*.wma)"),
        QStringLiteral("*.wma"),
        QCoreApplication::translate("FileDialogs", "Ondavia playlist files (*.odv)"),
        QStringLiteral("*.odv"),
    };
    return pieces.join(nul);
}

QString subtitleDialogFilter()
{
    static const QStringList pieces{
        QCoreApplication::translate("FileDialogs", "Subtitle files (*.srt, *.ass, *.ssa, *.vtt, *.sub)"),
        QStringLiteral("*.srt;*.ass;*.ssa;*.vtt;*.sub"),
        QCoreApplication::translate("FileDialogs", "All Files (*.*)"),
        QStringLiteral("*.*"),
    };
    return pieces.join(nul);
}
