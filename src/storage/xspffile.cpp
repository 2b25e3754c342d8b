/*
 * Turns XSPF text into playlist entries in one forward pass of a pull parser. read() checks the
 * root element, readTrackList() picks out the tracks, and readTrack() puts each one into the
 * shared collector. The helpers also share the parser's position, so each must consume its element
 * through the end tag before returning. An XML error ends the nested loops, and read() then either
 * refuses the file or keeps what was collected.
 */
#include "storage/xspffile.h"

#include "storage/entrycollector.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace xspffile {

namespace {

class Reader final
{
public:
    // The bytes are wrapped, not copied, so they must outlive the Reader.
    Reader(QByteArrayView data, const QString &folder)
        : m_xml(QByteArray::fromRawData(data.data(), data.size())), m_entries(folder)
    {
    }

    PlaylistRead read()
    {
        if (!m_xml.readNextStartElement() || m_xml.name() != u"playlist")
            return refused();
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"trackList")
                readTrackList();
            else
                m_xml.skipCurrentElement();
        }
        if (m_xml.hasError()) {
            if (m_entries.count() == 0)
                return refused();
            m_entries.addDamaged();
        }
        return m_entries.take();
    }

private:
    PlaylistRead refused()
    {
        if (!m_xml.hasError())
            return {{}, QCoreApplication::translate("PlaylistFile", "The file is not an XSPF playlist.")};
        return {{},
                QCoreApplication::translate("PlaylistFile", "The file is not a readable XSPF playlist: %1 (line %2).")
                    .arg(m_xml.errorString())
                    .arg(m_xml.lineNumber())};
    }

    void readTrackList()
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"track")
                readTrack();
            else
                m_xml.skipCurrentElement();
        }
    }

    void readTrack()
    {
        QString location, title, creator;
        while (m_xml.readNextStartElement()) {
            const QStringView name = m_xml.name();
            // Once a location is set, later ones are skipped, while a later title or creator
            // overwrites the earlier one.
            QString *field = name == u"location" && location.isNull() ? &location
                             : name == u"title"                       ? &title
                             : name == u"creator"                     ? &creator
                                                                      : nullptr;
            if (field)
                *field = m_xml.readElementText();
            else
                m_xml.skipCurrentElement();
        }
        // A track cut off by broken XML is dropped without being counted here, since read() counts
        // the damage once.
        if (m_xml.hasError())
            return;
        title = title.simplified();
        creator = creator.simplified();
        // Creator "A" with title "B" gives "A - B"; with no title it gives "A".
        if (!creator.isEmpty())
            title = title.isEmpty() ? creator : creator + QStringLiteral(" - ") + title;
        if (location.isNull())
            m_entries.addDamaged();
        else
            m_entries.addUri(location, title);
    }

    QXmlStreamReader m_xml;
    EntryCollector m_entries;
};

} // namespace

PlaylistRead parse(QByteArrayView data, const QString &folder)
{
    return Reader(data, folder).read();
}

} // namespace xspffile
