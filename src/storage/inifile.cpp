/*
 * Reads and writes INI text by the rules of QSettings, with a short path for long runs of keys 0,
 * 1, 2 and so on. Document::parse() drives a Reader: nextLine() cuts the bytes into lines,
 * readLine() tells section names from entries, and values land in a Section. A Section keeps the
 * run from 0 up in m_numbered, values there that are more than text in m_numberedSpecial, and
 * other keys in m_named, with m_index giving their positions and m_live counting those in use.
 * write() goes the other way, escaping text again but putting out kept raw bytes unchanged.
 */
#include "storage/inifile.h"

#include "storage/linescanner.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

namespace ini {

namespace {

// The first byte from i on that ends a run of plain text in a line: a line
// end, a quote, a comment, the key's "=" or an escape (as QSettings' line
// reader has them), or n.
qsizetype skipPlain(const char *p, qsizetype i, qsizetype n)
{
    // The bytes looked for are all ASCII, and no byte of a longer UTF-8 character is below 0x80,
    // so the scan cannot stop inside a character.
    return linescanner::findAny<'\n', '\r', '"', ';', '=', '\\'>(p, i, n);
}

constexpr bool isIniSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int hexValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Marks the end of a run of digits, for the hexEscape loop and for the digit check in
    // escapeValue().
    return -1;
}

constexpr char hexDigits[] = "0123456789ABCDEF";

char16_t codeOf(QChar c)
{
    return c.unicode();
}

char16_t codeOf(char c)
{
    // Goes through uchar because char may be signed, and a byte from 0x80 up would then widen to
    // the wrong code.
    return uchar(c);
}

// QSettings' key decoding: UTF-8, "\" for "/", "%XX" and "%UXXXX".
QString unescapeKey(QByteArrayView key)
{
    const QString decoded = QString::fromUtf8(key);
    const qsizetype size = decoded.size();
    QString result;
    result.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        const QChar ch = decoded[i];
        if (ch == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        // A "%" that ends the key has nothing to decode and stays as it is; the check also keeps
        // decoded[i + 1] in range below.
        if (ch != u'%' || i == size - 1) {
            result += ch;
            ++i;
            continue;
        }
        int numDigits = 2;
        qsizetype firstDigitPos = i + 1;
        if (decoded[i + 1] == u'U') {
            ++firstDigitPos;
            numDigits = 4;
        }
        // Too few characters are left for the digits: "%4" at the end of a key stays "%4", as the
        // "%" is taken here and the "4" by the next round.
        if (firstDigitPos + numDigits > size) {
            result += u'%';
            ++i;
            continue;
        }
        bool ok = false;
        const ushort code = QStringView(decoded).sliced(firstDigitPos, numDigits).toUShort(&ok, 16);
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(code);
        // In "a%20b" the "%" is at 1 and its digits start at 2, so the loop goes on at 4 with the
        // "b" and the result is "a b".
        i = firstDigitPos + numDigits;
    }
    return result;
}

// Takes spaces and tabs off the end, but never below limit, so that escaped ones survive. For the
// value a\t followed by two spaces, the escape has put the limit at 2: the spaces go, the "a" and
// the tab stay.
void chopTrailingSpaces(QString &s, qsizetype limit)
{
    qsizetype n = s.size();
    while (n > limit && (s[n - 1] == u' ' || s[n - 1] == u'\t'))
        --n;
    s.truncate(n);
}

// QSettings' value decoding: quotes, escapes, lists at unquoted commas.
// Returns true for a list (its items in list).
bool unescapeStringList(QByteArrayView str, QString &result, QStringList &list)
{
    static constexpr char escapeCodes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'},  {'n', '\n'},
                                              {'r', '\r'}, {'t', '\t'}, {'v', '\v'},  {'"', '"'},
                                              {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    // inQuotes tells whether a comma splits the value. currentIsQuoted stays set until the next
    // list comma, so an item with a quoted part is not trimmed at its end.
    bool isList = false;
    bool inQuotes = false;
    bool currentIsQuoted = false;
    char16_t escapeVal = 0;
    qsizetype i = 0;
    const qsizetype to = str.size();
    char ch = 0;
    qsizetype chopLimit = 0;
    QStringDecoder fromUtf8(QStringDecoder::Utf8);

skipSpaces:
    // Spaces at the start, after a list comma and after a closing quote are dropped here, before
    // they reach result.
    while (i < to && ((ch = str[i]) == ' ' || ch == '\t'))
        ++i;
normal:
    chopLimit = result.size();
    while (i < to) {
        switch (str[i]) {
        case '\\': {
            ++i;
            if (i >= to)
                goto end;
            ch = str[i++];
            for (const auto &code : escapeCodes) {
                if (ch == code[0]) {
                    result += QLatin1Char(code[1]);
                    goto normal;
                }
            }
            // "\x41" collects 4 and 1 in hexEscape and gives 0x41, "A". With no hex digit after
            // it, the "\x" adds nothing.
            if (ch == 'x') {
                escapeVal = 0;
                if (i >= to)
                    goto end;
                if (hexValue(char16_t(uchar(str[i]))) >= 0)
                    goto hexEscape;
            } else if (ch >= '0' && ch <= '7') {
                escapeVal = char16_t(ch - '0');
                goto octEscape;
            } else if (ch == '\n' || ch == '\r') {
                // An escaped line end adds nothing to the text. \r\n and \n\r count as one line
                // end; of two equal ones just the first is dropped.
                if (i < to) {
                    const char ch2 = str[i];
                    if ((ch2 == '\n' || ch2 == '\r') && ch2 != ch)
                        ++i;
                }
            }
            // any other escaped character is dropped
            chopLimit = result.size();
            break;
        }
        case '"':
            ++i;
            currentIsQuoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                goto skipSpaces;
            break;
        case ',':
            if (!inQuotes) {
                if (!currentIsQuoted)
                    chopTrailingSpaces(result, chopLimit);
                // The first unquoted comma makes the value a list. The last item has no comma
                // after it and is added at the end label: "a, b" yields "a" here and "b" there.
                if (!isList) {
                    isList = true;
                    list.clear();
                }
                list.append(result);
                result.clear();
                currentIsQuoted = false;
                ++i;
                goto skipSpaces;
            }
            [[fallthrough]];
        default: {
            qsizetype j = i + 1;
            // Plain text goes to the decoder in one run, which stops at a comma even inside
            // quotes. The next round then takes that comma as text through the fallthrough, which
            // is why j starts one past i.
            while (j < to && str[j] != '\\' && str[j] != '"' && str[j] != ',')
                ++j;
            result += fromUtf8(str.sliced(i, j - i));
            i = j;
        }
        }
    }
    if (!currentIsQuoted)
        chopTrailingSpaces(result, chopLimit);
    goto end;

hexEscape:
    if (i >= to) {
        result += QChar(escapeVal);
        goto end;
    }
    if (const int h = hexValue(char16_t(uchar(str[i]))); h >= 0) {
        // Takes as many digits as there are and keeps the low 16 bits: \x12345 ends as 0x2345.
        escapeVal = char16_t((escapeVal << 4) + h);
        ++i;
        goto hexEscape;
    }
    result += QChar(escapeVal);
    goto normal;

octEscape:
    if (i >= to) {
        result += QChar(escapeVal);
        goto end;
    }
    // \101 runs through 1, 8 and 65, which is "A".
    if (str[i] >= '0' && str[i] <= '7') {
        escapeVal = char16_t((escapeVal << 3) + (str[i] - '0'));
        ++i;
        goto octEscape;
    }
    result += QChar(escapeVal);
    goto normal;

end:
    if (isList)
        list.append(result);
    return isList;
}

// What QSettings' value of such a string reads as text: "@@x" is "@x",
// "@Invalid()" no value; the typed values keep their file text (raw).
Value typedValue(const QString &s, bool *typed)
{
    *typed = false;
    if (!s.startsWith(u'@'))
        return Value::of(s);
    if (s.endsWith(u')')) {
        *typed = true;
        // The false is what tells this from an empty string, whose text is empty as well.
        if (s == QLatin1StringView("@Invalid()"))
            return {{}, {}, false};
        // Each character stands for one byte, so the text goes back to bytes through Latin-1 and
        // is then read as UTF-8. 11 is the length of "@ByteArray(", and chopped(1) takes off the
        // ")".
        if (s.startsWith(QLatin1StringView("@ByteArray(")))
            return Value::of(QString::fromUtf8(QStringView(s).sliced(11).chopped(1).toLatin1()));
        if (s.startsWith(QLatin1StringView("@String(")))
            return Value::of(QStringView(s).sliced(8).chopped(1).toString());
        // @Variant(…), @DateTime(…), @Rect(…), @Size(…), @Point(…): no
        // text the program reads; kept as written.
        for (const char *type : {"@Variant(", "@DateTime(", "@Rect(", "@Size(", "@Point("})
            if (s.startsWith(QLatin1StringView(type)))
                return Value::of(QString());
        *typed = false;
    }
    // Undoes what escapeValue() does to text that begins with "@": it writes "@x" as "@@x".
    if (s.startsWith(QLatin1StringView("@@")))
        return Value::of(s.sliced(1));
    return Value::of(s);
}

// A value that reads as its bytes: no quote, escape, list comma, "@" type,
// nor spaces at its ends.
bool isPlainValue(QByteArrayView bytes)
{
    // Quotes and backslashes are not looked for here: both callers first rule them out by the flag
    // that nextLine() set.
    return !bytes.isEmpty() && bytes.front() != ' ' && bytes.front() != '\t' && bytes.front() != '@' &&
           bytes.back() != ' ' && bytes.back() != '\t' &&
           std::memchr(bytes.data(), ',', size_t(bytes.size())) == nullptr;
}

// A value's bytes (after the "=") as the reader takes them. clean: the line
// is whole text, so a typed value's bytes may be kept to write back.
Value readValue(QByteArrayView bytes, bool mayHoldSpecials, bool clean)
{
    // A plain value skips the unescaping. One with a space after the "=" is not plain and goes the
    // long way, which drops that space.
    const bool plain = !mayHoldSpecials && isPlainValue(bytes);
    if (plain || bytes.isEmpty())
        return Value::of(QString::fromUtf8(bytes));
    QString text;
    QStringList list;
    if (unescapeStringList(bytes, text, list)) {
        // An item that begins with one "@" makes the list one of variants
        // (as QSettings reads it), which reads as no text; "@@" is an "@".
        bool variants = false;
        for (QString &item : list) {
            if (item.startsWith(u'@')) {
                if (item.size() < 2 || item[1] != u'@')
                    variants = true;
                else
                    item.remove(0, 1);
            }
        }
        // The text is for reading, the raw bytes for writing: from the text alone, write() would
        // make one quoted string of the list.
        return {variants ? QString() : list.join(QStringLiteral(", ")), clean ? bytes.toByteArray() : QByteArray(),
                true};
    }
    bool typed = false;
    Value v = typedValue(text, &typed);
    // Without the raw bytes the type would be lost, and @String(x) would be written back as a bare
    // x.
    if (typed && clean)
        v.raw = bytes.toByteArray();
    return v;
}

// UTF-8 text that QSettings writes as it is: no control character, quote,
// backslash, ";", "," or "=", no space at its ends, no "@" first.
bool needsNoEscape(QByteArrayView bytes)
{
    // The bytes that stop a text from being written as it is, by value: a
    // table, as a file of a million paths passes 80 MB through here.
    static constexpr auto escaped = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 0x20; ++c)
            table[c] = true;
        for (const char c : {'"', '\\', ';', ',', '='})
            table[uchar(c)] = true;
        return table;
    }();
    if (bytes.isEmpty() || bytes.front() == ' ' || bytes.front() == '@' || bytes.back() == ' ')
        return false;
    // Bytes from 0x80 up pass, as the text is UTF-8 already. A tab at either end needs no check of
    // its own, since the table stops every byte below 0x20.
    return std::none_of(bytes.begin(), bytes.end(), [](char c) { return escaped[uchar(c)]; });
}

