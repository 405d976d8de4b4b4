/*
 * Keeps the disc catalogue in an SQLite file. The constructor works out the folder and calls Open,
 * which connects, registers the TITLES collation on that connection, then creates, checks and
 * lists the tables through OpenTables. FIdList mirrors the stored ids in the order the window
 * shows them: LoadIds fills it sorted when the file is opened, Add, Update and FindListed append
 * to it, and Delete drops from it, each only after its transaction commits. Every query goes
 * through Db(), which raises once the connection has been dropped.
 */
#include "catalogue/cd_database.h"

#include "catalogue/cddb_entry.h"
#include "classlib/program_folders.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

// Open joins this name to the folder, so catalogues already stored are found only under it.
const QString kFileName = QStringLiteral("CDLibrary.mdb");
// The name under which CompareTitles is registered on each connection; the COLLATE clauses in
// LoadIds use it, so the two must match.
const QString kCollation = QStringLiteral("TITLES");
// Set by SetDefaultFolder; empty means the user's data folder.
QString gDefaultFolder;

// Titles sort as people read them: by the user's language, ignoring letter case;
// texts that compare equal keep a fixed order.
int CompareTitles(void* arg, int length1, const void* text1, int length2, const void* text2)
{
    // arg is the QCollator handed over at registration; SQLite passes each text as UTF-8 bytes
    // with a length, and the bytes need not end in a zero, so the lengths must be used.
    const auto* collator = static_cast<const QCollator*>(arg);
    const QString a = QString::fromUtf8(static_cast<const char*>(text1), length1);
    const QString b = QString::fromUtf8(static_cast<const char*>(text2), length2);
    const int result = collator->compare(a, b);
    // Equal texts are ordered by code units: the case-insensitive collator finds "ABC" and "abc"
    // equal, so a.compare(b) puts "ABC" first, the same way in every sort.
    if (result != 0)
        return result;
    return a.compare(b);
}

// Once registration succeeds, SQLite owns the collator and deletes it through the destroy callback
// when the connection closes; on failure it stays ours, hence the delete.
void RegisterTitleCollation(sqlite3* db)
{
    auto* collator = new QCollator(QLocale());
    collator->setCaseSensitivity(Qt::CaseInsensitive);
    const QByteArray name = kCollation.toUtf8();
    if (sqlite3_create_collation_v2(db, name.constData(), SQLITE_UTF8, collator, CompareTitles,
                                    [](void* p) { delete static_cast<QCollator*>(p); }) != SQLITE_OK) {
        delete collator;
        throw EDatabaseError(QStringLiteral("Cannot set up the catalogue's sort order"));
    }
}

} // namespace

TCDDatabase::TCDDatabase(TComponent* owner, const QString& folder) : TComponent(owner)
{
    // An empty argument falls back to DefaultFolder; if that is empty too, MakeUserDataDir decides
    // the place.
    QString dir = folder.isEmpty() ? DefaultFolder() : folder;
    // The folder is made when the catalogue is first used; one that cannot
    // be is the catalogue's fault, told as such.
    try {
        dir = dir.isEmpty() ? MakeUserDataDir() : MakeFolder(dir);
    } catch (const EFileError& e) {
        // The assignment failed, so dir still holds the folder asked for, and the error names it.
        throw EDatabaseError(e.Message(), TDatabaseFault::Unusable, dir);
    }
    Open(IncludeTrailingPathDelimiter(dir) + kFileName);
}

QString TCDDatabase::DefaultFolder() { return gDefaultFolder.isEmpty() ? UserDataDir() : gDefaultFolder; }

void TCDDatabase::SetDefaultFolder(const QString& folder) { gDefaultFolder = folder; }

void TCDDatabase::Open(const QString& path)
{
    // The old connection and list go first, so a failed Open leaves the catalogue closed rather
    // than on the previous file.
    FConnection.reset();
    FIdList.clear();
    // Tested before the connection is made; isNew decides both whether tables are created and
    // whether the file is removed when creation fails.
    const bool isNew = !QFileInfo::exists(path);
    FFileName = path;
    FConnection = std::make_shared<TADOConnectionEx>(path, isNew);
    // Registered before OpenTables, because LoadIds sorts with this collation.
    RegisterTitleCollation(FConnection->Handle());
    try {
        OpenTables(path, isNew);
    } catch (...) {
        // A file that is not a catalogue, or cannot be read, leaves the catalogue closed, and Db()
        // raises for every later call.
        FConnection.reset();
        throw;
    }
}

void TCDDatabase::OpenTables(const QString& path, bool isNew)
{
    // A file left empty by an interrupted first start gets its tables as well.
    if (isNew || HasNoTables()) {
        try {
            CreateTables();
        } catch (...) {
            // Another instance of the program may have made them at the same moment.
            bool madeElsewhere = false;
            try {
                // If this check fails too, the tables count as not made elsewhere.
                madeElsewhere = !HasNoTables();
            } catch (...) {
            }
            if (!madeElsewhere) {
                FConnection.reset();
                // Only a file this call made is removed; an existing empty file stays.
                if (isNew)
                    QFile::remove(path);
                throw;
            }
        }
    }
    CheckTables();
    LoadIds();
}

void TCDDatabase::CheckTables()
{
    // Another program's database is left as it is, not given our tables.
    auto hasColumns = [this](const QString& table, QStringList columns) {
        const TQueryResult info = Db().Query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        const int name = info.ColumnIndex(QStringLiteral("name"));
        for (const QVariantList& row : info.Rows)
            columns.removeAll(row.value(name).toString().toLower());
        return columns.isEmpty();
    };
    if (!hasColumns(QStringLiteral("Recording"), {QStringLiteral("cdid"), QStringLiteral("cdtitle"), QStringLiteral("artisttitle")}) ||
        !hasColumns(QStringLiteral("Track"), {QStringLiteral("cdid"), QStringLiteral("tracknumber"), QStringLiteral("tracktitle")}))
        throw EDatabaseError::FileFault(TDatabaseFault::NotCatalogue, FFileName);
}

