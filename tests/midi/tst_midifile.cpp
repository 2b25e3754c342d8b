// Reading MIDI files: the timing of every event through tempo changes and
// tracks, the kinds of event, wrapped, damaged and invalid files; hostile
// files: numbers that would overflow, work and memory they would make
// unbounded.
#include "engine/midi/midifile.h"
#include "support/mediafiles.h"
#include "support/processmemory.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Bytes = QByteArray;

Bytes be(quint32 value, int size)
{
    Bytes out;
    for (int i = size - 1; i >= 0; --i)
        out.append(char(value >> (8 * i) & 0xff));
    return out;
}

Bytes chunk(const char *id, const Bytes &body) { return Bytes(id) + be(quint32(body.size()), 4) + body; }

// A file of these tracks; 480 ticks a quarter note unless division says otherwise.
Bytes smf(const QList<Bytes> &tracks, quint16 division = 480)
{
    Bytes out = chunk("MThd", be(1, 2) + be(quint32(tracks.size()), 2) + be(division, 2));
    for (const Bytes &track : tracks)
        out.append(chunk("MTrk", track));
    return out;
}

const Bytes kEnd("\x00\xff\x2f\x00", 4);
// A note at the start of a track, held for one quarter note (0x83 0x60 = 480 ticks).
const Bytes kNote("\x00\x90\x3c\x64\x83\x60\x80\x3c\x00", 9);
// A tempo change at the tick of the event before it.
Bytes tempo(quint32 usPerQuarter) { return Bytes("\x00\xff\x51\x03", 4) + be(usPerQuarter, 3); }

} // namespace

using Times = QList<qint64>;

class TestMidiFile final : public QObject
{
    Q_OBJECT

private slots:
    // First, while the process's peak memory is still low.
    void memoryGrowsWithWhatIsPlayed();
    void recognisesMidiByContent_data();
    void recognisesMidiByContent();
    void timesEveryEvent_data();
    void timesEveryEvent();
    void keepsSystemExclusiveData();
    void refusesFilesWithoutMusic_data();
    void refusesFilesWithoutMusic();
    void refusesWhatCannotBePlayed_data();
    void refusesWhatCannotBePlayed();
    void noBlockStartsMoreThanItsBudget();
    void refusesFilesTooLargeBeforeReading();
};

// A 60 MB file of notes: what is kept is its bytes, not a record of each of
// its 20 million events (which took 1.6 GB).
void TestMidiFile::memoryGrowsWithWhatIsPlayed()
{
    QByteArray bytes = testmedia::denseMidi(60'000'000, 4);
    const qint64 fileKiB = bytes.size() / 1024;
    const qint64 before = peakResidentKiB();
    QString error;
    const std::optional<MidiFile> midi = MidiFile::parse(std::move(bytes), &error);
    QVERIFY2(midi, qPrintable(error));
    QVERIFY(midi->duration() > 3600LL * 1'000'000); // four tracks of notes for an hour and a half
    MidiFile::Sequence sequence = midi->sequence();
    MidiFile::Event event;
    for (int i = 0; i < 1000; ++i)
        QVERIFY(sequence.next(event));
    const qint64 grown = peakResidentKiB() - before;
    QVERIFY2(before > 0, "no memory figures");
    QVERIFY2(grown < fileKiB / 2 + 32 * 1024, qPrintable(QStringLiteral("%1 KiB more for a file of %2 KiB")
                                                           .arg(grown).arg(fileKiB)));
}

void TestMidiFile::recognisesMidiByContent_data()
{
    QTest::addColumn<Bytes>("head");
    QTest::addColumn<bool>("midi");
    QTest::newRow("standard MIDI file") << smf({kNote + kEnd}).left(12) << true;
    QTest::newRow("RIFF RMID") << testmedia::rmid(smf({kNote + kEnd})).left(12) << true;
    QTest::newRow("RIFF WAVE") << Bytes("RIFF\x24\x00\x00\x00WAVEfmt ", 16) << false;
    QTest::newRow("short") << Bytes("MTh") << false;
    QTest::newRow("text") << Bytes("just some words") << false;
}

void TestMidiFile::recognisesMidiByContent()
{
    QFETCH(Bytes, head);
    QFETCH(bool, midi);
    QCOMPARE(MidiFile::looksLikeMidi(head), midi);
}

