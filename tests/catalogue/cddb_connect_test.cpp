/*
 * Drives the CDDB client against a local HTTP server that answers each protocol command with
 * canned text. It checks the form line the client posts and the parsing of reply codes, lines and
 * match lists. It also runs the whole Query flow: the disc id is read from a cue image and a query
 * is posted. One match is then read, several go to a fake choose dialog and none opens a fake edit
 * dialog. Unexpected codes, HTTP errors and time-outs raise; OnSendData and OnReceiveData observe
 * each request and reply, and the query and its read share one deadline.
 */
#include "catalogue/cddb_connect.h"

#include "catalogue/cddb_entry.h"
#include "disc_image.h"
#include "fake_dialogs.h"
#include "local_http_server.h"
#include "platform/cd_audio_device.h"
#include "platform/http_client.h"
#include "qt_print.h"
#include "test_support.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMap>
#include <QUrlQuery>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

using namespace TestSupport;

namespace {

// A CDDB server on 127.0.0.1: canned replies by command, in the protocol's lines.
class CddbServer {
public:
    CddbServer()
        : FServer([this](const HttpRequest& request) {
              const QUrlQuery form(QString::fromUtf8(request.Body));
              const QString command = form.queryItemValue(QStringLiteral("cmd"));
              // The lock covers FCommands, which the test reads through Commands().
              std::lock_guard<std::mutex> lock(FMutex);
              FCommands.append(command);
              HttpReply reply;
              if (FSilent) {
                  reply.Silent = true;
              } else if (FReplies.contains(command)) {
                  reply.Body = FReplies.value(command);
              } else {
                  reply.Status = FUnknownStatus;
                  reply.Body = "500 Unrecognized command.\r\n";
              }
              return reply;
          })
    {
    }
    // Replies are chosen by the decoded cmd value, so keys are written with "+" between the words,
    // as in kQuery.
    void Reply(const QString& command, const QByteArray& body) { FReplies.insert(command, body); }
    void SetSilent() { FSilent = true; }
    void SetUnknownStatus(int status) { FUnknownStatus = status; }
    QStringList Commands() const
    {
        std::lock_guard<std::mutex> lock(FMutex);
        return FCommands;
    }
    std::vector<HttpRequest> Requests() const { return FServer.Requests(); }
    QString BaseUrl() const { return FServer.BaseUrl(); }
    quint16 Port() const { return FServer.Port(); }

private:
    // Mutable so that the const Commands() can lock it.
    mutable std::mutex FMutex;
    QMap<QString, QByteArray> FReplies;
    QStringList FCommands;
    bool FSilent = false;
    // The default of 200 puts an unknown command's CDDB error line inside a normal HTTP reply;
    // SetUnknownStatus turns it into an HTTP failure.
    int FUnknownStatus = 200;
    // It is declared last, so it is built after, and destroyed before, the fields its handler
    // uses.
    LocalHttpServer FServer;
};

// The query the one-track disc produces: its id, a track count of 1, the offset 150 and 180
// seconds.
const QString kQuery = QStringLiteral("cddb+query+0200B401+1+150+180");

// A one-track disc of three minutes: id 0200B401.
QString OneTrackDisc()
{
    // Built once, on the first call, and reused by every test that calls this.
    static const QString cue = MakeCueImage(MakeTempDir(), QStringLiteral("lookup"), {150}, 150 + 180 * 75);
    return cue;
}

void Connect(TCDDBConnect& cddb, const CddbServer& server)
{
    cddb.SetServer(server.BaseUrl());
    cddb.SetDeviceName(OneTrackDisc());
}

// A 210 read reply in xmcd form, ended by the lone "." line.
const QByteArray kReadReply = "210 rock 0200B401 CD database entry follows (until terminating `.')\r\n"
                              "# xmcd\r\n"
                              "DISCID=0200b401\r\n"
                              "DTITLE=Some Artist / Some Album\r\n"
                              "TTITLE0=Opening\r\n"
                              ".\r\n";

} // namespace

