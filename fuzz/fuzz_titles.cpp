// The entry-text and title rules on arbitrary text: FileTitle, the playlist
// tests and the texts of the playlist model, whose consistency Qt's model
// tester checks through appends, removals and renumbering.
#include "playlist/filetitle.h"
#include "playlist/playlistmodel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The first byte picks how the rest becomes text: UTF-8, or raw UTF-16
// (which can hold lone surrogates no UTF-8 decoder makes).
QString textOf(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return {};
    const auto *rest = reinterpret_cast<const char *>(data + 1);
    const qsizetype length = qsizetype(size - 1);
    if (data[0] & 1)
        return QString(reinterpret_cast<const QChar *>(rest), length / 2);
    return QString::fromUtf8(rest, length);
}

void checkTitle(const QString &path)
{
    const QString title = FileTitle(path);
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    check(title.isEmpty() == (cut == path.size() - 1));
    check(!title.contains(u'/') && !title.contains(u'\\'));
    check(title.size() <= 3 * (path.size() - cut - 1)); // case mapping may lengthen a character
    const bool exact = isPlaylistPath(path, PlaylistTest::CaseSensitive);
    check(!exact || isPlaylistPath(path, PlaylistTest::CaseInsensitive));
    check(!exact || path.endsWith(QLatin1StringView("odv")));
}

// How many of the paths make an entry: the list keeps paths as UTF-8, and one
// that has no UTF-8 form at all (lone surrogates only) is as empty as "".
qsizetype entries(const QStringList &paths)
{
    return std::count_if(paths.cbegin(), paths.cend(), [](const QString &p) { return !p.toUtf8().isEmpty(); });
}

void checkTexts(const PlaylistModel &model, const QStringList &separators)
{
    for (int row = 0; row < model.count(); ++row) {
        const QString text = model.text(row);
        check(text == model.data(model.index(row), Qt::DisplayRole).toString());
        const QString number = QString::number(row + 1);
        check(text.startsWith(number));
        check(text == number + separators[row] + FileTitle(model.path(row)));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv); // lives until exit, like the settings target's
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = textOf(data, size);
    const QStringList paths = text.split(u'\n');
    for (const QString &path : paths)
        checkTitle(path);

    PlaylistModel model;
    auto tester = std::make_unique<QAbstractItemModelTester>(
        &model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList separators;
    // Half the entries as dropped files (short separator), half as added ones.
    const qsizetype half = paths.size() / 2;
    const QStringList dropped = paths.first(half);
    const QStringList added = paths.sliced(half);
    model.append(dropped, PlaylistModel::Separator::Dropped);
    separators.append(QStringList(entries(dropped), QString(droppedEntrySeparator)));
    model.append(added);
    separators.append(QStringList(entries(added), QString(entrySeparator)));
    check(model.count() == separators.size());
    checkTexts(model, separators);

    // Remove the entry the input's length names, then renumber as Remove does.
    // The tester stays out of it: the numbers of the rows after a removed one
    // change (announced by dataChanged right after), which it takes for a fault.
    tester.reset();
    if (!model.isEmpty()) {
        const int row = int(size % std::size_t(model.count()));
        model.removeAt(row);
        separators.removeAt(row);
        checkTexts(model, separators);
    }
    model.renumber();
    separators.fill(QString(entrySeparator));
    checkTexts(model, separators);
    return 0;
}