// Writes n in decimal at out, which has room for digits10 + 1 digits; returns the end.
char *writeNumber(char *out, qsizetype n)
{
    // One more than digits10 holds the longest value, 19 digits for a 64-bit qsizetype. n must not
    // be negative, or the remainders would not give digits.
    char digits[std::numeric_limits<qsizetype>::digits10 + 1];
    int len = 0;
    // Tests at the end so that 0 still yields one digit, as the key 0 needs.
    do {
        digits[len++] = char('0' + n % 10);
        n /= 10;
    } while (n > 0);
    // The digits were taken from the right, 305 as 5, 0, 3, and are turned round here.
    while (len > 0)
        *out++ = digits[--len];
    return out;
}

void appendNumber(QByteArray &out, qsizetype n)
{
    char digits[std::numeric_limits<qsizetype>::digits10 + 1];
    out.append(digits, writeNumber(digits, n) - digits);
}

// Appends "n=bytes\n" in one copy.
void appendPlainEntry(QByteArray &out, qsizetype n, QByteArrayView bytes)
{
    const qsizetype at = out.size();
    // Room for digits10 + 1 digits, the "=" and the line end; the last resize gives back what a
    // shorter number did not use. The buffer may move here, so bytes must not point into it.
    out.resize(at + std::numeric_limits<qsizetype>::digits10 + 3 + bytes.size());
    char *p = writeNumber(out.data() + at, n);
    *p++ = '=';
    p = std::copy(bytes.begin(), bytes.end(), p);
    *p++ = '\n';
    out.resize(p - out.constData());
}

