#pragma once

#include "engine/mediaengine.h"

#include <QMenu>

// The video area's context menu: the loaded file's audio tracks, its
// subtitle tracks after "Off", each kind with a check on the one in use,
// "Load subtitles…", then "Open URL…" and the check of "Hardware decoding"
// (as the engine has it). The tracks are the engine's as they stand, refreshed
// while the menu is open; choosing one asks the engine for it. Nothing but
// "Off" and the headers shows while nothing is loaded, all disabled.
class TrackMenu final : public QMenu
{
    Q_OBJECT

public:
    explicit TrackMenu(MediaEngine &engine, QWidget *parent = nullptr);

    // What a track's item reads: its title, or "Track n", and its language.
    static QString itemText(const MediaEngine::Track &track);

signals:
    // "Load subtitles…" was chosen: the window asks for the file.
    void loadSubtitlesChosen();
    void openUrlChosen();
    void hardwareDecodingChosen(bool enabled);

private:
    void fill();
    void addKind(MediaEngine::Track::Kind kind, const QString &header, bool withOff);

    MediaEngine &m_engine;
};
