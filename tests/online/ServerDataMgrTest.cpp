/*
 * Checks ServerDataMgr against a local HTTP server: the signed query of each request, the reading
 * of its reply, and the logging and local saving around it. The fixture adds the manager to a
 * node, overwrites its connection fields and gives it a user id, without which nothing is sent.
 * Tests choose a reply by putting a path prefix into ipPort, start a request, and pump frames
 * until the callback has run. The log capture and the preference store are shared state, so tests
 * clear them where older content would blur a check. The last tests cover settings, the hardware
 * address and float text without a server.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Md5.h"
#include "engine/Settings.h"
#include "engine/core/Core.h"
#include "engine/net/HttpClient.h"
#include "engine/store/PlayerPrefs.h"
#include "online/ServerDataMgr.h"
#include "support/HttpPump.h"
#include "support/LocalHttpServer.h"

using engine::LogLevel;
using testing::EndsWith;
using testing::HasSubstr;
using testsupport::LocalHttpServer;

namespace {

// Set as the manager's signForward. It goes into the signature's input and must not appear in the
// query or the log.
constexpr const char* kPrefix = "test-prefix-";

// The query the server must see, built from the signing rule on its own: the fields as the test
// lists them (already in key order), the MD5 of the prefix and every key and value, then the
// signature field named "sig".
std::string SignedQuery(const std::vector<std::pair<std::string, std::string>>& sortedFields) {
    // For reqtype 2 and uid u1 the signed text is "test-prefix-reqtype2uidu1" and the query
    // "reqtype=2&uid=u1". Values are not percent-encoded here, so this serves only for values that
    // go out unchanged.
    std::string signedText = kPrefix;
    std::string query;
    for (const auto& [key, value] : sortedFields) {
        signedText += key + value;
        query += (query.empty() ? "" : "&") + key + "=" + value;
    }
    return query + "&sig=" + engine::Md5Hex(signedText);
}

void Reply(LocalHttpServer& server, const std::string& path, std::string body, int status = 200) {
    // Body and status are captured by value because the handler runs long after Reply has
    // returned.
    server.On(path, [body, status](const httplib::Request&, httplib::Response& response) {
        response.status = status;
        response.set_content(body, "application/json");
    });
}

// The manager belongs to its node, so mgr is a plain pointer. The client is declared after the
// engine and therefore destroyed before it, so the destructor must end the polling first.
class ServerDataMgrTest : public testing::Test {
protected:
    ServerDataMgrTest() {
        engine.AddNetworkPoll(client);
        mgr = engine::Node::Create("ServerDataMgr")->AddComponent<ServerDataMgr>();
        // Assigned after AddComponent, because adding the component fills these fields from the
        // settings and would overwrite earlier values.
        mgr->ipPort = server.BaseUrl();
        mgr->signForward = kPrefix;
        mgr->sign = "sig";
        mgr->gameId = "7";
        mgr->InitUid("u1");
    }
    ~ServerDataMgrTest() override { engine.RemoveNetworkPoll(client); }

    bool Pump(const std::function<bool()>& done) { return testsupport::PumpUntil(engine, client, done); }
    // Frames enough for a request to go out and come back, for checks that something did not happen.
    void PumpWhile(int frames) {
        // Each round lets the client wait for network activity and then advances the game by 0.1
        // s, so five frames are half a second of game time.
        for (int i = 0; i < frames; ++i) {
            client.WaitForActivity(5);
            engine.Step(0.1);
        }
    }

    engine::LogCapture log;
    LocalHttpServer server;
    engine::Engine engine;
    engine::HttpClient client{30.0f};
    ServerDataMgr* mgr = nullptr;
};

TEST_F(ServerDataMgrTest, EachRequestSendsItsFieldsSortedAndSigned) {
    Reply(server, "/putData", R"({"result":0})");
    Reply(server, "/getData", R"({"result":0})");
    Reply(server, "/vote", R"({"result":0})");
    Reply(server, "/rankInfo", R"({"countryTickets":"[]"})");
    Reply(server, "/countryInfo", R"({"result":0})");
    // One request and what it must look like on the wire, with the fields already in key order as
    // SignedQuery expects.
    struct Case {
        std::function<void()> send;
        std::string path;
        std::vector<std::pair<std::string, std::string>> wire;
    };
    // A save sends all three value fields, with "0" or an empty text in the two it does not use.
    // The vote and ranking requests carry no gameid. Several calls pass a null callback, so their
    // replies arrive with no one to take them.
    const std::vector<Case> cases = {
        {[&] { mgr->SaveData_Int("goldCnt", 12); },
         "/putData",
         {{"floatValue", "0"},
          {"gameid", "7"},
          {"intValue", "12"},
          {"strKey", "goldCnt"},
          {"strValue", ""},
          {"uid", "u1"}}},
        {[&] { mgr->SaveData_Float("speed", 0.5f); },
         "/putData",
         {{"floatValue", "0.5"},
          {"gameid", "7"},
          {"intValue", "0"},
          {"strKey", "speed"},
          {"strValue", ""},
          {"uid", "u1"}}},
        {[&] { mgr->SaveData_String("haveMallItemIDList", "1,101,102"); },
         "/putData",
         {{"floatValue", "0"},
          {"gameid", "7"},
          {"intValue", "0"},
          {"strKey", "haveMallItemIDList"},
          {"strValue", "1,101,102"},
          {"uid", "u1"}}},
        {[&] { mgr->GetData_Int("goldCnt", 0, nullptr); },
         "/getData",
         {{"gameid", "7"}, {"strKey", "goldCnt"}, {"uid", "u1"}}},
        {[&] { mgr->VoteTicket(101, 5, nullptr); },
         "/vote",
         {{"country", "101"}, {"tickets", "5"}, {"uid", "u1"}}},
        {[&] { mgr->GetRankList(RankReqType::Top10, nullptr); },
         "/rankInfo",
         {{"reqtype", "2"}, {"uid", "u1"}}},
        {[&] { mgr->GetCountryRankInfo(305, nullptr); },
         "/countryInfo",
         {{"countryId", "305"}, {"uid", "u1"}}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].send();
        // Requests go one at a time, and the wait also covers the reply. The last request seen is
        // then surely the one of case i.
        ASSERT_TRUE(Pump([&] { return server.SeenCount() == i + 1 && client.inFlight() == 0; }));
        const auto seen = server.Seen().back();
        EXPECT_EQ(seen.method, "GET");
        EXPECT_EQ(seen.path, cases[i].path);
        // The raw query is compared, so field order and encoding count as well as the values.
        EXPECT_EQ(seen.rawQuery, SignedQuery(cases[i].wire)) << "case " << i;
    }
}

TEST_F(ServerDataMgrTest, ValuesThatWouldBreakTheQueryArePercentEncodedButSignedRaw) {
    std::string strValue;
    size_t params = 0;
    server.On("/putData", [&](const httplib::Request& request, httplib::Response& response) {
        strValue = request.get_param_value("strValue");
        params = request.params.size();
        response.set_content(R"({"result":0})", "application/json");
    });
    // The ampersand and equals sign would start a second uid field, the hash would cut the query,
    // and the plus would be read back as a space.
    const std::string raw = "a&uid=evil #%+ 国";
    mgr->SaveData_String("note", raw);
    ASSERT_TRUE(Pump([&] { return server.SeenCount() == 1 && client.inFlight() == 0; }));

    EXPECT_EQ(strValue, raw);
    // Six fields and the signature. An ampersand left unencoded would make it eight.
    EXPECT_EQ(params, 7u);
    // The signature is computed over the raw text, so the receiver has to decode the value before
    // checking it.
    const std::string signature = engine::Md5Hex(
        std::string(kPrefix) + "floatValue0gameid7intValue0strKeynotestrValue" + raw + "uidu1");
    // The space becomes %20 and not a plus, and the Chinese character becomes its three UTF-8
    // bytes E5 9B BD.
    EXPECT_EQ(server.Seen()[0].rawQuery, "floatValue=0&gameid=7&intValue=0&strKey=note&strValue=a%26uid%"
                                         "3Devil%20%23%25%2B%20%E5%9B%BD&uid=u1&sig=" +
                                             signature);
}

TEST_F(ServerDataMgrTest, PutDataRepliesGiveSuccessOnlyForResultZero) {
    struct Case {
        std::string path;
        std::string body;
        int status;
        ServerState expected;
        std::string errorLine; // suffix of the error line it logs, "" for none
    };
    // The third case is valid JSON without a result, which fails like text that is no JSON. In the
    // last one the status 500 outweighs a body that says result 0. A plain refusal, result 3,
    // fails without an error line.
    const std::vector<Case> cases = {
        {"/a/putData", R"({"result":0})", 200, ServerState::Success, ""},
        {"/b/putData", R"({"result":3})", 200, ServerState::Fail, ""},
        {"/c/putData", R"({"ok":true})", 200, ServerState::Fail, "=========SaveData========"},
        {"/d/putData", "not json", 200, ServerState::Fail, "=========SaveData========"},
        {"/e/putData", R"({"result":0})", 500, ServerState::Fail, "HTTP/1.1 500 Internal Server Error"},
    };
    for (const Case& c : cases) {
        Reply(server, c.path, c.body, c.status);
        // Takes the two characters "/a" from "/a/putData"; the manager appends the rest of the
        // path itself. A longer prefix would not fit this cut.
        mgr->ipPort = server.BaseUrl() + c.path.substr(0, 2);
        // Leaves only this case's lines for the checks below.
        log.Clear();
        std::optional<ServerState> got;
        mgr->SaveData_Int("goldCnt", 1, [&](ServerState s) { got = s; });
        ASSERT_TRUE(Pump([&] { return got.has_value(); })) << c.path;
        EXPECT_EQ(*got, c.expected) << c.path;
        const auto lines = log.Lines();
        const bool hasError = std::any_of(lines.begin(), lines.end(), [&](const engine::LogLine& l) {
            // Every text ends with an empty suffix, so for a case with no errorLine this is true
            // for any error line at all, and the check below then demands that there are none.
            return l.level == LogLevel::Error && l.text.ends_with(c.errorLine);
        });
        EXPECT_EQ(hasError, !c.errorLine.empty()) << c.path;
        // The line with the user id comes last whether the save succeeded or failed.
        EXPECT_EQ(lines.back().text, "u1===========uid===========");
    }
}

TEST_F(ServerDataMgrTest, GetDataDeliversTheReplyMembersOrTheDefault) {
    Reply(server, "/ok/getData", R"({"result":0,"intValue":12})");
    Reply(server, "/noresult/getData", R"({"intValue":12})");
    Reply(server, "/bad/getData", "{oops");
    Reply(server, "/down/getData", "", 503);
    // Runs the three typed reads together under one path prefix and returns what each delivered.
    // The defaults -1, -2 and "dflt" differ from the server's values, so a default cannot be
    // mistaken for an answer.
    auto getAll = [&](const std::string& prefix) {
        mgr->ipPort = server.BaseUrl() + prefix;
        std::optional<int> i;
        std::optional<float> f;
        std::optional<std::string> s;
        mgr->GetData_Int("goldCnt", -1, [&](int v) { i = v; });
        mgr->GetData_Float("speed", -2.0f, [&](float v) { f = v; });
        mgr->GetData_String("name", "dflt", [&](const std::string& v) { s = v; });
        EXPECT_TRUE(Pump([&] { return i && f && s; })) << prefix;
        return std::make_tuple(*i, *f, *s);
    };
    // A reply that has the value leaves nothing out: result 0 without the value member read is not
    // an answer (its placeholder would pass for the player's value), so the other two get defaults.
    EXPECT_EQ(getAll("/ok"), std::make_tuple(12, -2.0f, std::string("dflt")));
    // A missing result, unreadable JSON and status 503 all end in the defaults, even though the
    // first of these bodies does contain intValue 12.
    for (const std::string prefix : {"/noresult", "/bad", "/down"}) {
        log.Clear();
        EXPECT_EQ(getAll(prefix), std::make_tuple(-1, -2.0f, std::string("dflt"))) << prefix;
        if (prefix == "/bad") {
            // Three reads were sent, and each logs its own unreadable reply.
            EXPECT_GE(log.Count(LogLevel::Error), 3u) << prefix;
        }
        if (prefix == "/down") {
            // A server that does not answer has one error line, not one per request.
            EXPECT_EQ(log.Count(LogLevel::Error), 1u) << prefix;
        }
    }
}

// Only "result" and the value member the caller reads must have their type; the rest is ignored.
TEST_F(ServerDataMgrTest, ReplyMembersThatAreNotReadAreIgnoredWhateverTheirType) {
    // One body serves both halves: intValue is a proper number, while floatValue is a string. The
    // integer read must not stumble over the float member, nor over uid, strKey or strValue.
    Reply(server, "/getData",
          R"({"result":0,"uid":5,"strKey":[1],"gameid":"1","intValue":12,"floatValue":"x","strValue":{}})");
    std::optional<int> i;
    mgr->GetData_Int("goldCnt", -1, [&](int v) { i = v; });
    ASSERT_TRUE(Pump([&] { return i.has_value(); }));
    EXPECT_EQ(i, 12);
    std::optional<float> f;
    mgr->GetData_Float("speed", -2.0f, [&](float v) { f = v; });
    ASSERT_TRUE(Pump([&] { return f.has_value(); }));
    EXPECT_EQ(f, -2.0f) << "the member read has the wrong type: the reply fails";
}

// Each fails like any bad reply: the default, an error line, no crash; the log gets only the
// start of a long body.
TEST_F(ServerDataMgrTest, RedirectedDeeplyNestedAndOversizedRepliesFailLikeABadReply) {
    // This body gives 12 when it comes with status 200, so in the redirect case the status alone
    // causes the failure.
    const std::string ok = R"({"result":0,"intValue":12})";
    Reply(server, "/redirect/getData", ok, 302);
    // Well-formed JSON with a good result after 100000 nested arrays. A parser that recurses once
    // per level could run out of stack here.
    Reply(server, "/deep/getData",
          "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"result\":0,\"intValue\":12}");
    // 2 << 20 is 2097152 characters of padding, so the reply is over 2 MB although its result and
    // value are fine.
    Reply(server, "/big/getData",
          R"({"result":0,"intValue":12,"strValue":")" + std::string(2 << 20, 'x') + "\"}");
    for (const std::string prefix : {"/redirect", "/deep", "/big"}) {
        log.Clear();
        mgr->ipPort = server.BaseUrl() + prefix;
        std::optional<ServerDataMgr::Fetched> fetched;
        // FetchInt tells how the read ended. GetData_Int would deliver the default for both
        // NoAnswer and NoValue and hide the difference.
        mgr->FetchInt("goldCnt", [&](ServerDataMgr::Fetched how, int) { fetched = how; });
        ASSERT_TRUE(Pump([&] { return fetched.has_value(); })) << prefix;
        EXPECT_EQ(fetched, ServerDataMgr::Fetched::NoAnswer) << prefix;
        EXPECT_GE(log.Count(LogLevel::Error), 1u) << prefix;
        for (const auto& line : log.Lines()) {
            // The deep and big bodies are about 200000 and 2 million characters, so a line that
            // quoted one in full would break this limit.
            EXPECT_LE(line.text.size(), 1000u) << prefix;
        }
    }
}

TEST_F(ServerDataMgrTest, ARefusedReadIsTheServersAnswerThatItHasNoValue) {
    // A well-formed refusal gives NoValue, while a reply that cannot be used gives NoAnswer. The
    // distinction separates a key the server does not have from a server that could not be asked.
    Reply(server, "/getData", R"({"result":1})");
    std::optional<ServerDataMgr::Fetched> fetched;
    mgr->FetchInt("goldCnt", [&](ServerDataMgr::Fetched how, int) { fetched = how; });
    ASSERT_TRUE(Pump([&] { return fetched.has_value(); }));
    EXPECT_EQ(fetched, ServerDataMgr::Fetched::NoValue);
}

TEST_F(ServerDataMgrTest, GetDataIntLogsTheKeyAndTheValue) {
    Reply(server, "/getData",
          R"({"result":0,"strKey":"goldCnt","strValue":"","intValue":12,"floatValue":0})");
    std::optional<int> got;
    mgr->GetData_Int("goldCnt", 0, [&](int v) { got = v; });
    ASSERT_TRUE(Pump([&] { return got.has_value(); }));
    const auto text = log.Formatted();
    // Contains compares whole lines, so this is the line with nothing after the equals signs. The
    // same text followed by 12 must be the last line.
    EXPECT_THAT(text, testing::Contains("[I] goldCnt=======GetData_Int========="));
    EXPECT_THAT(text, testing::Contains("[I] 0====replyInfo.result======goldCnt==========12====0"));
    EXPECT_EQ(text.back(), "[I] goldCnt=======GetData_Int=========12");
}

TEST_F(ServerDataMgrTest, ServerValuesAreCopiedToTheLocalStoreOnlyWhileAutoSaveIsOn) {
    Reply(server, "/getData", R"({"result":0,"intValue":12,"floatValue":1.5,"strValue":"1,101"})");
    bool autoSave = false;
    // The lambda reads the local variable by reference, so changing autoSave later changes the
    // manager's answer without setting the hook again.
    mgr->needAutoSaveLocal = [&] { return autoSave; };
    int calls = 0;
    auto fetch = [&] {
        mgr->GetData_Int("goldCnt", 0, [&](int) { ++calls; });
        mgr->GetData_Float("speed", 0.0f, [&](float) { ++calls; });
        mgr->GetData_String("list", "", [&](const std::string&) { ++calls; });
    };
    fetch();
    // All three replies must be in before the switch is turned on; a late one could otherwise be
    // stored under the new setting.
    ASSERT_TRUE(Pump([&] { return calls == 3; }));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("goldCnt"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("list"));

    autoSave = true;
    fetch();
    ASSERT_TRUE(Pump([&] { return calls == 6; }));
    // The keys in the store are the request keys, each saved under the type it was read as.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("goldCnt"), 12);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat("speed"), 1.5f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("list"), "1,101");
    // The store is reached through static calls and outlives this test's manager, so the keys are
    // removed to keep later checks from finding them.
    engine::PlayerPrefs::DeleteAll();
}

TEST_F(ServerDataMgrTest, RankInfoReadsTheRankingFromAStringMember) {
    // The ranking is JSON text inside a JSON string, so it has to be parsed a second time. The
    // second entry has only a Country, and its other members take their defaults.
    Reply(
        server, "/str/rankInfo",
        R"({"countryTickets":"[{\"Country\":101,\"Rank\":1,\"Tickets\":9,\"UpdateStatus\":0},{\"Country\":205}]"})");
    // The same data as a real array is refused: only the string form counts as a ranking.
    Reply(server, "/arr/rankInfo",
          R"({"countryTickets":[{"Country":101,"Rank":1,"Tickets":9,"UpdateStatus":0}]})");
    Reply(server, "/none/rankInfo", R"({"result":0})");
    // The outer JSON is valid here; the text inside the string breaks off, so the second parse
    // fails.
    Reply(server, "/broken/rankInfo", R"({"countryTickets":"[{\"Country\":"})");
    auto rank = [&](const std::string& prefix) {
        mgr->ipPort = server.BaseUrl() + prefix;
        // The outer optional says that the callback has run, the inner one whether it brought a
        // ranking. An empty inner value is a finished request that failed.
        std::optional<std::optional<RankReply>> got;
        mgr->GetRankList(RankReqType::All, [&](const std::optional<RankReply>& r) { got = r; });
        EXPECT_TRUE(Pump([&] { return got.has_value(); })) << prefix;
        return *got;
    };
    const auto ranked = rank("/str");
    ASSERT_TRUE(ranked.has_value());
    ASSERT_EQ(ranked->RankList.size(), 2u);
    EXPECT_EQ(ranked->RankList[0].Country, 101);
    EXPECT_EQ(ranked->RankList[0].Rank, 1);
    EXPECT_EQ(ranked->RankList[0].Tickets, 9);
    EXPECT_EQ(ranked->RankList[1].Country, 205);
    EXPECT_EQ(ranked->RankList[1].Tickets, 0);
    for (const std::string prefix : {"/arr", "/none", "/broken"}) {
        log.Clear();
        EXPECT_FALSE(rank(prefix).has_value()) << prefix;
        // Exactly one line for each failed ranking, whichever of the two parses it failed in.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << prefix;
    }
}

TEST_F(ServerDataMgrTest, VoteAndCountryInfoTakeAMissingResultAsSuccess) {
    // No result member at all, which these two requests accept, unlike the saves and typed reads,
    // where it means failure.
    Reply(server, "/vote", R"({"countryId":101,"rank":2,"tickets":9})");
    // A result that is present and not 0 still fails, so the callback gets no info even though
    // countryId was sent.
    Reply(server, "/countryInfo", R"({"result":1,"countryId":101})");
    std::optional<std::optional<CountryRankInfo>> vote, info;
    mgr->VoteTicket(101, 3, [&](const std::optional<CountryRankInfo>& r) { vote = r; });
    mgr->GetCountryRankInfo(101, [&](const std::optional<CountryRankInfo>& r) { info = r; });
    ASSERT_TRUE(Pump([&] { return vote && info; }));
    ASSERT_TRUE(vote->has_value());
    EXPECT_EQ((*vote)->countryId, 101);
    EXPECT_EQ((*vote)->rank, 2);
    EXPECT_EQ((*vote)->tickets, 9);
    EXPECT_FALSE(info->has_value());
    // countryInfo shows its raw reply at error level.
    EXPECT_TRUE(log.Contains(LogLevel::Error, R"({"result":1,"countryId":101})"));
}

TEST_F(ServerDataMgrTest, LocalModeSendsNoDataRequestsButStillVotes) {
    Reply(server, "/vote", R"({"result":0})");
    // In this mode the data calls return without a request and without calling back, so a caller
    // gets neither a state nor its default.
    mgr->IsUseLocal = true;
    int dataCalls = 0;
    mgr->SaveData_Int("goldCnt", 1, [&](ServerState) { ++dataCalls; });
    mgr->SaveData_Float("f", 1.0f, [&](ServerState) { ++dataCalls; });
    mgr->SaveData_String("s", "x", [&](ServerState) { ++dataCalls; });
    mgr->GetData_Int("goldCnt", 5, [&](int) { ++dataCalls; });
    mgr->GetData_Float("f", 5.0f, [&](float) { ++dataCalls; });
    mgr->GetData_String("s", "x", [&](const std::string&) { ++dataCalls; });
    // Checked before the vote, whose own request would change the count.
    EXPECT_EQ(client.inFlight(), 0u);
    bool voted = false;
    mgr->VoteTicket(101, 1, [&](const std::optional<CountryRankInfo>&) { voted = true; });
    ASSERT_TRUE(Pump([&] { return voted; }));
    // Gives a data request or callback that should not exist time to appear after the vote has
    // finished.
    PumpWhile(5);
    EXPECT_EQ(dataCalls, 0);
    ASSERT_EQ(server.SeenCount(), 1u);
    EXPECT_EQ(server.Seen()[0].path, "/vote");
}

TEST_F(ServerDataMgrTest, WithoutAUserIdNothingIsSentAndEachRequestFails) {
    Reply(server, "/getData", R"({"result":0,"intValue":12})");
    Reply(server, "/putData", R"({"result":0})");
    Reply(server, "/vote", R"({"result":0})");
    // Replaces the fixture's "u1". The server would answer all three requests with success, so the
    // failures below come from the manager itself.
    mgr->InitUid("");
    std::optional<ServerDataMgr::Fetched> fetched;
    std::optional<ServerState> saved;
    bool voted = false;
    mgr->FetchInt("goldCnt", [&](ServerDataMgr::Fetched how, int) { fetched = how; });
    mgr->SaveData_Int("goldCnt", 1, [&](ServerState state) { saved = state; });
    // Becomes true only for a callback without info, so a vote that brought data would leave the
    // wait below unfinished.
    mgr->VoteTicket(101, 1, [&](const std::optional<CountryRankInfo>& info) { voted = !info.has_value(); });
    ASSERT_TRUE(Pump([&] { return fetched.has_value() && saved.has_value() && voted; }));
    EXPECT_EQ(fetched, ServerDataMgr::Fetched::NoAnswer);
    EXPECT_EQ(saved, ServerState::Fail);
    // The callbacks have already run; these frames are for a request that might still reach the
    // server.
    PumpWhile(3);
    EXPECT_EQ(server.SeenCount(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no user id yet; /getData is not sent"));
}

TEST_F(ServerDataMgrTest, TheSignaturePrefixNeverReachesTheLog) {
    Reply(server, "/putData", R"({"result":0})");
    // Unreadable on purpose, so that the error logging is searched for the prefix as well as the
    // normal lines.
    Reply(server, "/getData", "{oops");
    int calls = 0;
    // The prefix is also the value being saved, so a log line that quoted the request's query
    // would be caught too.
    mgr->SaveData_String("k", kPrefix, [&](ServerState) { ++calls; });
    mgr->GetData_Int("k", 0, [&](int) { ++calls; });
    ASSERT_TRUE(Pump([&] { return calls == 2; }));
    for (const auto& line : log.Lines()) {
        // The value sent was the prefix itself, so only the server's echo may show it; ours never does.
        EXPECT_THAT(line.text, testing::Not(HasSubstr(kPrefix))) << line.text;
    }
}

TEST(ServerDataMgrSettings, SceneValuesComeFromTheSettings) {
    engine::Settings& settings = engine::Settings::Global();
    // The settings are the process's: put them back for the cases that run after this one.
    const std::vector<std::string> keys = {"gameServer.ipPort", "gameServer.signForward", "gameServer.sign",
                                           "gameServer.gameId", "gameServer.isUseLocal",  "bridge.isDebug"};
    std::vector<std::string> saved;
    for (const auto& key : keys) {
        // Read before the first Set below, while the old values are still there.
        saved.push_back(settings.GetString(key));
    }
    // Restores in its destructor, so the settings come back however the test is left. The lambda
    // refers to keys and saved, which must be declared before it in order to outlive it.
    struct Restore {
        std::function<void()> run;
        ~Restore() { run(); }
    } restore{[&] {
        for (size_t i = 0; i < keys.size(); ++i) {
            settings.Set(keys[i], saved[i]);
        }
    }};
    // All set before AddComponent, which is when the manager reads them.
    settings.Set("gameServer.ipPort", "http://127.0.0.1:9999");
    settings.Set("gameServer.signForward", "secret-");
    settings.Set("gameServer.sign", "s");
    settings.Set("gameServer.gameId", "42");
    settings.Set("gameServer.isUseLocal", "true");
    engine::Engine engine;
    auto* mgr = engine::Node::Create("mgr")->AddComponent<ServerDataMgr>();
    EXPECT_EQ(ServerDataMgr::Ins, mgr);
    EXPECT_EQ(mgr->ipPort, "http://127.0.0.1:9999");
    EXPECT_EQ(mgr->signForward, "secret-");
    EXPECT_EQ(mgr->sign, "s");
    EXPECT_EQ(mgr->gameId, "42");
    EXPECT_TRUE(mgr->IsUseLocal);
    // The user id is still empty here; it is not set by adding the component.
    EXPECT_EQ(mgr->GetUid(), "");

    // A debug run names the player after the device's hardware address when the client starts.
    settings.Set("bridge.isDebug", "true");
    engine.Step(0.1);
    EXPECT_EQ(mgr->GetUid(), mgr->GetMacAddress());
    // Holds even on a machine without a usable interface, since the address then falls back to
    // "testuid".
    EXPECT_FALSE(mgr->GetUid().empty());
}

TEST(ServerDataMgrMac, TheWirelessInterfaceDecidesElseTheLastWithAnAddress) {
    using NI = engine::NetworkInterface;
    // Fills in just the two fields that the choice of address depends on.
    auto ni = [](std::string description, std::string address) {
        NI n;
        n.description = std::move(description);
        n.hardwareAddress = std::move(address);
        return n;
    };
    struct Case {
        std::vector<NI> interfaces;
        std::string expected;
    };
    // In turn: with no wireless interface another one's address is used; a wireless one wins over
    // a later Ethernet; a WiFi without an address gives "testuid" although others have one; a
    // wireless one replaces an earlier Ethernet; an empty list gives "testuid". Letter case in the
    // description does not matter, and the colons are dropped.
    const std::vector<Case> cases = {
        {{ni("loopback", ""), ni("Cellular", "02:00:00:00:00:01")}, "020000000001"},
        {{ni("Wireless LAN", "AA:BB:CC:00:11:22"), ni("Ethernet", "DE:AD:BE:EF:00:01")}, "AABBCC001122"},
        {{ni("Ethernet", "DE:AD:BE:EF:00:01"), ni("WiFi", ""), ni("Other", "01:01:01:01:01:01")}, "testuid"},
        {{ni("Ethernet", "DE:AD:BE:EF:00:01"), ni("wireless", "AA:AA:AA:AA:AA:AA"), ni("Tunnel", "")},
         "AAAAAAAAAAAA"},
        {{}, "testuid"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(ServerDataMgr::GetMacAddress(cases[i].interfaces), cases[i].expected) << "case " << i;
    }
}

TEST(ServerDataMgrFloat, FloatsAreShortWithAtMostSevenDigits) {
    EXPECT_EQ(ServerDataMgr::FloatText(0.5f), "0.5");
    EXPECT_EQ(ServerDataMgr::FloatText(0.0f), "0");
    // The nearest float to 1.1 is about 1.10000002, and seven digits hide the difference.
    EXPECT_EQ(ServerDataMgr::FloatText(1.1f), "1.1");
    // Rounded at the seventh significant digit, so 3.14159265 ends in 3 and not 2.
    EXPECT_EQ(ServerDataMgr::FloatText(3.14159265f), "3.141593");
    // Eight digits before the point do not fit into seven, so the text turns to an exponent and
    // 1.2345678 is rounded to 1.234568.
    EXPECT_EQ(ServerDataMgr::FloatText(12345678.0f), "1.234568E+07");
}

} // namespace