qsizetype lineNumberAt(QByteArrayView data, qsizetype pos)
{
    qsizetype line = 1;
    for (qsizetype i = 0; i < pos && i < data.size(); ++i) {
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 >= data.size() || data[i + 1] != '\n')))
            ++line;
    }
    return line;
}

void escapeKey(QStringView key, QByteArray &out)
{
    // unescapeKey() reverses this. "/" becomes "\" while a real backslash becomes "%5C", so the
    // two stay apart. A space becomes "%20", and the code 0x416 becomes "%U0416".
    for (QChar qc : key) {
        char16_t ch = qc.unicode();
        if (ch == u'/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
                   ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += hexDigits[ch / 16];
            out += hexDigits[ch % 16];
        } else {
            out += "%U";
            char hex[4];
            // Fills the digits from the last one back, leading zeros included, because the reader
            // takes exactly four after "%U".
            for (int i = 3; i >= 0; --i) {
                hex[i] = hexDigits[ch % 16];
                ch >>= 4;
            }
            out.append(hex, 4);
        }
    }
}

void escapeValue(QStringView text, QByteArray &out)
{
    // A string that begins with "@" gets another, so it is not read as a type.
    const bool at = text.startsWith(u'@');
    bool plain = !at && !text.isEmpty() && text.front() != u' ' && text.back() != u' ';
    // The same test as needsNoEscape(), made on UTF-16 text. Empty text counts as not plain, but
    // the long way below writes nothing for it.
    for (qsizetype i = 0; plain && i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        plain = c >= 0x20 && c != '"' && c != '\\' && c != ';' && c != ',' && c != '=';
    }
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    if (plain) {
        const qsizetype start = out.size();
        out.resize(start + toUtf8.requiredSpace(text.size()));
        char *end = toUtf8.appendToBuffer(out.data() + start, text);
        out.truncate(end - out.constData());
        return;
    }
    // QSettings' escaping, character by character.
    const qsizetype startPos = out.size();
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    auto escapeChar = [&](char16_t ch, qsizetype index) {
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        // The reader takes every digit that follows a numeric escape as part of it. So the code 1
        // followed by "b" is written \x1\x62, as \x1b would read back as one character. The flag
        // stays set, and further digits are escaped too.
        if (escapeNextIfDigit && hexValue(ch) >= 0) {
            out += "\\x" + QByteArray::number(uint(ch), 16);
            return;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case 0: out += "\\0"; escapeNextIfDigit = true; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F) {
                out += "\\x" + QByteArray::number(uint(ch), 16);
                escapeNextIfDigit = true;
            } else if (ch < 0x7F) {
                out += char(ch);
            } else {
                // The encoder keeps its state from call to call, so the two halves of a surrogate
                // pair, handed over one at a time, still come out as one character.
                const qsizetype start = out.size();
                out.resize(start + toUtf8.requiredSpace(1));
                char *end = toUtf8.appendToBuffer(out.data() + start, text.sliced(index, 1));
                out.truncate(end - out.constData());
            }
        }
    };
    // The index is used only for characters from 0x7F up, so -1 never reaches sliced().
    if (at)
        escapeChar(u'@', -1);
    for (qsizetype i = 0; i < text.size(); ++i)
        escapeChar(text[i].unicode(), i);
    // Without quotes the reader would end the line at ";", split at "," and trim spaces at the
    // ends. The quotes go in last, as only now is it known whether they are needed.
    if (needsQuotes || (startPos < out.size() && (out[startPos] == ' ' || out.back() == ' '))) {
        out.insert(startPos, '"');
        out += '"';
    }
}

} // namespace