void TestMidiFile::timesEveryEvent_data()
{
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<Times>("times"); // of each event, in microseconds
    QTest::addColumn<qint64>("duration");

    QTest::newRow("one note at 120 bpm") << smf({kNote + kEnd}) << Times{0, 500000} << qint64(500000);
    // The end of track comes a quarter after the note: the song lasts until then.
    QTest::newRow("end of track after the last note")
        << smf({kNote + Bytes("\x83\x60\xff\x2f\x00", 5)}) << Times{0, 500000} << qint64(1000000);
    // Tempo halves after the first second: a quarter is then 0.25 s.
    QTest::newRow("tempo change")
        << smf({tempo(500000) + Bytes("\x87\x40\x90\x3c\x64", 5) + tempo(250000)
                + Bytes("\x83\x60\x80\x3c\x00", 5) + kEnd})
        << Times{1000000, 1250000} << qint64(1250000);
    // Format 1: the tempo map in the first track applies to the notes of the second.
    QTest::newRow("tempo from another track")
        << smf({tempo(1000000) + kEnd, kNote + kEnd}) << Times{0, 1000000} << qint64(1000000);
    QTest::newRow("running status")
        << smf({Bytes("\x00\x90\x3c\x64\x83\x60\x3c\x00\x00\x3e\x64\x83\x60\x3e\x00", 15) + kEnd})
        << Times{0, 500000, 500000, 1000000} << qint64(1000000);
    QTest::newRow("tracks merged in time")
        << smf({Bytes("\x83\x60\x90\x40\x64", 5) + kEnd, kNote + kEnd}) << Times{0, 500000, 500000}
        << qint64(500000);
    // SMPTE timing, 25 frames of 40 ticks a second: a tick is a millisecond; tempo does not apply.
    QTest::newRow("SMPTE timing")
        << smf({tempo(1000000) + Bytes("\x83\x74\x90\x3c\x64", 5) + kEnd}, 0xe728)
        << Times{500000} << qint64(500000);
    QTest::newRow("RMID") << testmedia::rmid(smf({kNote + kEnd})) << Times{0, 500000} << qint64(500000);
    QTest::newRow("unknown chunk skipped")
        << smf({kNote + kEnd}).insert(14, chunk("XFIH", Bytes(5, 'x'))) << Times{0, 500000} << qint64(500000);
    // A file cut inside its second note keeps what came before the cut.
    QTest::newRow("cut short")
        << smf({kNote + Bytes("\x00\x90\x3e\x64\x83\x60\x80\x3e\x00", 9) + kEnd}).chopped(8)
        << Times{0, 500000, 500000} << qint64(500000);
    QTest::newRow("damaged event ends the track")
        << smf({kNote + Bytes("\x00\x90\xff\x64", 4) + kNote + kEnd}) << Times{0, 500000} << qint64(500000);

    // Values at the ends of their ranges: the times stay finite and in order,
    // and what lies past the longest song played is cut.
    constexpr qint64 kMax = MidiFile::kMaxDuration;
    // A tick of 16.7 s: the note's end 142 years on.
    QTest::newRow("44 bytes, tempo FFFFFF, division 1") << testmedia::overflowingMidi() << Times{0} << kMax;
    Bytes deltas = tempo(0xffffff);
    for (int i = 0; i < 64; ++i)
        deltas.append("\xff\xff\xff\x7f\xff\x01\x00", 7); // a text event 0x0FFFFFFF ticks later
    QTest::newRow("64 deltas of 0x0FFFFFFF") << smf({kNote + deltas + kEnd}, 1) << Times{0, 240000000} << kMax;
    // The slowest SMPTE rate: 24 frames of 1 tick a second.
    QTest::newRow("SMPTE, largest delta")
        << smf({Bytes("\x00\x90\x3c\x64\xff\xff\xff\x7f\x80\x3c\x00", 11) + kEnd}, 0xe801) << Times{0}
        << kMax;
    QTest::newRow("tempo 1 microsecond")
        << smf({Bytes("\x00\xff\x51\x03\x00\x00\x01", 7) + kNote + kEnd}) << Times{0, 1} << qint64(1);
}

void TestMidiFile::timesEveryEvent()
{
    QFETCH(Bytes, file);
    QFETCH(Times, times);
    QFETCH(qint64, duration);
    QString error;
    const std::optional<MidiFile> midi = MidiFile::parse(file, &error);
    QVERIFY2(midi, qPrintable(error));
    Times got;
    for (const MidiFile::Event &event : midi->events())
        got.append(event.time);
    QCOMPARE(got, times);
    QCOMPARE(midi->duration(), duration);
}

