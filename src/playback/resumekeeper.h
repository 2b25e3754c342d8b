#pragma once

#include <QObject>
#include <QTimer>

#include <optional>

class MediaEngine;
class ResumeStore;

// Continue where I left off: keeps in the ResumeStore where each file was
// left, and offers the place again when the file is opened next.
//
// A file's place is kept when it goes (Stop, Next, Open of another file, the
// program's end: the engine's fileLeaving()) and every kKeepIntervalMs while
// it plays, so a crash loses at most that. A place near the start (before
// kMinSeconds) or the end (the last kEndShare or kEndSeconds), or in a file
// shorter than kMinDuration, is no place to continue from: the file is
// forgotten instead, and so is a file played to its end.
//
// A file opened with a kept place plays from its start; offered() holds the
// place for kOfferMs (or until a seek answers it), and resume() seeks there.
// A file that goes while its offer stands, at no place worth keeping, keeps
// the place it had: closing the window a moment after opening a film loses
// nothing.
class ResumeKeeper final : public QObject
{
    Q_OBJECT

public:
    static constexpr double kMinSeconds = 10;
    static constexpr double kEndSeconds = 10;
    static constexpr double kEndShare = 0.05;
    static constexpr double kMinDuration = 60;
    static constexpr int kKeepIntervalMs = 10000;
    static constexpr int kOfferMs = 10000;

    ResumeKeeper(MediaEngine &engine, ResumeStore &store, QObject *parent = nullptr);

    static bool isWorthKeeping(double position, double duration);

    std::optional<double> offered() const { return m_offer; }
    // Seeks to the offered place and ends the offer; false when there is none.
    bool resume();

signals:
    // offered() has changed: a place is offered, or the offer has ended.
    void offerChanged();

private:
    void keep(const QString &path, double position, double duration);
    void keepPlaying();
    void offerFor(const QString &path);
    void endOffer();

    MediaEngine &m_engine;
    ResumeStore &m_store;
    QTimer m_keepTimer;
    QTimer m_offerTimer;
    std::optional<double> m_offer;
    QString m_offeredPath;
};