// --- Section -----------------------------------------------------------

template<typename Chars>
qsizetype Section::numberOf(Chars key)
{
    // 18 digits always fit in a qsizetype (19 may not); no list is that long.
    constexpr qsizetype mostDigits = std::numeric_limits<qsizetype>::digits10;
    // Only the one usual spelling counts as a number: "0" gives 0 and "12" gives 12, but "07"
    // gives -1. Otherwise "07" and "7" would be the same key, and the file's spelling would be
    // lost on writing.
    if (key.isEmpty() || key.size() > mostDigits || (key.size() > 1 && codeOf(key[0]) == u'0'))
        return -1;
    qsizetype n = 0;
    for (const auto c : key) {
        const char16_t u = codeOf(c);
        if (u < u'0' || u > u'9')
            return -1;
        n = n * 10 + (u - u'0');
    }
    return n;
}

std::optional<Value> Section::value(QStringView key) const
{
    const qsizetype k = numberOf(key);
    if (k >= 0 && k < m_numbered.size()) {
        // m_numbered holds just the text of a special value, so the map is asked first for its raw
        // bytes and its valid flag.
        const auto special = m_numberedSpecial.constFind(k);
        return special != m_numberedSpecial.cend() ? *special : Value::of(m_numbered[k]);
    }
    // Spares making a QString of the key when there are no named keys.
    if (m_live == 0)
        return std::nullopt;
    const auto it = m_index.constFind(key.toString());
    if (it == m_index.cend())
        return std::nullopt;
    return m_named[*it].value;
}

// Tries four cases in turn: a number inside the run is replaced, the number right after the run
// extends it, a known name gets its new value in place, and a new name is inserted. Returns false
// when the value was the same already and nothing changed.
bool Section::set(const QString &key, Value value)
{
    const qsizetype k = numberOf(key);
    const bool special = !value.raw.isEmpty() || !value.valid;
    if (k >= 0 && k < m_numbered.size()) {
        if (value.sameAs(*this->value(key)))
            return false;
        m_numbered.replaceAt(k, value.text);
        // The map has to follow the text: an old special value left in it would hide the new text
        // from value() and write().
        if (special)
            m_numberedSpecial.insert(k, std::move(value));
        else
            m_numberedSpecial.remove(k);
        return true;
    }
    if (k >= 0 && k == m_numbered.size() && !m_index.contains(key)) {
        m_numbered.append(value.text);
        if (special)
            m_numberedSpecial.insert(k, std::move(value));
        // The run may now reach a number that was held by name: with 0 to 2 in the run and "4"
        // named, setting "3" brings 4 in as well.
        absorbNumbered();
        return true;
    }
    if (const auto it = m_index.constFind(key); it != m_index.cend()) {
        Named &entry = m_named[*it];
        if (entry.value.sameAs(value))
            return false;
        entry.value = std::move(value);
        return true;
    }
    // A new key goes after the file's keys, among the other new ones in name
    // order, as QSettings sorts them.
    auto first = m_named.begin() + m_fromFile;
    const auto at = std::upper_bound(first, m_named.end(), key,
                                     [](const QString &k2, const Named &e) { return k2 < e.key; });
    // Noted before the insert, which makes the iterator unusable.
    const bool atEnd = at == m_named.end();
    m_named.insert(at, Named{key, std::move(value), true});
    ++m_live;
    if (atEnd) {
        m_index.insert(key, m_named.size() - 1);
    } else {
        // An insert in the middle shifts the entries after it, so the positions are all taken
        // anew; one added at the end needs only its own.
        m_index.clear();
        for (qsizetype i = 0; i < m_named.size(); ++i)
            m_index.insert(m_named[i].key, i);
    }
    return true;
}

