<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>AboutBox</name>
    <message>
        <source>About Ondavia</source>
        <translation>Über Ondavia</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über Ondavia</translation>
    </message>
    <message>
        <source>Error showing about box</source>
        <translation>Das Fenster „Über Ondavia“ kann nicht angezeigt werden</translation>
    </message>
</context>
<context>
    <name>AlwaysOnTop</name>
    <message>
        <source>This desktop does not let a window keep itself above the others.</source>
        <translation>Diese Arbeitsumgebung erlaubt es keinem Fenster, über den anderen zu bleiben.</translation>
    </message>
    <message>
        <source>Program Error</source>
        <translation>Programmfehler</translation>
    </message>
    <message>
        <source>Positioning Error</source>
        <translation>Fehler beim Positionieren</translation>
    </message>
</context>
<context>
    <name>AtomicFile</name>
    <message>
        <source>Cannot create a file beside &quot;%1&quot;</source>
        <translation>Neben „%1“ kann keine Datei angelegt werden</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;</source>
        <translation>„%1“ kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Cannot replace &quot;%1&quot;</source>
        <translation>„%1“ kann nicht ersetzt werden</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>MPEG files (*.mpg)</source>
        <translation>MPEG-Dateien (*.mpg)</translation>
    </message>
    <message>
        <source>Wave files (*.wav)</source>
        <translation>Wave-Dateien (*.wav)</translation>
    </message>
    <message>
        <source>AVI files (*.avi)</source>
        <translation>AVI-Dateien (*.avi)</translation>
    </message>
    <message>
        <source>MIDI files (*.mid)</source>
        <translation>MIDI-Dateien (*.mid)</translation>
    </message>
    <message>
        <source>MP3 files (*.mp3)</source>
        <translation>MP3-Dateien (*.mp3)</translation>
    </message>
    <message>
        <source>WMA files (*.wma)</source>
        <translation>WMA-Dateien (*.wma)</translation>
    </message>
    <message>
        <source>Ondavia playlist files (*.odv)</source>
        <translation>Ondavia-Wiedergabelisten (*.odv)</translation>
    </message>
    <message>
        <source>Subtitle files (*.srt, *.ass, *.ssa, *.vtt, *.sub)</source>
        <translation>Untertiteldateien (*.srt, *.ass, *.ssa, *.vtt, *.sub)</translation>
    </message>
</context>
<context>
    <name>FilesMenu</name>
    <message>
        <source>Empty</source>
        <translation>Leer</translation>
    </message>
</context>
<context>
    <name>GlVideoWindow</name>
    <message>
        <source>OpenGL video output failed: %1</source>
        <translation>Die OpenGL-Videoausgabe ist fehlgeschlagen: %1</translation>
    </message>
</context>
<context>
    <name>InstanceHandover</name>
    <message>
        <source>the socket&apos;s path %1 is too long</source>
        <translation>der Pfad des Sockets %1 ist zu lang</translation>
    </message>
    <message>
        <source>it takes no files (no socket %1)</source>
        <translation>es nimmt keine Dateien an (kein Socket %1)</translation>
    </message>
    <message>
        <source>it has ended</source>
        <translation>es wurde beendet</translation>
    </message>
    <message>
        <source>it did not answer within %1 seconds</source>
        <translation>es hat nicht innerhalb von %1 Sekunden geantwortet</translation>
    </message>
    <message>
        <source>its answer could not be read</source>
        <translation>seine Antwort konnte nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>LabelMenuBar</name>
    <message>
        <source>Menu bar</source>
        <translation>Menüleiste</translation>
    </message>
</context>
<context>
    <name>MenuLabels</name>
    <message>
        <source>File</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>View</source>
        <translation>Ansicht</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Wiedergabe</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