TEST(CDDBConnect, DefaultsAndTheFormLine)
{
    TCDDBConnect cddb(nullptr);
    EXPECT_EQ(cddb.UserName(), QStringLiteral("Unknown"));
    EXPECT_EQ(cddb.HostName(), QStringLiteral("Unknown"));
    EXPECT_EQ(cddb.ClientName(), QStringLiteral("Unknown"));
    EXPECT_EQ(cddb.ClientVersion(), QStringLiteral("1.0"));
    EXPECT_EQ(cddb.Server(), QStringLiteral("http://gnudb.gnudb.org"));
    EXPECT_TRUE(cddb.ProxyServer().isEmpty());
    EXPECT_EQ(cddb.ProxyPort(), 0);
    EXPECT_GT(cddb.Timeout(), 0);
    // The hello field joins user, host, client name and version with "+", and proto=4 follows it.
    EXPECT_EQ(cddb.BuildParams(kQuery),
              QStringLiteral("cmd=cddb+query+0200B401+1+150+180&hello=Unknown+Unknown+Unknown+1.0&proto=4"));
    cddb.SetUserName(QStringLiteral("jan"));
    cddb.SetHostName(QStringLiteral("example.cz"));
    cddb.SetClientName(QStringLiteral("Tessavik"));
    cddb.SetClientVersion(QStringLiteral("3.1"));
    EXPECT_EQ(cddb.BuildParams(QStringLiteral("cddb+read+rock+0200B401")),
              QStringLiteral("cmd=cddb+read+rock+0200B401&hello=jan+example.cz+Tessavik+3.1&proto=4"));
}

