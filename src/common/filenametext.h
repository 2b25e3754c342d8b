#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// File names travel as QString. Qt reads each byte of a name that is not valid
// UTF-8 as U+FFFD and cannot write it back, so such a name would silently turn
// into another, missing one: where the bytes are still at hand, it is refused
// with this reason instead.
namespace filenametext {

inline bool survives(const QByteArray &name)
{
    return QFile::encodeName(QFile::decodeName(name)) == name;
}

// The name for a message: its valid text as is, each other byte as \xNN.
inline QString shown(const QByteArray &name)
{
    QString text;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x80) {
            text += QLatin1Char(char(byte));
            continue;
        }
        qsizetype end = i + 1;
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80 && end - i < 4)
            ++end;
        const QByteArray sequence = name.mid(i, end - i);
        if (survives(sequence)) {
            text += QString::fromUtf8(sequence);
            i = end - 1;
        } else {
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        }
    }
    return text;
}

inline QString refusedReason()
{
    return QStringLiteral("its name is not valid UTF-8 text, which Ondavia cannot keep (rename the file to play it)");
}

} // namespace filenametext
