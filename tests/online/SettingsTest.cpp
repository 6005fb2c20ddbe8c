// The settings as the game reads them: the engine's mechanism (the file, --set, types, secrets,
// Describe) over the engine's and the game's tables (online/GameSettings.h, made known by this
// program's start as the game's main does).
#include "engine/Settings.h"
#include "engine/CommandLine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "online/GameSettings.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::Settings;

namespace {

// The stream is a temporary, so it is flushed and closed at the end of the statement and a read
// that follows sees the whole text. Binary mode keeps the bytes as given, which matters for the
// deliberately broken files.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Matches a part of a line's text, in a line of whatever level, so callers can look for a key or a
// path without knowing the full wording of the message.
bool AnyLineContains(const LogCapture& capture, const std::string& text) {
    for (const auto& line : capture.Lines()) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(Settings, EveryDocumentedKeyHasItsBuiltInDefault) {
    const Settings s;
    const std::pair<const char*, const char*> strings[] = {
        {"gameServer.ipPort", "http://127.0.0.1:8610"},
        {"gameServer.sign", "sign"},
        {"webAccount.url", "http://127.0.0.1:8620"},
        {"webAccount.testUrl", "http://127.0.0.1:8620"},
        {"bridge.packageName", "com.rollway.game"},
        {"bridge.rewardedAd", "delay"},
        {"bridge.userId", ""},
        {"assets.path", ROLLWAY_DEFAULT_ASSETS_DIR},
    };
    // Test programs point the servers at a closed port, so the addresses are read off the table.
    const std::vector<engine::SettingDefault> table = GameSettingDefaults();
    // Each key has to be known to a fresh Settings. Its value is then checked in one of two ways:
    // against the game's table for the server addresses, against the live object for the rest.
    for (const auto& [key, value] : strings) {
        EXPECT_TRUE(s.Has(key)) << key;
        const auto def = std::find_if(table.begin(), table.end(),
                                      [key = std::string(key)](const auto& d) { return d.key == key; });
        // The first test catches gameServer.ipPort and gameServer.sign, the second is a
        // starts-with test that catches webAccount.url and webAccount.testUrl. The bridge and
        // assets keys fall through to the live read.
        const bool server = std::string(key).find("Server.") != std::string::npos ||
                            std::string(key).rfind("webAccount.", 0) == 0;
        if (server) {
            // This has to be an ASSERT, because the next line dereferences the iterator and the
            // end of the table has no element.
            ASSERT_NE(def, table.end()) << key;
            EXPECT_EQ(def->value, value) << key;
        } else {
            EXPECT_EQ(s.GetString(key), value) << key;
        }
    }
    EXPECT_FALSE(s.GetString("gameServer.signForward").empty());
    EXPECT_EQ(s.GetInt("gameServer.gameId"), 1);
    EXPECT_EQ(s.GetInt("profile.maxLevelID"), 14);
    EXPECT_EQ(s.GetInt("profile.watchOneRewardGold"), 25);
    EXPECT_EQ(s.GetFloat("http.timeoutSeconds"), 30.0f);
    EXPECT_EQ(s.GetInt("window.width"), 540);
    EXPECT_EQ(s.GetInt("window.height"), 960);
    // From here on, the fallback given to GetBool is the opposite of the expected value. A key
    // missing from the tables would return its fallback and fail the check.
    EXPECT_FALSE(s.GetBool("window.fullscreen", true));
    EXPECT_FALSE(s.GetBool("gameServer.isUseLocal", true));
    EXPECT_FALSE(s.GetBool("webAccount.isTest", true));
    EXPECT_FALSE(s.GetBool("bridge.isDebug", true));
    EXPECT_TRUE(s.GetBool("bridge.isShowShare", false));
    // The store and log paths are built on prefs.path, so with nothing set all three lie in the
    // user data folder.
    EXPECT_EQ(s.GetString("prefs.path"), engine::UserDataFolder());
    EXPECT_EQ(s.StoreFilePath(), engine::UserDataFolder() + "/prefs.db");
    EXPECT_EQ(s.LogFilePath(), engine::UserDataFolder() + "/rollway.log");
}

TEST(Settings, FileIsNestedByFirstWordAndSetOverridesIt) {
    testsupport::TempDir dir;
    const auto path = dir.File("settings.json");
    WriteFile(path, R"({"gameServer": {"ipPort": "http://10.0.0.2:1", "gameId": 7, "isUseLocal": true},
                        "http": {"timeoutSeconds": 2.5},
                        "prefs": {"path": "/tmp/store"}})");
    // The command line beats the file in two places: --set turns the file's gameId 7 into 9, and
    // --data replaces the file's prefs.path /tmp/store, which also moves the store file. The
    // ipPort, isUseLocal and timeout from the file stay.
    const std::string argv[] = {"--settings",          path,     "--set",
                                "gameServer.gameId=9", "--data", "/tmp/elsewhere"};
    const auto cl = engine::CommandLine::Parse(argv);
    ASSERT_TRUE(cl.has_value());
    Settings s;
    // Created before Apply, so the zero counts at the end cover the loading of the file as well as
    // the reads.
    LogCapture capture;
    ASSERT_TRUE(s.Apply(*cl));
    EXPECT_EQ(s.GetString("gameServer.ipPort"), "http://10.0.0.2:1");
    EXPECT_EQ(s.GetInt("gameServer.gameId"), 9);
    EXPECT_TRUE(s.GetBool("gameServer.isUseLocal"));
    EXPECT_EQ(s.GetFloat("http.timeoutSeconds"), 2.5f);
    EXPECT_EQ(s.GetString("prefs.path"), "/tmp/elsewhere");
    EXPECT_EQ(s.StoreFilePath(), "/tmp/elsewhere/prefs.db");
    // Untouched keys keep their defaults.
    EXPECT_EQ(s.GetInt("window.width"), 540);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST(Settings, ValueThatDoesNotParseGivesTheDefaultAndOneWarning) {
    struct Case {
        const char* key;
        const char* text;
    };
    // A value must parse as a whole and fit its type: "54O" ends in a letter, 99999999999 is
    // beyond a 32-bit int, "540.5" has a fraction, "nan" is not accepted as a number of seconds,
    // and 1e99 is beyond the largest float (about 3.4e38).
    const Case bad[] = {
        {"window.width", "wide"},        {"window.width", "54O"},         {"window.width", "99999999999"},
        {"window.width", "540.5"},       {"http.timeoutSeconds", "soon"}, {"http.timeoutSeconds", "nan"},
        {"http.timeoutSeconds", "1e99"}, {"window.fullscreen", "maybe"},  {"window.fullscreen", ""},
    };
    for (const auto& c : bad) {
        // A new object for each case, so that a bad value set for one key does not linger into the
        // next case and add a second warning.
        Settings s;
        s.Set(c.key, c.text);
        LogCapture capture;
        // All three keys are read although one is bad. The two good ones must give their defaults
        // silently, or the count below would exceed one.
        EXPECT_EQ(s.GetInt("window.width"), 540) << c.key << "=" << c.text;
        EXPECT_EQ(s.GetFloat("http.timeoutSeconds"), 30.0f) << c.key << "=" << c.text;
        EXPECT_FALSE(s.GetBool("window.fullscreen")) << c.key << "=" << c.text;
        // The repeated read is intended: for the window.fullscreen cases the same bad value is now
        // read twice, and the count must still be one. The warning belongs to the value, not to
        // each read.
        EXPECT_FALSE(s.GetBool("window.fullscreen")) << c.key << "=" << c.text;
        EXPECT_EQ(capture.Count(LogLevel::Warning), 1u) << c.key << "=" << c.text;
        EXPECT_TRUE(AnyLineContains(capture, c.key));
    }

    Settings s;
    // Spaces around the number and a leading sign are accepted. The value is not checked against a
    // sensible range, so a width of -7 comes back as it is.
    const std::pair<const char*, int> ints[] = {{" 12 ", 12}, {"+3", 3}, {"-7", -7}};
    for (const auto& [text, value] : ints) {
        s.Set("window.width", text);
        EXPECT_EQ(s.GetInt("window.width"), value) << text;
    }
    const std::pair<const char*, bool> bools[] = {{"TRUE", true},   {"1", true},  {"yes", true}, {"on", true},
                                                  {"False", false}, {"0", false}, {"off", false}};
    // Words are matched without regard to case. The key's default is true, so the false rows can't
    // be passing by falling back to it. Setting the key again must replace the value read a moment
    // before.
    for (const auto& [text, value] : bools) {
        s.Set("bridge.isShowShare", text);
        EXPECT_EQ(s.GetBool("bridge.isShowShare"), value) << text;
    }
}

TEST(Settings, FileThatIsNotAJsonObjectIsNamedAndDefaultsStand) {
    testsupport::TempDir dir;
    // The first text is cut short, the other two are valid JSON whose root is not an object. The
    // cut one already holds a width of 100, yet 540 is expected: nothing is applied from a file
    // that fails.
    for (const char* text : {"{\"window\": {\"width\": 100,", "[1, 2]", "\"text\""}) {
        const auto path = dir.File("broken.json");
        WriteFile(path, text);
        Settings s;
        LogCapture capture;
        EXPECT_FALSE(s.LoadFile(path)) << text;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << text;
        EXPECT_TRUE(AnyLineContains(capture, path)) << text;
        EXPECT_EQ(s.GetInt("window.width"), 540) << text;
    }
    Settings s;
    LogCapture capture;
    EXPECT_FALSE(s.LoadFile(dir.File("absent.json")));
    EXPECT_TRUE(AnyLineContains(capture, dir.File("absent.json")));
}

TEST(Settings, SecretValueNeverReachesTheLogOrTheDescription) {
    const std::string secret = "s3cr3t-prefix";
    testsupport::TempDir dir;
    // Lives for the whole test, so the final search covers both file loads, the --set and the
    // failed typed read.
    LogCapture capture;

    // A broken file whose parse error falls inside the secret itself.
    const auto broken = dir.File("broken.json");
    // \q is not a valid JSON escape, so the parser stops right behind the secret. A message that
    // quoted the text around the error would give it away.
    WriteFile(broken, R"({"gameServer": {"signForward": ")" + secret + R"(\q"}})");
    Settings s;
    EXPECT_FALSE(s.LoadFile(broken));

    const auto good = dir.File("good.json");
    WriteFile(good, R"({"gameServer": {"signForward": ")" + secret + R"("}})");
    EXPECT_TRUE(s.LoadFile(good));
    EXPECT_EQ(s.GetString("gameServer.signForward"), secret);

    const std::string argv[] = {"--set", "gameServer.signForward=" + secret};
    ASSERT_TRUE(s.Apply(*engine::CommandLine::Parse(argv)));
    // A typed read of the secret that fails must not quote it either.
    (void)s.GetInt("gameServer.signForward");

    EXPECT_TRUE(Settings::IsSecret("gameServer.signForward"));
    EXPECT_FALSE(Settings::IsSecret("gameServer.ipPort"));
    // Shows that the failures above did log something. Without it, the search for the secret would
    // also pass on an empty log.
    EXPECT_GE(capture.Lines().size(), 2u);
    EXPECT_FALSE(AnyLineContains(capture, secret));
    const std::string described = s.Describe();
    EXPECT_EQ(described.find(secret), std::string::npos);
    EXPECT_EQ((*engine::ParseJson(described))["gameServer"]["signForward"], "***");
}

TEST(Settings, DescribeIsANestedTypedSettingsFileThatReadsBack) {
    Settings s;
    s.Set("window.width", "720");
    s.Set("window.fullscreen", "yes");
    s.Set("analytics.levelStart", "abc123");
    // The byte 0xff is not valid UTF-8, and ParseJson rejects such text. Describe therefore has to
    // clean the value for its output to parse at all.
    s.Set("bridge.packageName", "bad\xff");
    const auto doc = engine::ParseJson(s.Describe());
    ASSERT_TRUE(doc.has_value());
    // Values were set as text but come out typed by their key: "720" as a number, "yes" as true.
    EXPECT_EQ((*doc)["window"]["width"], 720);
    EXPECT_EQ((*doc)["window"]["fullscreen"], true);
    EXPECT_EQ((*doc)["http"]["timeoutSeconds"], 30.0);
    // Compared with the live value, not a constant, because test programs replace the server
    // address.
    EXPECT_EQ((*doc)["gameServer"]["ipPort"], s.GetString("gameServer.ipPort"));
    EXPECT_EQ((*doc)["analytics"]["levelStart"], "abc123");
    EXPECT_EQ(doc->begin().key(), "http"); // the engine's table first, then the game's

    Settings again;
    LogCapture capture;
    ASSERT_TRUE(again.LoadText(s.Describe(), "described"));
    EXPECT_EQ(again.GetInt("window.width"), 720);
    EXPECT_TRUE(again.GetBool("window.fullscreen"));
    EXPECT_EQ(again.GetString("analytics.levelStart"), "abc123");
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
}

TEST(Settings, AnalyticsTokensMayBeReadBeforeTheyAreKnownOtherUnknownKeysWarn) {
    Settings s;
    EXPECT_FALSE(s.Has("analytics.firstOpen"));
    EXPECT_EQ(s.GetString("analytics.firstOpen", "zzzzzz"), "zzzzzz");
    EXPECT_EQ(s.GetInt("analytics.count", 4), 4);

    // Starts after the early reads, so it records what the load and the later reads log.
    LogCapture capture;
    ASSERT_TRUE(s.LoadText(R"({"analytics": {"firstOpen": "q1w2e3"}, "window": {"widht": 1, "height": [2]}})",
                           "test settings"));
    EXPECT_EQ(s.GetString("analytics.firstOpen", "zzzzzz"), "q1w2e3");
    EXPECT_TRUE(s.Has("analytics.firstOpen"));
    // A misspelt key and a value that is not a single value are pointed out; the rest applies.
    EXPECT_TRUE(AnyLineContains(capture, "window.widht"));
    EXPECT_TRUE(AnyLineContains(capture, "window.height"));
    EXPECT_FALSE(AnyLineContains(capture, "analytics.firstOpen"));
    // The list given for the height is dropped, so the default stands.
    EXPECT_EQ(s.GetInt("window.height"), 960);
}

TEST(Settings, UserDataFolderFollowsXdgThenHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    // The values are copied at once, because setenv may invalidate what getenv returned.
    // Afterwards the two pointers serve just to tell an unset variable from one that was set.
    const std::string xdg = savedXdg ? savedXdg : "";
    const std::string home = savedHome ? savedHome : "";

    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(engine::UserDataFolder(), "/data/xdg/rollway");
    // An empty or a relative XDG_DATA_HOME counts as unset, and the folder under HOME is used.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(engine::UserDataFolder(), "/home/player/.local/share/rollway");
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(engine::UserDataFolder(), "/home/player/.local/share/rollway");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(engine::UserDataFolder(), "/home/player/.local/share/rollway");

    // The environment is shared by the whole process, so it is put back for later tests, and a
    // variable that was unset is unset again. The checks above are EXPECTs so that a failure still
    // reaches these lines.
    savedXdg ? setenv("XDG_DATA_HOME", xdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    savedHome ? setenv("HOME", home.c_str(), 1) : unsetenv("HOME");
}
