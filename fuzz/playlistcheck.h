#pragma once

// What every reader of another player's playlist must give, whatever the
// bytes: entries that are one line each and never empty, titles one per
// entry or none, and a list that Save playlist's M3U8 writer turns into a
// text reading back as the same entries with the same titles.
#include "fuzzcheck.h"
#include "storage/m3ufile.h"
#include "storage/playlistread.h"

#include <QByteArray>
#include <QString>

inline const QString fuzzFolder = QStringLiteral("/lists");

inline void checkEntries(const PlaylistRead &read)
{
    CHECK(read.leftOut >= 0 && read.damaged >= 0 && read.nested >= 0);
    if (!read.ok()) {
        CHECK(read.paths.isEmpty());
        return;
    }
    CHECK(read.titles.isEmpty() || read.titles.size() == read.paths.size());
    for (qsizetype i = 0; i < read.paths.size(); ++i) {
        const QByteArrayView path = read.paths.utf8At(i);
        CHECK(!path.isEmpty() && !path.contains('\r') && !path.contains('\n') && !path.contains('\0'));
    }
    for (const QString &title : read.titles)
        CHECK(!title.contains(u'\r') && !title.contains(u'\n'));

    QByteArray text;
    CHECK(m3ufile::format(read.paths, read.titles, [&text](QByteArrayView piece) {
        text += piece;
        return true;
    }));
    const PlaylistRead again = m3ufile::parse(text, fuzzFolder);
    CHECK(again.ok() && again.leftOut == 0 && again.damaged == 0 && again.nested == 0);
    CHECK(again.paths == read.paths);
    for (qsizetype i = 0; i < read.paths.size(); ++i) {
        const QString before = i < read.titles.size() ? read.titles[i] : QString();
        const QString after = i < again.titles.size() ? again.titles[i] : QString();
        CHECK(before == after);
    }
}
