#pragma once

#include <QObject>
#include <QString>

class MediaEngine;

// Takes pictures of the video as it plays: the decoded frame with its
// subtitles, as a PNG in the user's pictures folder ($(xdg-user-dir
// PICTURES)/Ondavia/, made when missing), named after the file and the
// position ("Film.mkv 00-12-34.png"; " (2)", " (3)" … before the suffix
// rather than over an older one). What became of it is told() in a line.
class Screenshots final : public QObject
{
    Q_OBJECT

public:
    explicit Screenshots(MediaEngine &engine, QObject *parent = nullptr);

    static QString folder();
    // The first name in folder for the file at position that names no file yet.
    static QString freePath(const QString &folder, const QString &mediaPath, double position);

    // Does nothing without moving pictures.
    void take();

signals:
    void told(const QString &text);

private:
    MediaEngine &m_engine;
};
