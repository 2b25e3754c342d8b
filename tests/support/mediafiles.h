#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// Media files written by code, for tests and benchmarks. Each write function
// writes the whole file at path and returns false when it could not.
namespace testmedia {

// The bytes of a Standard MIDI File wrapped in a RIFF RMID file, with an
// INFO list before the data chunk as real ones carry.
QByteArray rmid(const QByteArray &midi);

// A mono 16-bit PCM WAV file holding a sine tone.
bool writeWav(const QString &path, double seconds, int sampleRate = 44100, double toneHz = 440);

// A Standard MIDI File (format 0, one track, 120 beats a minute, piano): a
// chord of `voices` notes (1 to 8) every quarter of a second, its track
// ending at exactly `seconds`.
bool writeMidi(const QString &path, double seconds, int voices = 1);

// The bytes of a Standard MIDI File (format 1) of these track bodies.
QByteArray midiFile(const QList<QByteArray> &tracks, quint16 division = 480);

// Hostile MIDI files.
// 44 bytes: tempo FFFFFF, division 1, a note, and its end a delta of 0x0FFFFFFF
// ticks later (about 142 years).
QByteArray overflowingMidi();
// count note-ons of one key at tick 0 (3 bytes each with running status), and
// the end of the track a second later.
QByteArray notesAtOneMoment(int count);
// About `bytes` bytes of notes one tick (about half a millisecond) apart, the
// keys going round, in tracks of `tracks`.
QByteArray denseMidi(qint64 bytes, int tracks = 1);

// A YUV4MPEG2 video (raw 4:2:0 frames, which mpv and FFmpeg play) whose top
// half is one colour and bottom half another. width and height must be even.
bool writeY4m(const QString &path, int width, int height, int frames, int fps,
              const QColor &top, const QColor &bottom);

// A Matroska file of `seconds` with one silent 8 kHz PCM audio track for
// each entry of audioLanguages (named "Audio <language>", tagged with it)
// and one text subtitle track tagged subtitleLanguage, showing subtitleText
// from the start for the whole file.
bool writeMatroska(const QString &path, double seconds, const QStringList &audioLanguages,
                   const QString &subtitleLanguage, const QString &subtitleText);

} // namespace testmedia