</context>
<context>
    <name>MidiFile</name>
    <message>
        <source>The file could not be read: %1.</source>
        <translation>Die Datei konnte nicht gelesen werden: %1.</translation>
    </message>
    <message>
        <source>The file is too large to be a MIDI file.</source>
        <translation>Die Datei ist zu groß für eine MIDI-Datei.</translation>
    </message>
    <message>
        <source>This is not a MIDI file.</source>
        <translation>Das ist keine MIDI-Datei.</translation>
    </message>
    <message>
        <source>The MIDI file is damaged: its header is incomplete or invalid.</source>
        <translation>Die MIDI-Datei ist beschädigt: Ihr Kopf ist unvollständig oder ungültig.</translation>
    </message>
    <message>
        <source>The MIDI file has more tracks than a MIDI file can have.</source>
        <translation>Die MIDI-Datei hat mehr Spuren, als eine MIDI-Datei haben kann.</translation>
    </message>
    <message>
        <source>Opening the MIDI file was cancelled.</source>
        <translation>Das Öffnen der MIDI-Datei wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The MIDI file holds no music.</source>
        <translation>Die MIDI-Datei enthält keine Musik.</translation>
    </message>
    <message>
        <source>The MIDI file asks for more notes at one moment than can be played.</source>
        <translation>Die MIDI-Datei verlangt mehr gleichzeitige Noten, als gespielt werden können.</translation>
    </message>
    <message>
        <source>The MIDI file holds more controller and program changes than can be played (%1; at most %2).</source>
        <translation>Die MIDI-Datei enthält mehr Controller- und Programmwechsel, als gespielt werden können (%1; höchstens %2).</translation>
    </message>
    <message>
        <source>The MIDI file holds more system-exclusive messages than can be played (%1; at most %2).</source>
        <translation>Die MIDI-Datei enthält mehr systemexklusive Nachrichten, als gespielt werden können (%1; höchstens %2).</translation>
    </message>
</context>
<context>
    <name>MidiSynth</name>
    <message>
        <source>No General MIDI SoundFont is installed, so MIDI files cannot be played (the package timgm6mb-soundfont provides one).</source>
        <translation>Es ist kein General-MIDI-SoundFont installiert, daher können MIDI-Dateien nicht abgespielt werden (das Paket timgm6mb-soundfont bringt einen mit).</translation>
    </message>
    <message>
        <source>The MIDI synthesiser could not be started.</source>
        <translation>Der MIDI-Synthesizer konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The SoundFont %1 could not be loaded.</source>
        <translation>Der SoundFont %1 konnte nicht geladen werden.</translation>
    </message>
</context>
<context>
    <name>MpvCore</name>
    <message>
        <source>The media library could not be started.</source>
        <translation>Die Medienbibliothek konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>The media library rejected the setting %1=%2: %3.</source>
        <translation>Die Medienbibliothek hat die Einstellung %1=%2 abgelehnt: %3.</translation>
    </message>
    <message>
        <source>The media library could not be initialised: %1.</source>
        <translation>Die Medienbibliothek konnte nicht eingerichtet werden: %1.</translation>
    </message>
</context>
<context>
    <name>MpvEngine</name>
    <message>
        <source>Nothing is playing to add subtitles to.</source>
        <translation>Es läuft nichts, dem Untertitel hinzugefügt werden könnten.</translation>
    </message>
    <message>
        <source>The playlist names nothing to play.</source>
        <translation>Die Wiedergabeliste nennt nichts, was sich abspielen ließe.</translation>
    </message>
    <message>
        <source>No video is playing to take a picture of.</source>
        <translation>Es läuft kein Video, von dem ein Bild aufgenommen werden könnte.</translation>
    </message>
    <message>
        <source>A picture is saved at an absolute path only.</source>
        <translation>Ein Bild wird nur unter einem absoluten Pfad gespeichert.</translation>
    </message>
