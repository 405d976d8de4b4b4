/*
 * Parses an INI text held in memory into trimmed lines, dropping blank lines and lines that start
 * with ';', and indexes them once at load. For each kept line it records whether it is a section
 * header and its lowered key, and it maps each case-folded header to its line index. ReadString
 * finds a section through that map and scans forward to the next header for the key; ReadInteger
 * is built on ReadString. Each load clears and refills every list, so FLines, FKeys and FIsSection
 * stay aligned by index.
 */
#include "skin/quick_ini.h"

#include "classlib/sysutils.h"
#include "skin/skin_reader.h"

#include <QIODevice>

void TQuickIni::LoadFromStream(QIODevice* stream)
{
    if (!stream)
        return;
    LoadFromStream(stream->readAll());
}

void TQuickIni::LoadFromStream(const QByteArray& data)
{
    FLines.clear();
    FSections.clear();
    FSectionAt.clear();
    FKeys.clear();
    FIsSection.clear();
    QByteArray bytes = data;
    // Everything from the first zero byte on is dropped before decoding, so text after it never
    // becomes lines.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const QString text = DecodeText(bytes);

    // One CR and then one LF end a line, so CR LF, CR and LF all count once.
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && text[i] != QLatin1Char('\r') && text[i] != QLatin1Char('\n'))
            ++i;
        // Lines are trimmed before the tests, so an indented ';' still marks a comment and a line
        // of blanks is dropped.
        const QString line = Trim(text.mid(start, i - start));
        if (i < n && text[i] == QLatin1Char('\r'))
            ++i;
        if (i < n && text[i] == QLatin1Char('\n'))
            ++i;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        FLines.append(line);
        const bool section = IsSection(line);
        FIsSection.append(section);
        FKeys.append(section ? QString() : KeyOf(line));
        if (section) {
            FSections.append({line, static_cast<int>(FLines.size() - 1)});
            // The first of sections of one name is the one read.
            const QString folded = line.toCaseFolded();
            // Example: "[Title]" and a later "[TITLE]" both fold to "[title]"; the map keeps the
            // first one's index, while FSections lists both.
            if (!FSectionAt.contains(folded))
                FSectionAt.insert(folded, static_cast<int>(FLines.size() - 1));
        }
    }
}

bool TQuickIni::IsSection(const QString& line)
{
    const QString s = Trim(line);
    return s.startsWith(QLatin1Char('[')) && s.endsWith(QLatin1Char(']'));
}

QString TQuickIni::KeyOf(const QString& line)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return QString();
    // Lowered with LowerAscii, the same lowering ReadString gives the wanted key, so "Width = 10"
    // yields "width" and lookups ignore ASCII letter case.
    return TSkinReader::LowerAscii(Trim(line.left(eq)));
}

QString TQuickIni::ValueOf(const QString& line, const QString& key)
{
    if (line.isEmpty() || key.isEmpty())
        return QString();
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // The value is everything after the first '=', trimmed, so "a = b=c" read with key "a" gives
    // "b=c".
    if (eq < 0 || KeyOf(line) != key)
        return QString();
    return Trim(line.mid(eq + 1));
}

int TQuickIni::FindSection(const QString& name) const
{
    // The name is bracketed and folded like a stored header, but spaces inside the brackets count:
    // "Title" does not find "[ Title ]".
    const auto it = FSectionAt.constFind((QLatin1Char('[') + name + QLatin1Char(']')).toCaseFolded());
    return it == FSectionAt.cend() ? -1 : *it;
}

void TQuickIni::ReadSections(QStringList& list) const
{
    list.clear();
    for (const auto& section : FSections)
        list.append(Trim(section.first.mid(1, section.first.size() - 2)));
}

QString TQuickIni::ReadString(const QString& section, const QString& key, const QString& def) const
{
    if (FLines.isEmpty())
        return def;
    const int at = FindSection(section);
    if (at < 0)
        return def;
    const QString wanted = TSkinReader::LowerAscii(key);
    // The scan stops at the next header, so only the first section of a name is searched, and the
    // first line with the key wins.
    for (qsizetype i = at + 1; i < FLines.size(); ++i) {
        if (FIsSection[i])
            break;
        if (FKeys[i] == wanted) {
            const QString value = ValueOf(FLines[i], wanted);
            // An empty value counts as absent and gives def.
            return value.isEmpty() ? def : value;
        }
    }
    return def;
}

int TQuickIni::ReadInteger(const QString& section, const QString& key, int def) const
{
    const QString s = ReadString(section, key, QString());
    // Only texts longer than two characters that start with '0' come here: "0x1F" is handed on as
    // "$1F", and "010" reads as decimal 10.
    if (s.size() > 2 && s[0] == QLatin1Char('0')) {
        if (s[1] == QLatin1Char('x') || s[1] == QLatin1Char('X'))
            return StrToIntDef(QLatin1Char('$') + s.mid(2), def);
        // Leading zeros: plain decimal, never octal.
        bool ok = false;
        const int v = s.toInt(&ok, 10);
        return ok ? v : def;
    }
    return StrToIntDef(s, def);
}