// Looks among the named keys only; for a number in the run it returns false and changes nothing.
// The index still holds the removed key until compact() builds it again.
bool Section::remove(QStringView key)
{
    const auto it = m_index.constFind(key.toString());
    if (it == m_index.cend())
        return false;
    m_named[*it].live = false;
    --m_live;
    compact();
    return true;
}

// Makes the run the section's whole content: named keys go too, even when the texts are the same.
// Returns false only if the section already held exactly this run and nothing else.
bool Section::setNumbered(const PathList &texts)
{
    if (m_live == 0 && m_numberedSpecial.isEmpty() && m_numbered == texts)
        return false;
    m_numbered = texts;
    m_numberedSpecial.clear();
    m_named.clear();
    m_index.clear();
    m_live = 0;
    m_fromFile = 0;
    return true;
}

// Moves named keys that carry on the run into m_numbered. With three numbered entries and "3", "4"
// and "6" named, the size grows to 4 and then 5; "5" is not found, so "6" stays named.
void Section::absorbNumbered()
{
    if (m_live == 0)
        return;
    bool moved = false;
    for (;;) {
        const auto it = m_index.find(QString::number(m_numbered.size()));
        if (it == m_index.end())
            break;
        Named &entry = m_named[*it];
        const qsizetype k = m_numbered.size();
        m_numbered.append(entry.value.text);
        if (!entry.value.raw.isEmpty() || !entry.value.valid)
            m_numberedSpecial.insert(k, entry.value);
        // Marked here and taken out by compact() after the loop, so the positions in m_index stay
        // right while it runs.
        entry.live = false;
        m_index.erase(it);
        --m_live;
        moved = true;
    }
    if (moved)
        compact();
}

// Drops the entries no longer live and builds m_index again, as positions have shifted. m_fromFile
// is counted anew among those kept, so that it still marks where the file's keys end and the
// sorted new ones begin.
void Section::compact()
{
    QList<Named> kept;
    kept.reserve(m_live);
    qsizetype fromFile = 0;
    for (qsizetype i = 0; i < m_named.size(); ++i) {
        if (!m_named[i].live)
            continue;
        if (i < m_fromFile)
            ++fromFile;
        kept.append(std::move(m_named[i]));
    }
    m_named = std::move(kept);
    m_fromFile = fromFile;
    m_index.clear();
    for (qsizetype i = 0; i < m_named.size(); ++i)
        m_index.insert(m_named[i].key, i);
}

// Visits the run first, with an empty key and the number, then the named keys with their name and
// -1; the visitor tells them apart by the number.
void Section::forEach(const std::function<void(QStringView, qsizetype, const Value &)> &visit) const
{
    for (qsizetype i = 0; i < m_numbered.size(); ++i) {
        const auto special = m_numberedSpecial.constFind(i);
        visit({}, i, special != m_numberedSpecial.cend() ? *special : Value::of(m_numbered[i]));
    }
    for (const Named &e : m_named)
        if (e.live)
            visit(e.key, -1, e.value);
}

// --- Document ----------------------------------------------------------

Section *Document::section(QStringView name)
{
    // The pointer leads into m_sections, so it must not be kept past a call that adds or removes a
    // section.
    for (Section &s : m_sections)
        if (s.name() == name)
            return &s;
    return nullptr;
}

const Section *Document::section(QStringView name) const
{
    return const_cast<Document *>(this)->section(name);
}

Section &Document::sectionForWriting(const QString &name)
{
    if (Section *s = section(name))
        return *s;
    // Sections from the file keep their places, and new ones are sorted by name after them. With
    // "b" from the file and a new "c", adding "a" steps back over "c", stops at "b" and gives b,
    // a, c.
    qsizetype at = m_sections.size();
    while (at > 0 && m_sections[at - 1].m_newSection && name < m_sections[at - 1].name())
        --at;
    m_sections.insert(at, Section(name));
    return m_sections[at];
}

bool Document::removeSection(QStringView name)
{
    for (qsizetype i = 0; i < m_sections.size(); ++i) {
        if (m_sections[i].name() == name) {
            // Read before the removal. Taking out an empty section returns false, since write()
            // would have skipped it anyway.
            const bool had = !m_sections[i].isEmpty();
            m_sections.removeAt(i);
            return had;
        }
    }
    return false;
}

bool Document::isEmpty() const
{
    return std::all_of(m_sections.cbegin(), m_sections.cend(), [](const Section &s) { return s.isEmpty(); });
}

// --- Document::Reader ----------------------------------------------------

