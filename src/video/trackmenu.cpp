/*
 * Rebuilds the menu from the engine's state whenever it is about to show, and again when the
 * tracks change while it is open. fill() sets the order of the sections, and addKind() turns one
 * kind of track into checkable items whose choice goes straight to the engine. The remaining items
 * only emit signals for others to act on.
 */
#include "video/trackmenu.h"

#include <QActionGroup>

using Track = MediaEngine::Track;

TrackMenu::TrackMenu(MediaEngine &engine, QWidget *parent) : QMenu(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("trackMenu"));
    connect(this, &QMenu::aboutToShow, this, &TrackMenu::fill);
    connect(&engine, &MediaEngine::tracksChanged, this, [this] {
        if (isVisible())
            fill();
    });
}

QString TrackMenu::itemText(const Track &track)
{
    QString text = track.title.isEmpty() ? tr("Track %1").arg(track.id) : track.title;
    if (!track.language.isEmpty())
        text += QStringLiteral(" [%1]").arg(track.language);
    // Done last so that an ampersand in the language is doubled too: title "Q&A" with language
    // "en" becomes "Q&&A [en]", which the menu displays as "Q&A [en]".
    return text.replace(QLatin1Char('&'), QStringLiteral("&&")); // no mnemonics
}

void TrackMenu::fill()
{
    clear();
    addKind(Track::Kind::Audio, tr("Audio"), false);
    addSeparator();
    addKind(Track::Kind::Subtitle, tr("Subtitles"), true);
    addSeparator();
    QAction *load = addAction(tr("Load subtitles…"), this, &TrackMenu::loadSubtitlesChosen);
    load->setEnabled(!m_engine.fileName().isEmpty());
    addSeparator();
    addAction(tr("Open URL…"), this, &TrackMenu::openUrlChosen);
    QAction *hardware = addAction(tr("Hardware decoding"));
    hardware->setCheckable(true);
    hardware->setChecked(m_engine.hardwareDecoding());
    // Connected after the check is set, so filling the menu does not emit hardwareDecodingChosen.
    connect(hardware, &QAction::toggled, this, &TrackMenu::hardwareDecodingChosen);
}

void TrackMenu::addKind(Track::Kind kind, const QString &header, bool withOff)
{
    addAction(header)->setEnabled(false);
    auto *group = new QActionGroup(this);
    const auto addChoice = [&](const QString &text, qint64 id, bool checked) {
        QAction *item = addAction(text, this, [this, kind, id] { m_engine.selectTrack(kind, id); });
        item->setCheckable(true);
        item->setChecked(checked);
        group->addAction(item);
    };
    const QList<Track> tracks = m_engine.tracks();
    bool anySelected = false;
    for (const Track &t : tracks)
        anySelected = anySelected || (t.kind == kind && t.selected);
    // "Off" passes Track::none to the engine and is checked when no track of this kind is
    // selected.
    if (withOff)
        addChoice(tr("Off"), Track::none, !anySelected);
    for (const Track &t : tracks) {
        if (t.kind == kind)
            addChoice(itemText(t), t.id, t.selected);
    }
    group->setEnabled(!m_engine.fileName().isEmpty());
}