TADOConnectionEx& TCDDatabase::Db() const
{
    if (!FConnection)
        throw EDatabaseError(QStringLiteral("The catalogue \"%1\" is not open").arg(FFileName));
    return *FConnection;
}

bool TCDDatabase::HasNoTables()
{
    const TQueryResult result = Db().Query(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    // An empty result counts as having tables, so OpenTables does not try to create them.
    return !result.Rows.empty() && result.Rows.front().value(0).toLongLong() == 0;
}

void TCDDatabase::CreateTables()
{
    TDBTransaction transaction(Db());
    Db().Execute(QStringLiteral(
        "CREATE TABLE Recording (CDID TEXT(8), CDTitle TEXT(100), ArtistTitle TEXT(100), "
        "CONSTRAINT PrimaryIndex PRIMARY KEY (CDID))"));
    Db().Execute(QStringLiteral(
        "CREATE TABLE Track (CDID TEXT(8), TrackNumber INT, TrackTitle TEXT(100), "
        "CONSTRAINT PrimaryIndex PRIMARY KEY (CDID, TrackNumber))"));
    // Commit is reached only when both tables were created.
    transaction.Commit();
}

void TCDDatabase::LoadIds()
{
    // Sorted by artist, then by title, both with the TITLES collation; this is the only place
    // FIdList is sorted.
    const TQueryResult result = Db().Query(
        QStringLiteral("SELECT CDID, ArtistTitle, CDTitle FROM Recording "
                       "ORDER BY ArtistTitle COLLATE %1, CDTitle COLLATE %1").arg(kCollation));
    FIdList.clear();
    for (const QVariantList& row : result.Rows)
        FIdList.append(row.value(0).toString());
}

int TCDDatabase::Count()
{
    const TQueryResult result = Db().Query(QStringLiteral("SELECT COUNT(CDID) FROM Recording"));
    return result.Rows.empty() ? 0 : result.Rows.front().value(0).toInt();
}

bool TCDDatabase::Find(const QString& id, TAccessDBEntry& record)
{
    const TQueryResult result =
        Db().Query(QStringLiteral("SELECT * FROM Recording WHERE CDID = ?"), {id});
    // Any row count but one, including none for an unknown id, is reported as not found.
    if (result.Rows.size() != 1)
        return false;
    const QVariantList& row = result.Rows.front();
    record.DiscId = id;
    record.CDTitle = row.value(result.ColumnIndex(QStringLiteral("CDTitle"))).toString();
    record.ArtistTitle = row.value(result.ColumnIndex(QStringLiteral("ArtistTitle"))).toString();
    // The record holds a share of the connection, which keeps it alive while the record exists.
    record.Connection = FConnection;
    return true;
}

bool TCDDatabase::FindListed(const QString& id, TAccessDBEntry& record)
{
    if (!Find(id, record))
        return false;
    // Only an id not yet listed is appended, so repeated lookups add no duplicates.
    if (!FIdList.contains(id))
        FIdList.append(id);
    return true;
}

bool TCDDatabase::GetEntry(int index, TAccessDBEntry& record)
{
    if (index < 0 || index >= FIdList.size())
        throw EDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index));
    // An id that is in range but whose row is no longer stored returns false rather than raising.
    return Find(FIdList[index], record);
}

void TCDDatabase::InsertRows(const TCDDBEntry& record, const QStringList& tracks)
{
    Db().Execute(QStringLiteral("INSERT INTO Recording (CDID, CDTitle, ArtistTitle) VALUES (?, ?, ?)"),
                         {record.DiscId, record.CDTitle, record.ArtistTitle});
    for (qsizetype i = 0; i < tracks.size(); ++i) {
        // Track numbers count from 1: the first title is stored as TrackNumber 1.
        Db().Execute(QStringLiteral("INSERT INTO Track (CDID, TrackNumber, TrackTitle) VALUES (?, ?, ?)"),
                             {record.DiscId, static_cast<int>(i + 1), tracks[i]});
    }
}

void TCDDatabase::DeleteRows(const QString& id)
{
    // An unknown id deletes nothing and raises nothing.
    Db().Execute(QStringLiteral("DELETE FROM Recording WHERE CDID = ?"), {id});
    Db().Execute(QStringLiteral("DELETE FROM Track WHERE CDID = ?"), {id});
}

void TCDDatabase::Add(TCDDBEntry& record)
{
    // Titles of a catalogue record are loaded before the transaction starts.
    const QStringList tracks = record.GetTracks();
    TDBTransaction transaction(Db());
    InsertRows(record, tracks);
    transaction.Commit();
    // The id is appended only after the commit, so a failed insert leaves FIdList as it was.
    FIdList.append(record.DiscId);
}

void TCDDatabase::Delete(const QString& id)
{
    TDBTransaction transaction(Db());
    DeleteRows(id);
    transaction.Commit();
    // removeAll drops every copy of the id.
    FIdList.removeAll(id);
}

void TCDDatabase::Update(TCDDBEntry& record)
{
    // Read the titles before the old rows go, and replace the disc in one
    // transaction, so that a failure cannot lose it.
    const QStringList tracks = record.GetTracks();
    TDBTransaction transaction(Db());
    DeleteRows(record.DiscId);
    InsertRows(record, tracks);
    transaction.Commit();
    // Removing the id and appending it again moves the disc to the end, where a new disc would go.
    FIdList.removeAll(record.DiscId);
    FIdList.append(record.DiscId);
}