void TestMidiFile::keepsSystemExclusiveData()
{
    // A General MIDI reset, then a program change and a pitch bend.
    const Bytes gmReset("\x00\xf0\x05\x7e\x7f\x09\x01\xf7", 8);
    const std::optional<MidiFile> midi =
        MidiFile::parse(smf({gmReset + Bytes("\x00\xc1\x13\x00\xe1\x00\x50", 7) + kNote + kEnd}));
    QVERIFY(midi);
    const QList<MidiFile::Event> &events = midi->events();
    QCOMPARE(events.size(), 5);
    QCOMPARE(events[0].status, quint8(0xf0));
    QCOMPARE(midi->sysexData(events[0]), QByteArrayView("\x7e\x7f\x09\x01", 4));
    QCOMPARE(events[1].status, quint8(0xc1));
    QCOMPARE(events[1].data1, quint8(0x13));
    QCOMPARE(events[2].status, quint8(0xe1));
    QCOMPARE(events[2].data2, quint8(0x50));
}

void TestMidiFile::refusesFilesWithoutMusic_data()
{
    QTest::addColumn<Bytes>("file");
    QTest::newRow("empty") << Bytes();
    QTest::newRow("not MIDI") << Bytes("RIFF\x24\x00\x00\x00WAVEfmt ", 16);
    QTest::newRow("cut inside the header") << smf({kNote + kEnd}).left(10);
    QTest::newRow("division 0") << smf({kNote + kEnd}, 0);
    QTest::newRow("no tracks") << smf({});
    QTest::newRow("only an end of track") << smf({kEnd});
    QTest::newRow("notes all at the start") << smf({Bytes("\x00\x90\x3c\x64", 4) + kEnd});
    QTest::newRow("RMID without data") << testmedia::rmid(smf({kNote + kEnd})).left(12 + 18);
}

void TestMidiFile::refusesFilesWithoutMusic()
{
    QFETCH(Bytes, file);
    QString error;
    QVERIFY(!MidiFile::parse(file, &error));
    QVERIFY(!error.isEmpty());
}

// Files whose playing would take unbounded work are refused at once, each
// with its reason.
void TestMidiFile::refusesWhatCannotBePlayed_data()
{
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<QString>("reason"); // a part of the message
    // 300 000 notes (900 KB) at tick 0: sent at once they held playback up for 40 s.
    QTest::newRow("notes at one moment") << testmedia::notesAtOneMoment(300'000) << "at one moment";
    QList<Bytes> tracks(int(MidiFile::kMaxTracks) + 1, kEnd);
    tracks.last() = kNote + kEnd;
    QTest::newRow("too many tracks") << smf(tracks) << "tracks";
    Bytes controllers = kNote;
    for (qint64 i = 0; i <= MidiFile::kMaxSettingMessages; ++i)
        controllers.append("\x01\xb0\x07\x64", 4);
    QTest::newRow("too many controller changes") << smf({controllers + kEnd}) << "controller";
    Bytes sysex = kNote;
    for (qint64 i = 0; i <= MidiFile::kMaxSysexMessages; ++i)
        sysex.append("\x0a\xf0\x05\x7e\x7f\x09\x01\xf7", 8);
    QTest::newRow("too many system-exclusive messages") << smf({sysex + kEnd}) << "system-exclusive";
}

void TestMidiFile::refusesWhatCannotBePlayed()
{
    QFETCH(Bytes, file);
    QFETCH(QString, reason);
    QString error;
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!MidiFile::parse(file, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
}

// Notes piled up at one moment start spread over the blocks after it, at
// most one block's budget in each, never before their time.
void TestMidiFile::noBlockStartsMoreThanItsBudget()
{
    const std::optional<MidiFile> midi = MidiFile::parse(testmedia::notesAtOneMoment(20'000));
    QVERIFY(midi);
    const QList<MidiFile::Event> events = midi->events();
    QCOMPARE(events.size(), 20'001);
    QHash<qint64, int> perBlock;
    for (const MidiFile::Event &event : events) {
        ++perBlock[event.block];
        QVERIFY(event.block * MidiFile::kBlockFrames >= event.time * MidiFile::kSampleRate / 1'000'000);
    }
    for (auto it = perBlock.cbegin(); it != perBlock.cend(); ++it)
        QVERIFY2(it.value() <= MidiFile::kBlockBudget, qPrintable(QString::number(it.key())));
    QCOMPARE(perBlock.size(), 20'000 / MidiFile::kBlockBudget + 1); // the note-off a second on has a block of its own
}

void TestMidiFile::refusesFilesTooLargeBeforeReading()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("huge.mid")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(smf({kNote + kEnd}));
    QVERIFY(file.resize(MidiFile::kMaxFileSize + 1)); // sparse: nothing is written
    file.close();
    QString error;
    QVERIFY(!MidiFile::read(file.fileName(), &error));
    QVERIFY2(error.contains(QLatin1StringView("too large")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestMidiFile)
#include "tst_midifile.moc"