</context>
<context>
    <name>MpvLoadHook</name>
    <message>
        <source>%1 is named in bytes that are not UTF-8 text.</source>
        <translation>Der Name von %1 besteht aus Bytes, die kein UTF-8-Text sind.</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 is an edit list naming other files; such lists are not opened.</source>
        <translation>%1 ist eine Schnittliste, die andere Dateien nennt; solche Listen werden nicht geöffnet.</translation>
    </message>
    <message>
        <source>%1 is a streaming list naming other files; such lists are not opened.</source>
        <translation>%1 ist eine Streaming-Liste, die andere Dateien nennt; solche Listen werden nicht geöffnet.</translation>
    </message>
    <message>
        <source>%1 is a playlist nested too deeply, or naming itself.</source>
        <translation>%1 ist eine zu tief verschachtelte Wiedergabeliste oder nennt sich selbst.</translation>
    </message>
    <message>
        <source>%1 is a file on this computer, named by a playlist from the web; such entries are not opened.</source>
        <translation>%1 ist eine Datei auf diesem Rechner, die eine Wiedergabeliste aus dem Netz nennt; solche Einträge werden nicht geöffnet.</translation>
    </message>
</context>
<context>
    <name>MpvPath</name>
    <message>
        <source>No file name was given.</source>
        <translation>Es wurde kein Dateiname angegeben.</translation>
    </message>
    <message>
        <source>Addresses of this kind (%1://) are not opened.</source>
        <translation>Adressen dieser Art (%1://) werden nicht geöffnet.</translation>
    </message>
    <message>
        <source>It is a folder, not a media file.</source>
        <translation>Das ist ein Ordner, keine Mediendatei.</translation>
    </message>
    <message>
        <source>The file does not exist, or its name is not valid UTF-8 text, which Ondavia cannot keep (rename the file to play it).</source>
        <translation>Die Datei existiert nicht, oder ihr Name ist kein gültiger UTF-8-Text, den Ondavia behalten könnte (benennen Sie die Datei um, um sie abzuspielen).</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>It is a device or a pipe, not a media file.</source>
        <translation>Das ist ein Gerät oder eine Pipe, keine Mediendatei.</translation>
    </message>
    <message>
        <source>It is a file of the system (/proc, /sys), not a media file.</source>
        <translation>Es ist eine Datei des Systems (/proc, /sys), keine Mediendatei.</translation>
    </message>
</context>
<context>
    <name>PlaybackCommands</name>
    <message>
        <source>Where the file was left could not be kept: %1</source>
        <translation>Die Stelle, an der die Datei verlassen wurde, konnte nicht gemerkt werden: %1</translation>
    </message>
    <message>
        <source>Continue from %1 — Ctrl+R</source>
        <translation>Ab %1 fortsetzen – Strg+R</translation>
    </message>
</context>
<context>
    <name>PlaybackMenu</name>
    <message>
        <source>Chapter %1</source>
        <translation>Kapitel %1</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Keep speed for the next files</source>
        <translation>Geschwindigkeit für die nächsten Dateien beibehalten</translation>
    </message>
    <message>
        <source>Faster</source>
        <translation>Schneller</translation>
    </message>
    <message>
        <source>Slower</source>
        <translation>Langsamer</translation>
    </message>
    <message>
        <source>Normal speed</source>
        <translation>Normale Geschwindigkeit</translation>
    </message>
    <message>
        <source>Next chapter</source>
        <translation>Nächstes Kapitel</translation>
    </message>
    <message>
        <source>Previous chapter</source>
        <translation>Vorheriges Kapitel</translation>
    </message>
    <message>
        <source>A-B loop</source>
        <translation>A-B-Schleife</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <translation>Bildschirmfoto</translation>
    </message>
    <message>
        <source>Speed %1×</source>
        <translation>Geschwindigkeit %1×</translation>
    </message>
    <message>
        <source>Later by 100 ms</source>
        <translation>100 ms später</translation>
    </message>
    <message>
        <source>Earlier by 100 ms</source>
        <translation>100 ms früher</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message>
        <source>Audio delay</source>
        <translation>Tonverzögerung</translation>
    </message>
    <message>
        <source>Subtitle delay</source>
        <translation>Untertitelverzögerung</translation>
    </message>
    <message>
        <source>Subtitle delay %1</source>
        <translation>Untertitelverzögerung %1</translation>
    </message>
    <message>
        <source>Audio delay %1</source>
        <translation>Tonverzögerung %1</translation>
    </message>
    <message>
        <source>A-B loop off</source>
        <translation>A-B-Schleife aus</translation>
    </message>
    <message>
        <source>A-B loop: A at %1</source>
        <translation>A-B-Schleife: A bei %1</translation>
    </message>
    <message>
        <source>A-B loop %1 – %2</source>
        <translation>A-B-Schleife %1 – %2</translation>
    </message>
</context>
<context>
    <name>PlayerControls</name>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Remove file from playlist</source>
        <translation>Datei aus der Wiedergabeliste entfernen</translation>
    </message>
    <message>
        <source>Add file to playlist</source>
        <translation>Datei zur Wiedergabeliste hinzufügen</translation>
    </message>
    <message>
        <source>Play Previous</source>
        <translation>Vorherigen Titel abspielen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Play next</source>
        <translation>Nächsten Titel abspielen</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Mute</source>
        <translation>Stumm</translation>
    </message>
</context>
<context>
    <name>PlayerMenus</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Open file</source>
        <translation>Datei ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Add file</source>
        <translation>Datei hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Save Playlist</source>
        <translation>Wiedergabeliste &amp;speichern</translation>
    </message>
    <message>
        <source>&amp;Load playlist</source>
        <translation>Wiedergabeliste &amp;laden</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source>&amp;Fullscreen         Alt+Enter</source>
        <translation>&amp;Vollbild         Alt+Eingabe</translation>
    </message>
    <message>
        <source>Always on &amp;top</source>
        <translation>Immer im Vor&amp;dergrund</translation>
    </message>
    <message>
        <source>&amp;Compact</source>
        <translation>&amp;Kompakt</translation>
    </message>
    <message>
        <source>Zoom</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>50%</source>
        <translation>50 %</translation>
    </message>
    <message>
        <source>100%</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>200%</source>
        <translation>200 %</translation>
    </message>
    <message>
        <source>Fit to size</source>
        <translation>An Größe anpassen</translation>
    </message>
    <message>
        <source>&amp;Play</source>
        <translation>&amp;Wiedergabe</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Play Next</source>
        <translation>Nächster Titel</translation>
    </message>
    <message>
        <source>Play Previous</source>
        <translation>Vorheriger Titel</translation>
    </message>
    <message>
        <source>Repeat Playlis</source>
        <translation>Wiedergabeliste wiederholen</translation>
    </message>
    <message>
        <source>Repeat current file</source>
        <translation>Aktuelle Datei wiederholen</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Zufällige Reihenfolge</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über Ondavia</translation>
    </message>
    <message>
        <source>List</source>
        <translation>Liste</translation>
    </message>
    <message>
        <source>== PLAYLIST==</source>
        <translation>== WIEDERGABELISTE ==</translation>
    </message>
    <message>
        <source>Empty</source>
        <translation>Leer</translation>
    </message>
    <message>
        <source>Save playlist</source>
        <translation>Wiedergabeliste speichern</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Play next</source>
        <translation>Nächster Titel</translation>
    </message>
    <message>
        <source>Play previous</source>
        <translation>Vorheriger Titel</translation>
    </message>
    <message>
        <source>Repeat playlist</source>
        <translation>Wiedergabeliste wiederholen</translation>
    </message>
    <message>
        <source>Playlist</source>
        <translation>Wiedergabeliste</translation>
    </message>
</context>
<context>
    <name>PlayerWindow</name>
    <message>
        <source>Volume %1 % (muted)</source>
        <translation>Lautstärke %1 % (stumm)</translation>
    </message>
    <message>
        <source>Volume %1 %</source>
        <translation>Lautstärke %1 %</translation>
    </message>
    <message>
        <source>Cannot play “%1”: %2</source>
        <translation>„%1“ kann nicht abgespielt werden: %2</translation>
    </message>
    <message>
        <source>The session could not be saved: the playlist and the settings of this run would be lost.
%1</source>
        <translation>Die Sitzung konnte nicht gespeichert werden: Die Wiedergabeliste und die Einstellungen dieser Sitzung gingen verloren.
%1</translation>
    </message>
    <message>
        <source>Quit anyway</source>
        <translation>Trotzdem beenden</translation>
    </message>
</context>
<context>
    <name>PlaylistEditor</name>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Add file to Ondavia&apos;s playlist</source>
        <translation>Datei zur Wiedergabeliste von Ondavia hinzufügen</translation>
    </message>
    <message>
        <source>Ondavia playlist files (*.odv)</source>
        <translation>Ondavia-Wiedergabelisten (*.odv)</translation>
    </message>
    <message>
        <source>Playlists (*.odv *.m3u *.m3u8 *.pls *.xspf)</source>
        <translation>Wiedergabelisten (*.odv *.m3u *.m3u8 *.pls *.xspf)</translation>
    </message>
    <message>
        <source>Load Ondavia&apos;s playlist</source>
        <translation>Wiedergabeliste für Ondavia laden</translation>
    </message>
    <message>
        <source>Ondavia playlist files(*.odv)</source>
        <translation>Ondavia-Wiedergabelisten (*.odv)</translation>
    </message>
    <message>
        <source>Save Ondavia&apos;s playlist</source>
        <translation>Wiedergabeliste von Ondavia speichern</translation>
    </message>
    <message>
        <source>The playlist &quot;%1&quot; could not be read: %2</source>
        <translation>Die Wiedergabeliste „%1“ konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The playlist &quot;%1&quot; could not be read.
%2</source>
        <translation>Die Wiedergabeliste „%1“ konnte nicht gelesen werden.
%2</translation>
    </message>
    <message>
        <source>Not added to the playlist: %1.
%2</source>
        <translation>Nicht zur Wiedergabeliste hinzugefügt: %1.
%2</translation>
    </message>
    <message>
        <source>1 entry of the playlist &quot;%1&quot; was left out: %2.</source>
        <translation>1 Eintrag der Wiedergabeliste „%1“ wurde ausgelassen: %2.</translation>
    </message>
    <message>
        <source>%1 entries of the playlist &quot;%2&quot; were left out: their names are not valid UTF-8 text, which Ondavia cannot keep (rename the files to play them).</source>
        <translation>%1 Einträge der Wiedergabeliste „%2“ wurden ausgelassen: Ihre Namen sind kein gültiger UTF-8-Text, den Ondavia behalten könnte (benennen Sie die Dateien um, um sie abzuspielen).</translation>
    </message>
    <message>
        <source>1 line of the playlist &quot;%1&quot; was left out: it is damaged.</source>
        <translation>1 Zeile der Wiedergabeliste „%1“ wurde ausgelassen: Sie ist beschädigt.</translation>
    </message>
    <message>
        <source>%1 lines of the playlist &quot;%2&quot; were left out: they are damaged.</source>
        <translation>%1 Zeilen der Wiedergabeliste „%2“ wurden ausgelassen: Sie sind beschädigt.</translation>
    </message>
    <message>
        <source>1 entry of the playlist &quot;%1&quot; was left out: it is a playlist itself, which is not followed (load it on its own).</source>
        <translation>1 Eintrag der Wiedergabeliste „%1“ wurde ausgelassen: Er ist selbst eine Wiedergabeliste, der nicht gefolgt wird (laden Sie sie für sich).</translation>
    </message>
    <message>
        <source>%1 entries of the playlist &quot;%2&quot; were left out: they are playlists themselves, which are not followed (load them on their own).</source>
        <translation>%1 Einträge der Wiedergabeliste „%2“ wurden ausgelassen: Sie sind selbst Wiedergabelisten, denen nicht gefolgt wird (laden Sie sie einzeln).</translation>
    </message>
    <message>
        <source>The playlist could not be saved as &quot;%1&quot;.
%2</source>
        <translation>Die Wiedergabeliste konnte nicht als „%1“ gespeichert werden.
%2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; already exists.
Do you want to replace it?</source>
        <translation>„%1“ existiert bereits.
Möchten Sie die Datei ersetzen?</translation>
    </message>
</context>
<context>
    <name>PlaylistFile</name>
    <message>
        <source>It is the streaming list of one stream (HLS), not a playlist of files.</source>
        <translation>Das ist die Streaming-Liste eines einzelnen Streams (HLS), keine Wiedergabeliste von Dateien.</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; holds a line break, which a playlist file cannot hold.</source>
        <translation>Der Eintrag „%1“ enthält einen Zeilenumbruch, den eine Wiedergabelistendatei nicht aufnehmen kann.</translation>
    </message>
    <message>
        <source>The file does not exist.</source>
        <translation>Die Datei existiert nicht.</translation>
    </message>
    <message>
        <source>It is a folder, not a playlist file.</source>
        <translation>Das ist ein Ordner, keine Wiedergabelistendatei.</translation>
    </message>
    <message>
        <source>It is not a regular file.</source>
        <translation>Das ist keine gewöhnliche Datei.</translation>
    </message>
    <message>
        <source>The file is too large to be a playlist.</source>
        <translation>Die Datei ist zu groß für eine Wiedergabeliste.</translation>
    </message>
    <message>
        <source>The file holds binary data, not a list of paths.</source>
        <translation>Die Datei enthält Binärdaten, keine Liste von Pfaden.</translation>
    </message>
    <message>
        <source>The file holds a line too long to be a path.</source>
        <translation>Die Datei enthält eine Zeile, die für einen Pfad zu lang ist.</translation>
    </message>
    <message>
        <source>The file is not an XSPF playlist.</source>
        <translation>Die Datei ist keine XSPF-Wiedergabeliste.</translation>
    </message>
    <message>
        <source>The file is not a readable XSPF playlist: %1 (line %2).</source>
        <translation>Die Datei ist keine lesbare XSPF-Wiedergabeliste: %1 (Zeile %2).</translation>
    </message>
</context>
<context>
    <name>PlaylistView</name>
    <message>
        <source>Playlist</source>
        <translation>Wiedergabeliste</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Abspielen</translation>
    </message>
</context>
<context>
    <name>PositionStrip</name>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Notice</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Buffering %1 %</source>
        <translation>Puffern %1 %</translation>
    </message>
</context>
<context>
    <name>ScreenSaverInhibitor</name>
    <message>
        <source>Playing a video</source>
        <translation>Ein Video wird abgespielt</translation>
    </message>
</context>
<context>
    <name>Screenshots</name>
    <message>
        <source>Saved %1 in %2</source>
        <translation>%1 in %2 gespeichert</translation>
    </message>
    <message>
        <source>%1 could not be saved: %2</source>
        <translation>%1 konnte nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>The folder %1 could not be made.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>a folder</source>
        <translation>ein Ordner</translation>
    </message>
    <message>
        <source>a pipe</source>
        <translation>eine Pipe</translation>
    </message>
    <message>
        <source>a device</source>
        <translation>ein Gerät</translation>
    </message>
    <message>
        <source>a socket</source>
        <translation>ein Socket</translation>
    </message>
    <message>
        <source>no regular file</source>
        <translation>keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; cannot be read: %2.</source>
        <translation>Die Einstellungsdatei „%1“ kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; is a link that leads nowhere.</source>
        <translation>Die Einstellungsdatei „%1“ ist eine Verknüpfung, die ins Leere führt.</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; is %2, not a file.</source>
        <translation>Die Einstellungsdatei „%1“ ist %2, keine Datei.</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; is too large to be a store.</source>
        <translation>Die Einstellungsdatei „%1“ ist zu groß für einen Einstellungsspeicher.</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; is damaged: line %2 cannot be read whole (%3).</source>
        <translation>Die Einstellungsdatei „%1“ ist beschädigt: Zeile %2 kann nicht vollständig gelesen werden (%3).</translation>
    </message>
    <message>
        <source> It was kept as &quot;%1&quot;; Ondavia starts from what it could read and saves its settings anew.</source>
        <translation> Sie wurde als „%1“ aufbewahrt; Ondavia beginnt mit dem, was es lesen konnte, und speichert seine Einstellungen neu.</translation>
    </message>
    <message>
        <source> It could not be moved aside (%1), so the settings are not saved.</source>
        <translation> Sie konnte nicht beiseitegelegt werden (%1), daher werden die Einstellungen nicht gespeichert.</translation>
    </message>
    <message>
        <source> The settings are not saved.</source>
        <translation> Die Einstellungen werden nicht gespeichert.</translation>
    </message>
    <message>
        <source>The settings cannot be saved: the folder of &quot;%1&quot; cannot be made.</source>
        <translation>Die Einstellungen können nicht gespeichert werden: Der Ordner für „%1“ kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The settings are not saved (the old file is kept): %1.</source>
        <translation>Die Einstellungen werden nicht gespeichert (die alte Datei bleibt erhalten): %1.</translation>
    </message>
    <message>
        <source>The settings are not saved yet (the old file is kept): %1.</source>
        <translation>Die Einstellungen sind noch nicht gespeichert (die alte Datei bleibt erhalten): %1.</translation>
    </message>
</context>
<context>
    <name>SubtitleLoader</name>
    <message>
        <source>Load subtitles</source>
        <translation>Untertitel laden</translation>
    </message>
    <message>
        <source>The subtitles &quot;%1&quot; could not be loaded.
%2</source>
        <translation>Die Untertitel „%1“ konnten nicht geladen werden.
%2</translation>
    </message>
</context>
<context>
    <name>TrackMenu</name>
    <message>
        <source>Track %1</source>
        <translation>Spur %1</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Subtitles</source>
        <translation>Untertitel</translation>
    </message>
    <message>
        <source>Load subtitles…</source>
        <translation>Untertitel laden …</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Open URL…</source>
        <translation>Adresse öffnen …</translation>
    </message>
    <message>
        <source>Hardware decoding</source>
        <translation>Hardware-Dekodierung</translation>
    </message>
</context>
<context>
    <name>UrlOpener</name>
    <message>
        <source>Address (http:// or https://):</source>
        <translation>Adresse (http:// oder https://):</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a web address: Ondavia opens addresses that begin with http:// or https://.</source>
        <translation>„%1“ ist keine Webadresse: Ondavia öffnet Adressen, die mit http:// oder https:// beginnen.</translation>
    </message>
    <message>
        <source>Open URL</source>
        <translation>Adresse öffnen</translation>
    </message>
</context>
<context>
    <name>commandline</name>
    <message>
        <source>unknown option &apos;%1&apos;</source>
        <translation>unbekannte Option „%1“</translation>
    </message>
    <message>
        <source>Ondavia %1
</source>
        <translation>Ondavia %1
</translation>
    </message>
    <message>
        <source>%1: %2
Try &apos;ondavia --help&apos; for more information.
</source>
        <translation>%1: %2
„ondavia --help“ gibt weitere Auskunft.
</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: there is no such file</source>
        <translation>„%1“: Diese Datei gibt es nicht</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: it is a folder, not a file</source>
        <translation>„%1“: Das ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>%1: left out %2
</source>
        <translation>%1: ausgelassen: %2
</translation>
    </message>
    <message>
        <source>Usage: ondavia [OPTION] [FILE...]
Plays audio and video files and playlists (.odv, .m3u, .m3u8, .pls, .xspf)
in one window.

  FILE            a media file or a web address (http://, https://) to
                  play, or a playlist to load in place of the list; several
                  are listed and the first one plays. Without FILE, the
                  playlist of the last exit is back.

Options:
  -h, --help      show this help and exit
  -v, --version   show the version and exit

Only one Ondavia runs at a time: while one runs, another start hands its
files to the running window, which appends them and plays the first one,
and ends at once.

Keys while a file plays (anywhere in the window but a text field):
  Space                 play or pause
  Left, Right           5 s back or on; with Shift 1 s, with Ctrl 1 minute
  ] [ Backspace         faster, slower (by 1.1, 0.25x to 4x), normal speed
  Ctrl+PgDn, Ctrl+PgUp  next or previous chapter
  Ctrl+R                continue from where the file was left last time
  s                     save the picture shown in Pictures/Ondavia/
  l                     A-B loop: set A, then B, then clear
  m                     mute or sound
  f                     full screen or back (also Alt+Enter; Esc leaves)
  * / (0 9)             louder, softer
The video&apos;s right-click menu has the tracks, speed, chapters, the
screenshot, the A-B loop and the audio and subtitle delays.

Exit status: 0 on success, 1 when the files could not be handed to a
running Ondavia, 2 for a mistake in the options.
</source>
        <translation>Aufruf: ondavia [OPTION] [DATEI...]
Spielt Audio- und Videodateien und Wiedergabelisten (.odv, .m3u, .m3u8, .pls,
.xspf) in einem Fenster ab.

  DATEI           eine Mediendatei oder eine Webadresse (http://, https://)
                  zum Abspielen oder eine Wiedergabeliste, die anstelle der
                  Liste geladen wird; mehrere kommen in die Liste, und die
                  erste wird abgespielt. Ohne DATEI kehrt die Wiedergabeliste
                  vom letzten Beenden zurück.

Optionen:
  -h, --help      diese Hilfe anzeigen und beenden
  -v, --version   die Version anzeigen und beenden

Es läuft immer nur ein Ondavia: Läuft bereits eines, übergibt ein weiterer
Start seine Dateien an das laufende Fenster, das sie anhängt und die erste
abspielt, und endet sofort.

Tasten während der Wiedergabe (überall im Fenster außer in Textfeldern):
  Leertaste             abspielen oder anhalten
  Links, Rechts         5 s zurück oder vor; mit Umschalt 1 s, mit Strg 1 min
  ] [ Rücktaste         schneller, langsamer (um 1,1; 0,25x bis 4x), normal
  Strg+Bild ab/auf      nächstes oder vorheriges Kapitel
  Strg+R                dort fortsetzen, wo die Datei zuletzt verlassen wurde
  s                     das gezeigte Bild in Bilder/Ondavia/ speichern
  l                     A-B-Schleife: A setzen, dann B, dann aufheben
  m                     Ton aus oder an
  f                     Vollbild an oder aus (auch Alt+Eingabe; Esc beendet es)
  * / (0 9)             lauter, leiser
Das Rechtsklickmenü des Videos enthält die Spuren, die Geschwindigkeit, die
Kapitel, das Bildschirmfoto, die A-B-Schleife und die Ton- und
Untertitelverzögerung.

Rückgabewert: 0 bei Erfolg, 1, wenn die Dateien nicht an ein laufendes
Ondavia übergeben werden konnten, 2 bei einem Fehler in den Optionen.
</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>ondavia: &quot;%1&quot; is not opened: %2
</source>
        <translation>ondavia: „%1“ wird nicht geöffnet: %2
</translation>
    </message>
    <message>
        <source>Ondavia is already running (process %1)</source>
        <translation>Ondavia läuft bereits (Prozess %1)</translation>
    </message>
    <message>
        <source>Ondavia is already running</source>
        <translation>Ondavia läuft bereits</translation>
    </message>
    <message>
        <source>this start ends</source>
        <translation>dieser Start wird beendet</translation>
    </message>
    <message>
        <source>&quot;%1&quot; was not opened</source>
        <translation>„%1“ wurde nicht geöffnet</translation>
    </message>
    <message>
        <source>the %1 files were not opened</source>
        <translation>die %1 Dateien wurden nicht geöffnet</translation>
    </message>
    <message>
        <source>ondavia: %1, but it did not take this start&apos;s files (%2); %3
</source>
        <translation>ondavia: %1, hat aber die Dateien dieses Starts nicht angenommen (%2); %3
</translation>
    </message>
    <message>
        <source>ondavia: %1
</source>
        <translation>ondavia: %1
</translation>
    </message>
    <message>
        <source>ondavia: %1; its window was brought to the front
</source>
        <translation>ondavia: %1; sein Fenster wurde nach vorn geholt
</translation>
    </message>
    <message>
        <source>ondavia: another Ondavia holds the single-instance lock
</source>
        <translation>ondavia: Ein anderes Ondavia hält die Sperre, die nur eine Instanz zulässt
</translation>
    </message>
    <message>
        <source>The media engine could not be started, so nothing can be played.
%1</source>
        <translation>Die Medienwiedergabe konnte nicht gestartet werden, daher kann nichts abgespielt werden.
%1</translation>
    </message>
</context>
</TS>