namespace {

// One line as QSettings' reader finds it: from the first non-space to a line
// end outside quotes, or to a ";" comment; whole-line comments are skipped.
struct RawLine
{
    qsizetype start = 0;
    qsizetype end = 0;
    qsizetype equals = -1;      // the key's "=", -1 for none
    bool overLines = false;     // a quoted or escaped line end inside
    bool cutByComment = false;  // a ";" comment after text
    bool valueSpecials = false; // a quote or escape after the "="
};

// The next line from pos on (pos moves past it); false at the end of the data.
bool nextLine(const char *p, qsizetype n, qsizetype &pos, RawLine &line)
{
    line = {};
    line.start = pos;
    while (line.start < n && isIniSpace(p[line.start]))
        ++line.start;
    if (line.start >= n)
        return false;
    qsizetype i = line.start;
    bool inQuotes = false;
    while (true) {
        i = skipPlain(p, i, n);
        if (i >= n)
            break;
        const char ch = p[i++];
        if (ch == '=') {
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (ch == '\n' || ch == '\r') {
            // A line end right at the start moves the start along instead of ending an empty line.
            if (i == line.start + 1) {
                ++line.start;
            } else if (!inQuotes) {
                // Steps back so that the line end stays outside the line; the next call skips it
                // as white space.
                --i;
                break;
            } else {
                // An open quote carries the line past its end, up to the next quote or the end of
                // the data; readLine() notes this as damage.
                line.overLines = true;
            }
        } else if (ch == '\\') {
            if (line.equals >= 0)
                line.valueSpecials = true;
            // The byte after a backslash is taken along unseen: an escaped quote does not open or
            // close quotes, and an escaped line end does not end the line.
            if (i < n) {
                const char next = p[i++];
                if (next == '\n' || next == '\r')
                    line.overLines = true;
                if (i < n) {
                    const char after = p[i];
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n'))
                        ++i;
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
            if (line.equals >= 0)
                line.valueSpecials = true;
        } else { // ';'
            // A ";" at the start makes the whole line a comment: it is skipped with the white
            // space after it, and the same call goes on with the next text. If the data ends
            // there, the line comes back empty.
            if (i == line.start + 1) {
                while (i < n && p[i] != '\n' && p[i] != '\r')
                    ++i;
                while (i < n && isIniSpace(p[i]))
                    ++i;
                line.start = i;
            } else if (!inQuotes) {
                // Leaves pos on the ";", so the next call takes the rest as a whole-line comment.
                // "a=1 ;x" gives "a=1 " now, and the "x" is skipped later.
                --i;
                line.cutByComment = true;
                break;
            }
        }
    }
    pos = line.end = i;
    return true;
}

// A key QSettings could have written: printable ASCII.
bool isPrintableAscii(QByteArrayView key)
{
    return std::all_of(key.begin(), key.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

} // namespace

// parse()'s work: the lines of one file read into a document, the first
// damage noted.
class Document::Reader
{
public:
    explicit Reader(const QByteArray &data);
    Document read(Damage *damage);

private:
    // Where the keys of a line go: a section's index, or these.
    static constexpr qsizetype root = -1;    // "General", made when a key needs it
    static constexpr qsizetype discard = -2; // after a section name that is no text: nothing is read

    void note(qsizetype pos, const char *reason);
    void readLine(const RawLine &raw);
    void readSectionName(QByteArrayView line, qsizetype start, bool binary);
    void readEntry(const RawLine &raw, bool clean, bool binary);
    void appendToList(Section &section, qsizetype number, QByteArrayView valueBytes, bool clean, bool valueSpecials);
    void readNamed(Section &section, qsizetype number, QByteArrayView keyBytes, Value value);
    qsizetype sectionAt(const QString &name);

    // Only a reference: the bytes given to the constructor must outlive the reader, as they do
    // within parse().
    const QByteArray &m_data;
    const char *m_p;
    qsizetype m_n;
    // Most files are whole text; only then is each line checked on its own.
    bool m_checkLines;
    Document m_doc;
    Damage m_found;
    QHash<QString, qsizetype> m_sectionIndex;
    QHash<qsizetype, qsizetype> m_dataBlocks; // section → the index of data among its list's blocks
    qsizetype m_current = root;
};

// m_checkLines is worked out from m_p and m_n, so those must stay declared before it. When the
// whole file is valid UTF-8, each line is too, as lines are cut at ASCII bytes.
Document::Reader::Reader(const QByteArray &data)
    : m_data(data), m_p(data.data()), m_n(data.size()),
      m_checkLines(std::memchr(m_p, 0, size_t(m_n)) != nullptr || !data.isValidUtf8())
{
}

Document Document::Reader::read(Damage *damage)
{
    // Skips the three bytes of a UTF-8 byte order mark, which would otherwise become part of the
    // first key or section name.
    qsizetype pos = m_data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    RawLine raw;
    while (nextLine(m_p, m_n, pos, raw)) {
        // A comment at the end of the data leaves an empty line, and readLine() looks at the first
        // byte without asking.
        if (raw.end > raw.start)
            readLine(raw);
    }
    for (Section &s : m_doc.m_sections) {
        // Set before absorbNumbered(), whose compact() counts the file's keys by it. Keys set
        // later are sorted in after this point.
        s.m_fromFile = s.m_named.size();
        s.absorbNumbered();
        // absorbNumbered() compacts only if it moved something, so entries that appendToList()
        // marked as dropped may still be there.
        if (s.m_live != s.m_named.size())
            s.compact();
    }
    if (damage)
        *damage = m_found;
    // m_doc is a member, so without the move it would be copied. The reader is used up after this.
    return std::move(m_doc);
}

void Document::Reader::note(qsizetype pos, const char *reason)
{
    // Keeps the first damage only, so the walk that finds the line number is made once at most.
    if (!m_found.found())
        m_found = {lineNumberAt(m_data, pos), QString::fromLatin1(reason)};
}

void Document::Reader::readLine(const RawLine &raw)
{
    const QByteArrayView line(m_p + raw.start, raw.end - raw.start);
    bool clean = true;
    bool binary = false; // bytes that are no text: read only where the key is plain text
    if (m_checkLines && (line.contains('\0') || !line.isValidUtf8())) {
        note(raw.start, line.contains('\0') ? "it holds a NUL byte" : "it is not UTF-8 text");
        clean = false;
        binary = true;
    }
    if (raw.overLines) {
        note(raw.start, "a value runs over several lines");
        clean = false;
    }
    if (raw.cutByComment) {
        note(raw.end, "a \";\" comment follows text on its line");
        clean = false;
    }
    if (line.front() == '[')
        readSectionName(line, raw.start, binary);
    else
        readEntry(raw, clean, binary);
}

void Document::Reader::readSectionName(QByteArrayView line, qsizetype start, bool binary)
{
    // With no "]" the rest of the line is the name: "[abc" reads as the section "abc", and the
    // damage is noted.
    qsizetype close = line.indexOf(']');
    if (close < 0) {
        note(start, "a section name has no closing \"]\"");
        close = line.size();
    } else if (!std::all_of(line.begin() + close + 1, line.end(), isIniSpace)) {
        note(start, "text follows a section name on its line");
    }
    const QByteArrayView name = line.sliced(1, close - 1).trimmed();
    // write() gives the section with the empty name the heading "General", so that heading, in
    // whatever case, leads back to it. A section really called "General" is written "%General" and
    // loses the "%" here.
    if (binary)
        m_current = discard;
    else if (name.compare("general", Qt::CaseInsensitive) == 0)
        m_current = root;
    else if (name.compare("%general", Qt::CaseInsensitive) == 0)
        m_current = sectionAt(QString::fromLatin1(name.sliced(1)));
    else
        m_current = sectionAt(unescapeKey(name));
}

void Document::Reader::readEntry(const RawLine &raw, bool clean, bool binary)
{
    if (raw.equals < 0) {
        note(raw.start, "it is not a setting (no \"=\")");
        return;
    }
    qsizetype keyEnd = raw.equals;
    while (keyEnd > raw.start && (m_p[keyEnd - 1] == ' ' || m_p[keyEnd - 1] == '\t'))
        --keyEnd;
    if (keyEnd == raw.start) {
        note(raw.start, "a value has no key");
        return;
    }
    const QByteArrayView keyBytes(m_p + raw.start, keyEnd - raw.start);
    // A line of binary bytes is read only when its key is one QSettings
    // could have written: so a path with a byte that is no UTF-8 is read
    // (that byte as U+FFFD), random bytes are not.
    if (m_current == discard || (binary && !isPrintableAscii(keyBytes)))
        return;
    const QByteArrayView valueBytes(m_p + raw.equals + 1, raw.end - raw.equals - 1);
    // The section without a name is made only now that a key needs it, so a bare "[General]"
    // heading leaves nothing behind. m_current then holds its index for the lines that follow.
    if (m_current == root)
        m_current = sectionAt(QString());
    Section &section = m_doc.m_sections[m_current];
    // The playlist's keys, in order: no key string is made for them.
    const qsizetype number = Section::numberOf(keyBytes);
    // Only the next number extends the run. For the keys 0, 1, 3, 2 the 3 is kept by name at
    // first, 2 extends the run, and absorbNumbered() brings 3 in once the file is read.
    if (number >= 0 && number == section.m_numbered.size())
        appendToList(section, number, valueBytes, clean, raw.valueSpecials);
    else
        readNamed(section, number, keyBytes, readValue(valueBytes, raw.valueSpecials || !clean, clean));
}

void Document::Reader::appendToList(Section &section, qsizetype number, QByteArrayView valueBytes, bool clean,
                                    bool valueSpecials)
{
    if (section.m_live > 0) { // an earlier line named the key out of order: this one counts
        // For the keys 0, 2, 1, 2 the first 2 went among the named keys. When the second one
        // extends the run, the first has to go, or the key would be held twice.
        if (const auto it = section.m_index.find(QString::number(number)); it != section.m_index.end()) {
            section.m_named[*it].live = false;
            section.m_index.erase(it);
            --section.m_live;
        }
    }
    if (clean && !valueSpecials && isPlainValue(valueBytes)) {
        // The entry is the file's own bytes.
        auto found = m_dataBlocks.find(m_current);
        // The file's bytes are added to a section's list once, at its first plain entry; later
        // entries name that block and their offset from the start of the data.
        if (found == m_dataBlocks.end())
            found = m_dataBlocks.insert(m_current, -1);
        qsizetype &block = found.value();
        if (block < 0)
            block = section.m_numbered.addBlock(m_data);
        section.m_numbered.appendFromBlock(block, valueBytes.data() - m_p, valueBytes.size());
        return;
    }
    Value value = readValue(valueBytes, valueSpecials || !clean, clean);
    const bool special = !value.raw.isEmpty() || !value.valid;
    section.m_numbered.append(value.text);
    if (special)
        section.m_numberedSpecial.insert(number, std::move(value));
}

void Document::Reader::readNamed(Section &section, qsizetype number, QByteArrayView keyBytes, Value value)
{
    if (number >= 0 && number < section.m_numbered.size()) {
        section.set(QString::number(number), std::move(value)); // a repeated key: the last one counts
        return;
    }
    const QString key = unescapeKey(keyBytes);
    if (const auto it = section.m_index.constFind(key); it != section.m_index.cend()) {
        // A repeated key keeps its first place in the order and takes the last value.
        section.m_named[*it].value = std::move(value);
    } else {
        section.m_named.append(Section::Named{key, std::move(value), true});
        section.m_index.insert(key, section.m_named.size() - 1);
        ++section.m_live;
    }
}

qsizetype Document::Reader::sectionAt(const QString &name)
{
    // A heading that comes twice leads to the same section, so the keys under both end up
    // together.
    const auto it = m_sectionIndex.constFind(name);
    if (it != m_sectionIndex.cend())
        return *it;
    m_doc.m_sections.append(Section(name));
    m_doc.m_sections.last().m_newSection = false;
    m_sectionIndex.insert(name, m_doc.m_sections.size() - 1);
    return m_doc.m_sections.size() - 1;
}

Document Document::parse(const QByteArray &data, Damage *damage)
{
    return Reader(data).read(damage);
}

bool Document::write(const std::function<bool(QByteArrayView)> &sink) const
{
    constexpr qsizetype chunk = 1 << 20;
    QByteArray buf;
    buf.reserve(chunk + 64 * 1024);
    bool first = true;
    auto flushIfFull = [&]() {
        // Checked after each entry, so a piece passes the chunk size by what the last entry added.
        // A sink that returns false ends the writing.
        if (buf.size() < chunk)
            return true;
        const bool ok = sink(buf);
        buf.resize(0); // keeps the reserve (clear() would free it, and each piece grow again)
        return ok;
    };
    for (const Section &s : m_sections) {
        if (s.isEmpty())
            continue;
        if (!first)
            buf += '\n';
        first = false;
        QByteArray name;
        escapeKey(s.name(), name);
        // The section with no name needs a heading of its own, and the "%" keeps a section really
        // called "general" apart from it; readSectionName() reverses both.
        if (name.isEmpty())
            name = "General";
        else if (name.compare("general", Qt::CaseInsensitive) == 0)
            name.prepend('%');
        buf += '[' + name + "]\n";
        auto entry = [&](QStringView key, qsizetype number, const Value &value) {
            if (number >= 0)
                appendNumber(buf, number);
            else
                escapeKey(key, buf);
            buf += '=';
            // The raw bytes come first because a list or typed value has a text as well, and
            // writing that would lose its kind. A value without text whose bytes were not kept is
            // written as "@Invalid()".
            if (!value.raw.isEmpty())
                buf += value.raw;
            else if (!value.valid)
                buf += "@Invalid()";
            else
                escapeValue(value.text, buf);
            buf += '\n';
        };
        for (qsizetype i = 0; i < s.m_numbered.size(); ++i) {
            const auto special = s.m_numberedSpecial.constFind(i);
            if (special != s.m_numberedSpecial.cend()) {
                entry({}, i, *special);
            } else {
                const QByteArrayView bytes = s.m_numbered.utf8At(i);
                // Most entries can be copied as UTF-8; only the others are made into a QString and
                // escaped.
                if (needsNoEscape(bytes)) {
                    appendPlainEntry(buf, i, bytes);
                } else {
                    appendNumber(buf, i);
                    buf += '=';
                    escapeValue(s.m_numbered.at(i), buf);
                    buf += '\n';
                }
            }
            if (!flushIfFull())
                return false;
        }
        for (const Section::Named &e : s.m_named) {
            if (!e.live)
                continue;
            entry(e.key, -1, e.value);
            if (!flushIfFull())
                return false;
        }
    }
    // Hands over what is left below the chunk size. With nothing to write the sink is not called
    // here, and the result is true.
    return buf.isEmpty() || sink(buf);
}

QByteArray Document::toBytes() const
{
    QByteArray out;
    // This sink takes every piece, so the result of write() can be left unread.
    write([&out](QByteArrayView piece) {
        out += piece;
        return true;
    });
    return out;
}

} // namespace ini
