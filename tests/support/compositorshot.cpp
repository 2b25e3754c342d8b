/*
 * Takes a picture of the compositor's output with an external program and finds the test video in
 * it by colour. grab() returns the picture in a 32-bit format, which the pixel loop in box()
 * relies on. redOverBlue() then looks for the red half, searches for blue only right below it and
 * compares the edges of the two.
 */
#include "compositorshot.h"

#include "testcolours.h"

#include <QDir>
#include <QProcess>

namespace compositorshot {

namespace {

// Returns the smallest rectangle around all matching pixels within the area, empty if there are
// none. One stray match far off stretches it.
template <typename Match>
QRect box(const QImage &image, const QRect &area, Match match)
{
    QRect found;
    const QRect within = area.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); ++y) {
        // Reading a row as QRgb needs four bytes a pixel, which the conversion in grab() provides.
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = within.left(); x <= within.right(); ++x) {
            if (match(line[x]))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

QString describe(const QRect &r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
}

} // namespace

QImage grab()
{
    const QDir shots(qEnvironmentVariable("ONDAVIA_SHOTS"));
    if (shots.path().isEmpty() || !shots.exists())
        return {};
    QProcess shooter;
    shooter.setWorkingDirectory(shots.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!shooter.waitForFinished(10000) || shooter.exitCode() != 0)
        return {};
    QImage image;
    // The first picture that loads is used, but all are deleted, so the next call cannot pick up
    // an old one.
    for (const QString &name : shots.entryList({QStringLiteral("*.png")}, QDir::Files)) {
        if (image.isNull())
            image.load(shots.filePath(name));
        QFile::remove(shots.filePath(name));
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

QRect redOverBlue(const QImage &shot, QString *why)
{
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return QRect();
    };
    if (shot.isNull())
        return fail(QStringLiteral("no screenshot"));
    const QRect red = box(shot, shot.rect(), testcolours::isRed);
    if (red.width() < 8 || red.height() < 4)
        return fail(QStringLiteral("no red half (%1)").arg(describe(red)));
    // Scaled up, the two halves blend into each other and into the black
    // bars over a few rows.
    const int blend = 2 + red.height() / 32;
    // Only right under the red half, no taller than it: other blue pixels
    // (an icon, the position strip) do not count.
    const QRect below(red.left(), red.bottom() + 1, red.width(), red.height() + blend);
    const QRect blue = box(shot, below, testcolours::isBlue);
    // The tolerance grows with the picture: for a red half 64 rows high it is 2 + 64 / 32 = 4
    // pixels for each edge and for the height.
    const auto near = [blend](int a, int b) { return qAbs(a - b) <= blend; };
    if (blue.isEmpty() || !near(blue.top(), red.bottom() + 1) || !near(blue.left(), red.left()) ||
        !near(blue.right(), red.right()) || !near(blue.height(), red.height()))
        return fail(QStringLiteral("red %1 is not over a blue half of its size (blue %2)")
                        .arg(describe(red), describe(blue)));
    return red | blue;
}

} // namespace compositorshot
