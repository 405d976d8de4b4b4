/*
 * Reads and edits an INI-style profile file held as a list of text lines. Every read goes through
 * Load, which caches the parsed lines and reuses them while the file's modification time and size
 * stay the same. Every write copies the cached lines, edits the copy and hands it to Save, which
 * writes the whole file and drops the cache. Section and key names match without regard to case,
 * and only the first match counts. A file that was refused or could not be read is never written
 * back, and a file is written back with the line break and code page it was read with.
 */
#include "classlib/inifiles.h"

#include "classlib/program_folders.h"
#include "classlib/sysutils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

// One reading of the file: its lines, how to write them back, and whether reading was refused.
struct TIniFile::Parsed {
    QStringList Lines;
    bool Ansi = false; // the file was not UTF-8: written back in the same code page
    // Line breaks as the file has them (a file made here gets the platform's).
    QString LineBreak = QStringLiteral("\r\n");
    bool Exists = false;
    QString Error; // refused before reading
};

namespace {
// A line whose trimmed text starts with '[' is a header, even without ']'; the name runs to the
// first ']', trimmed, so "[ Main ] x" names "Main".
bool IsSectionLine(const QString& line, QString& name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const int close = t.indexOf(QLatin1Char(']'));
    name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return true;
}

// The split is at the first '=', and one pair of matching outer quotes is removed, so `a = "x=1"`
// gives key "a" and value "x=1"; a line with no '=' is neither key nor header.
bool IsKeyLine(const QString& line, QString& key, QString& value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    key = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    if (value.size() >= 2 && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) ||
                              (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
        value = value.mid(1, value.size() - 2);
    return true;
}

// Line range [first, end) of the first section with that name; first = -1 when absent.
void FindSection(const QStringList& lines, const QString& section, int& first, int& end)
{
    first = -1;
    end = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QString name;
        if (!IsSectionLine(lines[i], name))
            continue;
        // Once the section has begun, the next header of any name ends it, so a later section with
        // the same name is never searched. Example: "[A]","k=1","[B]" looking for "a" gives first
        // 1, end 2.
        if (first >= 0) {
            end = i;
            return;
        }
        if (name.compare(section, Qt::CaseInsensitive) == 0)
            first = i + 1;
    }
    if (first >= 0)
        end = lines.size();
}

// Returns the index of the first key line in [first, end) with that name, or -1; value is set only
// on a match.
int FindKey(const QStringList& lines, int first, int end, const QString& key, QString* value)
{
    for (int i = first; i < end; ++i) {
        QString k, v;
        if (IsKeyLine(lines[i], k, v) && k.compare(key, Qt::CaseInsensitive) == 0) {
            if (value)
                *value = v;
            return i;
        }
    }
    return -1;
}
} // namespace

TIniFile::TIniFile(const QString& fileName) : FFileName(fileName) {}

// The cache is keyed by modification time and size; a missing file gives an invalid time and size
// -1, so it is read again once it appears.
const TIniFile::Parsed& TIniFile::Load() const
{
    // A short-lived profile object reads one file many times: keep what was
    // read while the file stays as it was.
    const QString path = ResolvePathCase(FFileName);
    const QFileInfo info(path);
    const QDateTime time = info.exists() ? info.lastModified() : QDateTime();
    const qint64 size = info.exists() ? info.size() : -1;
    if (FCache && time == FCacheTime && size == FCacheSize)
        return *FCache;
    FCache = std::make_shared<Parsed>();
    FCacheTime = time;
    FCacheSize = size;
    Parsed& p = *FCache;
    // A refusal leaves the lines empty, and through Save it blocks every write to this file.
    p.Error = WholeFileRefusal(path, MaxProfileFileBytes);
    if (!p.Error.isEmpty())
        return p;
    // A missing file (or a link to one) reads as empty and is made by the first
    // write; one that is there but cannot be read is never written over.
    struct stat st {};
    // Only ENOENT counts as missing; any other stat failure goes on to the open, whose error is
    // kept.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT)
        return p;
    QFile f;
    try {
        OpenFileForReading(f, path);
    } catch (const EFileError& e) {
        p.Error = e.Message();
        return p;
    }
    p.Exists = true;
    // Asking for the limit itself would take that much memory for every read.
    const QByteArray bytes = f.read(std::min(f.size(), MaxProfileFileBytes));
    const QString text = DecodeText(bytes);
    // Non-UTF-8 means decoding differs from plain UTF-8 decoding; an empty file counts as UTF-8.
    p.Ansi = !bytes.isEmpty() && text != QString::fromUtf8(bytes);
    // Only the first '\n' decides: without a '\r' before it the file is written back with "\n"; a
    // file with no '\n' keeps "\r\n".
    if (const qsizetype lf = bytes.indexOf('\n'); lf >= 0 && (lf == 0 || bytes[lf - 1] != '\r'))
        p.LineBreak = QStringLiteral("\n");
    p.Lines = SplitLines(text);
    return p;
}

QString TIniFile::ReadError() const { return Load().Error; }