TEST(CDDBConnect, ReplyCodesAndLines)
{
    // Only a leading run of exactly three digits counts; a shorter, signed, non-numeric or empty
    // start gives 0.
    EXPECT_EQ(TCDDBConnect::ParseResponseCode(QStringLiteral("200 rock 0200B401 A / B")), 200);
    EXPECT_EQ(TCDDBConnect::ParseResponseCode(QStringLiteral("211")), 211);
    EXPECT_EQ(TCDDBConnect::ParseResponseCode(QStringLiteral("21 x")), 0);
    EXPECT_EQ(TCDDBConnect::ParseResponseCode(QStringLiteral("21")), 0);
    EXPECT_EQ(TCDDBConnect::ParseResponseCode(QStringLiteral("-12 no")), 0);
    EXPECT_EQ(TCDDBConnect::ParseResponseCode(QStringLiteral("<html>")), 0);
    EXPECT_EQ(TCDDBConnect::ParseResponseCode(QString()), 0);

    // CR LF, LF and a lone CR each end a line; a final line end adds no empty entry, but an empty
    // line between two ends does.
    EXPECT_EQ(TCDDBConnect::SplitLines(QStringLiteral("a\r\nb\nc\rd\r\n")),
              QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(TCDDBConnect::SplitLines(QStringLiteral("a\r\n\r\nb")),
              QStringList({QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_TRUE(TCDDBConnect::SplitLines(QString()).isEmpty());

    const QStringList listed = {QStringLiteral("211 close matches"), QStringLiteral("rock 0200B401 A / One"),
                                QStringLiteral("jazz 0200B402 B / Two"), QStringLiteral("."),
                                QStringLiteral("misc 0200B403 after the end")};
    // The status line is skipped, and each match keeps the text after its category and id; the "."
    // ends the list, so the line after it is dropped.
    EXPECT_EQ(TCDDBConnect::MatchList(listed), QStringList({QStringLiteral("A / One"), QStringLiteral("B / Two")}));
    // Without the closing "." every remaining line is a match, and nothing more.
    EXPECT_EQ(TCDDBConnect::MatchList(listed.mid(0, 3)),
              QStringList({QStringLiteral("A / One"), QStringLiteral("B / Two")}));
    // A status line alone yields no matches.
    EXPECT_TRUE(TCDDBConnect::MatchList({QStringLiteral("211")}).isEmpty());
}

TEST(CDDBConnect, OneExactMatchIsReadAndParsed)
{
    CddbServer server;
    server.Reply(kQuery, "200 rock 0200B401 Some Artist / Some Album\r\n");
    server.Reply(QStringLiteral("cddb+read+rock+0200B401"), kReadReply);
    TCDDBConnect cddb(nullptr);
    Connect(cddb, server);
    QStringList sent;
    QStringList received;
    cddb.OnSendData = [&](TComponent* sender, const QString& data) {
        EXPECT_EQ(sender, &cddb);
        sent.append(data);
    };
    cddb.OnReceiveData = [&](TComponent*, const QString& data) { received.append(data); };

    TCDDBEntry entry;
    // 200 is a single exact match, so Query goes straight to the read of its category and id. It
    // then parses the xmcd lines into the entry, with DTITLE split at " / " into artist and album.
    EXPECT_TRUE(cddb.Query(entry));
    EXPECT_EQ(server.Commands(), QStringList({kQuery, QStringLiteral("cddb+read+rock+0200B401")}));
    EXPECT_EQ(entry.DiscId, QStringLiteral("0200B401"));
    EXPECT_EQ(entry.Category, QStringLiteral("rock"));
    EXPECT_EQ(entry.ArtistTitle, QStringLiteral("Some Artist"));
    EXPECT_EQ(entry.CDTitle, QStringLiteral("Some Album"));
    EXPECT_EQ(entry.Tracks, QStringList({QStringLiteral("Opening")}));

    // There is one OnSendData and one OnReceiveData call per request, for the query and for the
    // read.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0], cddb.BuildParams(kQuery));
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[1], QString::fromUtf8(kReadReply));
    // ResponseCode holds the code of the last reply, which is the read's 210.
    EXPECT_EQ(cddb.ResponseCode(), 210);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Method, QByteArray("POST"));
    EXPECT_EQ(requests[0].Path, QByteArray("/~cddb/cddb.cgi"));
    EXPECT_EQ(requests[0].Header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(requests[0].Body,
              QByteArray("cmd=cddb+query+0200B401+1+150+180&hello=Unknown+Unknown+Unknown+1.0&proto=4"));
}

TEST(CDDBConnect, ReadReplyOtherThan210GivesFalseWithoutError)
{
    CddbServer server;
    server.Reply(kQuery, "200 rock 0200B401 Some Artist / Some Album\r\n");
    server.Reply(QStringLiteral("cddb+read+rock+0200B401"), "401 rock 0200B401 No such CD entry in database.\r\n");
    TCDDBConnect cddb(nullptr);
    Connect(cddb, server);
    TCDDBEntry entry;
    entry.CDTitle = QStringLiteral("as it was");
    // A read code other than 210 makes Query return false and leaves the entry untouched.
    EXPECT_FALSE(cddb.Query(entry));
    EXPECT_EQ(entry.CDTitle, QStringLiteral("as it was"));
    EXPECT_EQ(cddb.ResponseCode(), 401);
}

TEST(CDDBConnect, NoMatchConfirmedInTheEntryDialog)
{
    CddbServer server;
    server.Reply(kQuery, "202 No match for disc ID 0200B401.\r\n");
    FakeCDDBDialogs dialogs;
    dialogs.Edit = [](QString& title, QString& artist, QStringList& tracks) {
        title = QStringLiteral("Typed album");
        artist = QStringLiteral("Typed artist");
        tracks[0] = QStringLiteral("Typed track");
        return true;
    };
    TCDDBConnect cddb(nullptr);
    Connect(cddb, server);
    TCDDBEntry entry;
    // 202 means no match, so no read is sent. The edit dialog opens with the title "Unknown" and
    // "Track 1" for the disc's one track; its answer of true fills the entry and makes Query true.
    EXPECT_TRUE(cddb.Query(entry));
    EXPECT_EQ(server.Commands(), QStringList({kQuery}));
    EXPECT_EQ(dialogs.ShownCDTitle, QStringLiteral("Unknown"));
    EXPECT_EQ(dialogs.ShownTracks, QStringList({QStringLiteral("Track 1")}));
    EXPECT_EQ(entry.DiscId, QStringLiteral("0200B401"));
    EXPECT_EQ(entry.CDTitle, QStringLiteral("Typed album"));
    EXPECT_EQ(entry.ArtistTitle, QStringLiteral("Typed artist"));
    EXPECT_EQ(entry.Tracks, QStringList({QStringLiteral("Typed track")}));
}

TEST(CDDBConnect, NoMatchCancelledStillLeavesTheDiscId)
{
    CddbServer server;
    server.Reply(kQuery, "202 No match for disc ID 0200B401.\r\n");
    FakeCDDBDialogs dialogs;
    TCDDBConnect cddb(nullptr);
    Connect(cddb, server);
    TCDDBEntry entry;
    // A cancelled edit gives false, yet the id and the default title were already written to the
    // entry.
    EXPECT_FALSE(cddb.Query(entry));
    EXPECT_EQ(dialogs.EditCalls, 1);
    EXPECT_EQ(entry.DiscId, QStringLiteral("0200B401"));
    EXPECT_EQ(entry.CDTitle, QStringLiteral("Unknown"));
}

TEST(CDDBConnect, SeveralMatchesTheChosenOneIsRead)
{
    CddbServer server;
    server.Reply(kQuery, "210 Found exact matches, list follows (until terminating `.')\r\n"
                         "rock 0200B401 First Artist / First Album\r\n"
                         "jazz 0200B4FF Second Artist / Second Album\r\n"
                         ".\r\n");
    server.Reply(QStringLiteral("cddb+read+jazz+0200B4FF"),
                 "210 jazz 0200B4FF\r\nDTITLE=Second Artist / Second Album\r\nTTITLE0=A\r\nTTITLE1=B\r\n.\r\n");
    FakeCDDBDialogs dialogs;
    dialogs.Choice = 1;
    TCDDBConnect cddb(nullptr);
    Connect(cddb, server);
    TCDDBEntry entry;
    // 210 with a list goes to the choose dialog, with the client as owner; index 1 picks the jazz
    // line, whose category and id form the read command.
    EXPECT_TRUE(cddb.Query(entry));
    EXPECT_EQ(dialogs.ShownOwner, &cddb);
    EXPECT_EQ(dialogs.ShownMatches, QStringList({QStringLiteral("First Artist / First Album"),
                                                 QStringLiteral("Second Artist / Second Album")}));
    EXPECT_EQ(server.Commands(), QStringList({kQuery, QStringLiteral("cddb+read+jazz+0200B4FF")}));
    EXPECT_EQ(entry.Category, QStringLiteral("jazz"));
    EXPECT_EQ(entry.DiscId, QStringLiteral("0200B401")) << "the record keeps the id of the disc in the drive";
    EXPECT_EQ(entry.CDTitle, QStringLiteral("Second Album"));
    EXPECT_EQ(entry.Tracks, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
}

TEST(CDDBConnect, SeveralMatchesCancelledLeavesTheRecordAsItWas)
{
    CddbServer server;
    server.Reply(kQuery, "210 Found exact matches\r\nrock 0200B401 A / B\r\n.\r\n");
    FakeCDDBDialogs dialogs;
    dialogs.Choice = -1;
    TCDDBConnect cddb(nullptr);
    Connect(cddb, server);
    TCDDBEntry entry;
    entry.DiscId = QStringLiteral("11111111");
    entry.CDTitle = QStringLiteral("as it was");
    // Choice -1 cancels before any read and before the entry is touched, so the old id stays.
    EXPECT_FALSE(cddb.Query(entry));
    EXPECT_EQ(dialogs.ChooseCalls, 1);
    EXPECT_EQ(server.Commands(), QStringList({kQuery}));
    EXPECT_EQ(entry.DiscId, QStringLiteral("11111111"));
    EXPECT_EQ(entry.CDTitle, QStringLiteral("as it was"));
}

TEST(CDDBConnect, InexactMatchListWithoutTheClosingDot)
{
    CddbServer server;
    server.Reply(kQuery, "211 Found inexact matches, list follows\r\n"
                         "rock 0200B401 A / One\r\n"
                         "misc 0200B402 B / Two");
    server.Reply(QStringLiteral("cddb+read+misc+0200B402"), "210 misc 0200B402\r\nDTITLE=B / Two\r\n.\r\n");
    FakeCDDBDialogs dialogs;
    dialogs.Choice = 1;
    TCDDBConnect cddb(nullptr);
    Connect(cddb, server);
    TCDDBEntry entry;
    // The last match line has no line end and no "." after it, yet it is still offered.
    EXPECT_TRUE(cddb.Query(entry));
    EXPECT_EQ(dialogs.ShownMatches, QStringList({QStringLiteral("A / One"), QStringLiteral("B / Two")}));
    EXPECT_EQ(entry.ArtistTitle, QStringLiteral("B"));
}

TEST(CDDBConnect, MatchDialogAnsweringOutOfRangeCountsAsCancel)
{
    CddbServer server;
    server.Reply(kQuery, "211 close\r\nrock 0200B401 A / One\r\n.\r\n");
    FakeCDDBDialogs dialogs;
    dialogs.Choice = 5;
    TCDDBConnect cddb(nullptr);
    Connect(cddb, server);
    TCDDBEntry entry;
    // An index past the end of the list is handled as a cancel, so no read is sent.
    EXPECT_FALSE(cddb.Query(entry));
    EXPECT_EQ(server.Commands().size(), 1);
}

TEST(CDDBConnect, UnexpectedRepliesRaise)
{
    // A code the flow does not expect, a two-digit code and an empty body must all raise.
    for (const QByteArray& body : {QByteArray("500 Command syntax error: incorrect number of arguments.\r\n"),
                                   QByteArray("431 Handshake not successful, closing connection.\r\n"),
                                   QByteArray("21 short\r\n"), QByteArray()}) {
        CddbServer server;
        server.Reply(kQuery, body);
        TCDDBConnect cddb(nullptr);
        Connect(cddb, server);
        QString received = QStringLiteral("not called");
        cddb.OnReceiveData = [&](TComponent*, const QString& data) { received = data; };
        TCDDBEntry entry;
        try {
            cddb.Query(entry);
            FAIL() << "no error for " << body.constData();
        } catch (const ECDDBError& e) {
            // The message carries the whole reply body after a fixed prefix.
            EXPECT_EQ(e.Message(), QStringLiteral("Unexpected response - ") + QString::fromUtf8(body));
        }
        // The reply reaches OnReceiveData before the error, and the entry never gets the id.
        EXPECT_EQ(received, QString::fromUtf8(body));
        EXPECT_TRUE(entry.DiscId.isEmpty());
    }
}

TEST(CDDBConnect, HttpErrorStatusRaisesAfterReportingTheReply)
{
    CddbServer server;
    server.SetUnknownStatus(404);
    TCDDBConnect cddb(nullptr);
    Connect(cddb, server);
    QString received;
    cddb.OnReceiveData = [&](TComponent*, const QString& data) { received = data; };
    TCDDBEntry entry;
    // With status 404 the transport raises EHttpError, but only after the body has been passed to
    // OnReceiveData.
    EXPECT_THROW(cddb.Query(entry), EHttpError);
    EXPECT_EQ(received, QStringLiteral("500 Unrecognized command.\r\n"));
}

TEST(CDDBConnect, DeadServerHitsTheTimeOutAndRestoresTheCursor)
{
    CddbServer server;
    // The server never answers, so only the 500 ms time-out can end the request.
    server.SetSilent();
    TCDDBConnect cddb(nullptr);
    Connect(cddb, server);
    cddb.SetTimeout(500);
    bool hourglass = false;
    int receiveCalls = 0;
    cddb.OnSendData = [&](TComponent*, const QString&) {
        // The wait cursor must already be set when the request goes out.
        hourglass = QGuiApplication::overrideCursor() &&
                    QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    cddb.OnReceiveData = [&](TComponent*, const QString& data) {
        ++receiveCalls;
        EXPECT_TRUE(data.isEmpty());
    };
    QElapsedTimer clock;
    clock.start();
    TCDDBEntry entry;
    EXPECT_THROW(cddb.Query(entry), EHttpError);
    // Staying well under 5 s shows that the set 500 ms, not a longer wait, ended the request.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(hourglass) << "the hourglass shows while the request runs";
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // OnReceiveData still runs once, with an empty reply, before the error.
    EXPECT_EQ(receiveCalls, 1);
}

TEST(CDDBConnect, TheQueryAndItsReadShareOneDeadline)
{
    // The query is answered after half the time, the read begins but never
    // ends: the read gets the half that is left, not a time of its own. The margins are
    // half that half either way, so a busy machine does not decide.
    constexpr int kTimeout = 4000;
    QElapsedTimer clock;
    // The server's handler writes it and the test reads it, hence atomic; it holds -1 until the
    // read arrives.
    std::atomic<qint64> readAsked{-1};
    LocalHttpServer server([&](const HttpRequest& request) {
        const QString command = QUrlQuery(QString::fromUtf8(request.Body)).queryItemValue(QStringLiteral("cmd"));
        HttpReply reply;
        if (command == kQuery) {
            reply.Body = "200 rock 0200B401 Some Artist / Some Album\r\n";
            // The query's answer comes after 2000 ms, half the time allowed.
            reply.DelayMs = kTimeout / 2;
        } else {
            // The time since the start at which the read reached the server.
            readAsked = clock.elapsed();
            reply.Body = kReadReply; // begun at once, a byte per whole time
            reply.TrickleMs = kTimeout;
        }
        return reply;
    });
    TCDDBConnect cddb(nullptr);
    cddb.SetServer(server.BaseUrl());
    cddb.SetDeviceName(OneTrackDisc());
    cddb.SetTimeout(kTimeout);
    clock.start();
    TCDDBEntry entry;
    try {
        cddb.Query(entry);
        FAIL() << "the read must not get a time of its own";
    } catch (const EHttpError& e) {
        // The failure must be the time-out, not some other transport error.
        EXPECT_EQ(e.Failure(), THttpFailure::TooSlow) << e.what();
    }
    const qint64 end = clock.elapsed();
    // Two requests show that the query finished in time and the read was begun.
    ASSERT_EQ(server.Requests().size(), 2u) << "the query took the whole time: " << end << " ms";
    ASSERT_GE(readAsked, kTimeout / 2);
    // With the shared deadline the read ends about 2000 ms after it was asked; with a fresh 4000
    // ms it would pass the 3000 ms bound.
    EXPECT_LT(end - readAsked, kTimeout * 3 / 4) << "the read was asked at " << readAsked << " ms";
}

TEST(CDDBConnect, CursorIsBackAfterASuccessfulRequest)
{
    CddbServer server;
    server.Reply(QStringLiteral("motd"), "210 Last modified: today\r\nHello\r\n.\r\n");
    TCDDBConnect cddb(nullptr);
    Connect(cddb, server);
    const QStringList& lines = cddb.DoCommand(QStringLiteral("motd"));
    // The lines are the status line, "Hello" and the closing "." line.
    EXPECT_EQ(lines.size(), 3);
    EXPECT_EQ(cddb.ResponseCode(), 210);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CDDBConnect, ProxySettingsAreUsed)
{
    CddbServer proxy;
    proxy.Reply(QStringLiteral("motd"), "210 ok\r\n.\r\n");
    TCDDBConnect cddb(nullptr);
    cddb.SetServer(QStringLiteral("http://cddb.example.invalid"));
    cddb.SetProxyServer(QStringLiteral("127.0.0.1"));
    cddb.SetProxyPort(proxy.Port());
    cddb.DoCommand(QStringLiteral("motd"));
    ASSERT_EQ(proxy.Requests().size(), 1u);
    // The request goes to the proxy with the full server URL as its target, as HTTP proxies
    // expect.
    EXPECT_EQ(proxy.Requests()[0].Path, QByteArray("http://cddb.example.invalid/~cddb/cddb.cgi"));
}

TEST(CDDBConnect, NoDiscNoRequest)
{
    CddbServer server;
    TCDDBConnect cddb(nullptr);
    cddb.SetServer(server.BaseUrl());
    // The path names no file, so reading the disc id fails before any request is built.
    cddb.SetDeviceName(MakeTempDir() + QStringLiteral("/gone.cue"));
    TCDDBEntry entry;
    EXPECT_THROW(cddb.Query(entry), ECDAudioError);
    EXPECT_TRUE(server.Commands().isEmpty());
}
