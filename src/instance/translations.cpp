/*
 * Keeps both translators in one function-local static that load() fills, install() registers and
 * text() reads. load() has to come first: until then both flags are false and install() registers
 * nothing.
 */
#include "instance/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace translations {

namespace {

struct Loaded
{
    QTranslator own;
    QTranslator qt;
    bool hasOwn = false;
    bool hasQt = false;
};

Loaded &loaded()
{
    static Loaded translators;
    return translators;
}

} // namespace

void load()
{
    Loaded &t = loaded();
    const QLocale locale;
    t.hasOwn = t.own.load(locale, QStringLiteral("ondavia"), QStringLiteral("_"), QString::fromLatin1(kFolder));
    t.hasQt = t.qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

void install()
{
    Loaded &t = loaded();
    if (t.hasQt)
        QCoreApplication::installTranslator(&t.qt);
    // Qt asks the translator installed last first, so the program's own wording wins where both
    // translate a text.
    if (t.hasOwn)
        QCoreApplication::installTranslator(&t.own);
}

QString text(const char *context, const char *source)
{
    if (QCoreApplication::instance())
        return QCoreApplication::translate(context, source);
    // Only the program's own translator is asked here; an empty result falls back to the source
    // text.
    const QString translated = loaded().hasOwn ? loaded().own.translate(context, source) : QString();
    return translated.isEmpty() ? QString::fromUtf8(source) : translated;
}

} // namespace translations