void TIniFile::Save(const Parsed& p)
{
    // What could not be read would be lost by writing the rest back.
    if (!p.Error.isEmpty())
        throw EFileError(p.Error);
    // An existing path is used as given; otherwise the case-resolved one.
    const QString path = QFileInfo::exists(FFileName) ? FFileName : ResolvePathCase(FFileName);
    // A folder that cannot be made is named with the reason, not taken for a missing file.
    MakeFolder(QFileInfo(path).absolutePath());
    // Every line is followed by a break, so the file always ends with one.
    const QString text = p.Lines.join(p.LineBreak) + p.LineBreak;
    SaveFileSafely(path, [&](QIODevice& f) { f.write(p.Ansi ? UnicodeToAnsi(text) : text.toUtf8()); }, FFileName);
    FCache.reset(); // read back from disk next time
}

// A key that is present but empty returns "", not def.
QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const Parsed& p = Load();
    int first, end;
    FindSection(p.Lines, section, first, end);
    if (first < 0)
        return def;
    QString v;
    return FindKey(p.Lines, first, end, key, &v) < 0 ? def : v;
}

int TIniFile::ReadInteger(const QString& section, const QString& key, int def) const
{
    // Reads as text with an empty default and leaves the conversion and the fallback to def to
    // StrToIntDef.
    const QString s = ReadString(section, key, QString());
    return StrToIntDef(s, def);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool def) const
{
    // Any non-zero number reads as true, e.g. "2".
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double def) const
{
    const QString s = ReadString(section, key, QString());
    double v = def;
    // An empty or unparsable value gives def.
    if (!s.isEmpty() && TryStrToFloat(s, v))
        return v;
    return def;
}

// The lines are copied, not edited in the cache. A new section goes at the end, after a blank line
// if the last line is not blank; an existing key line is replaced whole, losing its spacing; the
// value is written without quotes.
void TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    Parsed p = Load();
    int first, end;
    FindSection(p.Lines, section, first, end);
    const QString line = key + QLatin1Char('=') + value;
    if (first < 0) {
        if (!p.Lines.isEmpty() && !p.Lines.last().trimmed().isEmpty())
            p.Lines << QString();
        p.Lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
    } else {
        const int k = FindKey(p.Lines, first, end, key, nullptr);
        if (k >= 0) {
            p.Lines[k] = line;
        } else {
            // After the section's last non-blank line.
            int at = end;
            while (at > first && p.Lines[at - 1].trimmed().isEmpty())
                --at;
            p.Lines.insert(at, line);
        }
    }
    Save(p);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value)
{
    // Written as 1 or 0, which ReadBool reads back.
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const
{
    const Parsed& p = Load();
    int first, end;
    FindSection(p.Lines, section, first, end);
    return first >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const
{
    const Parsed& p = Load();
    int first, end;
    FindSection(p.Lines, section, first, end);
    return first >= 0 && FindKey(p.Lines, first, end, key, nullptr) >= 0;
}

void TIniFile::ReadSection(const QString& section, TStrings& keys) const
{
    keys.BeginUpdate();
    keys.Clear();
    const Parsed& p = Load();
    int first, end;
    FindSection(p.Lines, section, first, end);
    // first >= 0 stops the loop at once for an absent section, leaving keys empty; duplicate keys
    // are all listed.
    for (int i = first; first >= 0 && i < end; ++i) {
        QString k, v;
        if (IsKeyLine(p.Lines[i], k, v))
            keys.Add(k);
    }
    keys.EndUpdate();
}

void TIniFile::ReadSections(TStrings& sections) const
{
    sections.BeginUpdate();
    sections.Clear();
    const Parsed& p = Load();
    for (const QString& l : p.Lines) {
        QString name;
        // Every header is listed, duplicates included.
        if (IsSectionLine(l, name))
            sections.Add(name);
    }
    sections.EndUpdate();
}

void TIniFile::ReadSectionValues(const QString& section, TStrings& lines) const
{
    lines.BeginUpdate();
    lines.Clear();
    const Parsed& p = Load();
    int first, end;
    FindSection(p.Lines, section, first, end);
    for (int i = first; first >= 0 && i < end; ++i) {
        QString k, v;
        if (IsKeyLine(p.Lines[i], k, v))
            lines.Add(k + QLatin1Char('=') + v);
    }
    lines.EndUpdate();
}

void TIniFile::EraseSection(const QString& section)
{
    Parsed p = Load();
    int first, end;
    FindSection(p.Lines, section, first, end);
    if (first < 0)
        return;
    // Removes backwards from the section's last line through its header at first - 1, so indices
    // stay valid; blank lines before the next header go too, and only the first section of that
    // name is erased.
    for (int i = end - 1; i >= first - 1; --i)
        p.Lines.removeAt(i);
    Save(p);
}

void TIniFile::DeleteKey(const QString& section, const QString& key)
{
    Parsed p = Load();
    int first, end;
    FindSection(p.Lines, section, first, end);
    if (first < 0)
        return;
    const int k = FindKey(p.Lines, first, end, key, nullptr);
    if (k < 0)
        return;
    // Only the first matching key line is removed; nothing is written when section or key is
    // absent.
    p.Lines.removeAt(k);
    Save(p);
}
