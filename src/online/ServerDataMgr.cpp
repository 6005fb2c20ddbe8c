/*
 * Builds signed GET requests for the game server, sends each one in its own coroutine and turns
 * the reply text into typed callbacks. The data calls and the country calls gather their fields
 * and go through Send, which signs them, waits for the HTTP result and hands a state and a text to
 * a completion function. That function parses the text through ServerReplies, whose exceptions are
 * caught there, so a bad reply still ends in a callback. Requests share the user id, the address
 * and signing values, and a record of the address that last failed. The user id has to be set
 * before a request is started, because it is copied into the fields at that moment.
 */
#include "online/ServerDataMgr.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/net/HttpClient.h"
#include "engine/store/PlayerPrefs.h"
#include "framework/Utils.h"

using engine::Json;
namespace Log = engine::Log;

// A plain pointer that owns nothing; it is null until an instance has run Awake.
ServerDataMgr* ServerDataMgr::Ins = nullptr;

namespace {

// Letters, digits, "-", ".", "_", "~" and the "," of stored lists go out as they are; anything
// else as %XX, so a value can never add or change a field of the query.
std::string QueryEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The byte is unsigned so that c >> 4 stays within 0 to 15 for bytes above 127. "&" (0x26)
    // becomes "%26", and the UTF-8 byte 0xC3 becomes "%C3".
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~' || c == ',') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

} // namespace

// The settings are read once, here; a later change to them does not reach this object. The user id
// is not among them and starts empty.
ServerDataMgr::ServerDataMgr() {
    const engine::Settings& settings = engine::Settings::Global();
    ipPort = settings.GetString("gameServer.ipPort");
    signForward = settings.GetString("gameServer.signForward");
    sign = settings.GetString("gameServer.sign");
    gameId = settings.GetString("gameServer.gameId");
    IsUseLocal = settings.GetBool("gameServer.isUseLocal");
}

ServerDataMgr::~ServerDataMgr() {
    // Cleared only while it still points here, so destroying an older instance does not unhook a
    // newer one that has taken its place.
    if (Ins == this) {
        Ins = nullptr;
    }
}

void ServerDataMgr::Awake() {
    Ins = this;
}

void ServerDataMgr::Start() {
    // Replaces an id given earlier through InitUid. Outside debug mode the id stays as it is, and
    // while it is empty Send refuses the requests.
    if (engine::Settings::Global().GetBool("bridge.isDebug")) {
        uid = GetMacAddress();
    }
}

void ServerDataMgr::OnDestroy() {
    if (Ins == this) {
        Ins = nullptr;
    }
}

std::string ServerDataMgr::FloatText(float value) {
    char buffer[32];
    // to_chars ignores the locale, so the decimal mark is a point on every device. With 7 digits,
    // 1234567 stays "1234567", while 12345678 needs an eighth digit and becomes "1.234568e+07",
    // whose "e" is raised below.
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 7);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

std::string ServerDataMgr::BuildQuery(std::vector<KeyValue>& fields) const {
    // The order is by byte value, so upper-case letters sort before lower-case ones. Keys must be
    // unique within a request: std::sort gives equal keys no fixed order, and the signed text
    // depends on the order.
    std::sort(fields.begin(), fields.end(),
              [](const KeyValue& a, const KeyValue& b) { return a.key < b.key; });
    // For uid=7, strKey=gold and gameid=g1 the signed text is signForward followed by
    // "gameidg1strKeygolduid7".
    std::string signedText = signForward;
    for (const KeyValue& field : fields) {
        signedText += field.key;
        signedText += field.value;
    }
    // Added after the sort and after the text is signed, so the signature goes last in the query
    // and does not cover itself. The caller's list is changed by this.
    fields.push_back({sign, FrameWork::Utils::MD5Encrypt32Small(signedText)});
    std::string query;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            query += '&';
        }
        query += QueryEncode(fields[i].key);
        query += '=';
        query += QueryEncode(fields[i].value);
    }
    return query;
}

// The parameters are taken by value because the coroutine lives on after the caller has returned;
// references to the caller's variables would dangle across the wait. Every path that reaches an
// end calls done once.
engine::Routine ServerDataMgr::Send(std::string path, std::vector<KeyValue> fields,
                                    std::function<void(HttpState, const std::string&)> done) {
    // Before the native user id has come every player would share the empty id: a read would
    // fetch nobody's profile and a write would land in a profile shared by all. Such a request
    // fails here, as if the server could not be reached.
    const auto uidField =
        std::find_if(fields.begin(), fields.end(), [](const KeyValue& f) { return f.key == "uid"; });
    if (uidField != fields.end() && uidField->value.empty()) {
        Log::Warning("no user id yet; " + path.substr(0, path.find('?')) + " is not sent");
        done(HttpState::Error, "");
        co_return;
    }
    // The path already ends in "?", so the three parts join without a separator.
    const std::string url = ipPort + path + BuildQuery(fields);
    engine::HttpClient* client = engine::HttpClient::Current();
    if (client == nullptr) {
        Log::Error("no HTTP client is running");
        done(HttpState::Error, "");
        co_return;
    }
    auto request = client->Get(url);
    // The lambda may hold a reference to request because both live in the coroutine's frame until
    // the wait is over. The result read below is also a reference into request, which has to
    // outlive its use.
    co_await engine::WaitUntil([&request] { return request->isDone(); });
    const engine::HttpResult& result = request->result();
    // Runs before done, so the log tells of an outage or a recovery ahead of anything the callback
    // logs.
    NoteAnswer(result);
    if (!result.ok()) {
        done(HttpState::Error, "");
    } else {
        Log::Info(Log::Excerpt(result.text));
        done(HttpState::Success, result.text);
    }
}

void ServerDataMgr::NoteAnswer(const engine::HttpResult& result) {
    // No answer, or a server failing (5xx), is the server's trouble and one line says so; a refusal
    // of one request (4xx) is that request's, and each has its line.
    const bool serverFails = result.isNetworkError || (result.isHttpError && result.status >= 500);
    if (serverFails) {
        // The address is compared, not just a flag, so after ipPort is changed the first failure
        // at the new address gets its own error line.
        if (failingAt_ == ipPort) {
            Log::Info(result.error);
            return;
        }
        failingAt_ = ipPort;
        Log::Error("The game server does not answer: " + result.error);
        Log::Info("Until the game server at " + ipPort + " answers, its failures are logged as information");
        return;
    }
    if (!result.ok()) {
        Log::Error(result.error);
    }
    // Reached by refusals too, since a 4xx shows that the server is answering. A timeout, a second
    // timeout and then a 404 log an error, an information line, and then an error followed by the
    // recovery line.
    if (!failingAt_.empty()) {
        failingAt_.clear();
        Log::Info("The game server answers again");
    }
}

bool ServerDataMgr::AutoSaveLocal(const std::string& keyName) const {
    // Both hooks are tested before they are called, because calling an empty std::function throws.
    // They are asked when the reply arrives, not when the request is sent, so a key that became
    // held in between is respected.
    if (heldLocally && heldLocally(keyName)) {
        return false;
    }
    return needAutoSaveLocal && needAutoSaveLocal();
}

// ---- data requests

void ServerDataMgr::PutData(const std::string& keyName, int intV, const std::string& strV, float floatV,
                            SaveCallback callback) {
    // All three value fields go out with every write, the unused ones at the neutral values the
    // callers pass. Nothing in the request says which of them was meant.
    std::vector<KeyValue> fields{{"uid", uid},
                                 {"strKey", keyName},
                                 {"strValue", strV},
                                 {"intValue", std::to_string(intV)},
                                 {"floatValue", FloatText(floatV)},
                                 {"gameid", gameId}};
    StartRoutine(Send("/putData?", std::move(fields),
                      [this, callback = std::move(callback)](HttpState state, const std::string& text) {
                          // Starts as Fail, so a transport error, an unreadable reply and a
                          // non-zero result all end the same way for the caller.
                          ServerState outcome = ServerState::Fail;
                          if (state == HttpState::Success) {
                              try {
                                  outcome = ServerReplies::ReadPutSucceeded(text) ? ServerState::Success
                                                                                  : ServerState::Fail;
                              } catch (const std::exception& e) {
                                  Log::Error(std::string(e.what()) + "=========SaveData========");
                              }
                          }
                          // Called outside the try block, so an exception thrown by the callback
                          // is not mistaken for a bad reply.
                          if (callback) {
                              callback(outcome);
                          }
                          Log::Info(uid + "===========uid===========");
                      }));
}

void ServerDataMgr::SaveData_Int(const std::string& keyName, int intV, SaveCallback callback) {
    if (IsUseLocal) {
        return;
    }
    PutData(keyName, intV, "", 0.0f, std::move(callback));
}

void ServerDataMgr::SaveData_Float(const std::string& keyName, float floatV, SaveCallback callback) {
    if (IsUseLocal) {
        return;
    }
    PutData(keyName, 0, "", floatV, std::move(callback));
}

void ServerDataMgr::SaveData_String(const std::string& keyName, const std::string& strV,
                                    SaveCallback callback) {
    if (IsUseLocal) {
        return;
    }
    PutData(keyName, 0, strV, 0.0f, std::move(callback));
}

// Shared by the three typed reads. The member tells the parser which value must have the right
// type: for Int, an "intValue" sent as text fails the reply, while a mistyped "strValue" is passed
// over. The callback is called without a test and must not be empty.
void ServerDataMgr::GetData(const std::string& keyName, ValueMember member,
                            std::function<void(Fetched, const DataReply&)> callback) {
    std::vector<KeyValue> fields{{"uid", uid}, {"strKey", keyName}, {"gameid", gameId}};
    StartRoutine(Send(
        "/getData?", std::move(fields),
        [keyName, member, callback = std::move(callback)](HttpState state, const std::string& text) {
            // The pessimistic outcome is set first and changed only after parsing has succeeded.
            // If ReadData throws, reply keeps its initial record, so an int read then passes on 4
            // along with NoAnswer.
            Fetched fetched = Fetched::NoAnswer;
            DataReply reply;
            if (state == HttpState::Success) {
                try {
                    reply = ServerReplies::ReadData(text, member);
                    Log::Info(std::to_string(reply.result) + "====replyInfo.result======" + reply.strKey +
                              "=======" + reply.strValue + "===" + std::to_string(reply.intValue) +
                              "====" + FloatText(reply.floatValue));
                    // Any non-zero result still counts as an answer, which lets callers tell an
                    // unknown key from an unreachable server.
                    fetched = reply.result == 0 ? Fetched::Value : Fetched::NoValue;
                } catch (const std::exception& e) {
                    Log::Error(Log::Excerpt(e.what()));
                }
            } else {
                // The failed request was logged by Send; it fails like a bad reply.
                Log::Info("getData " + keyName + ": no answer");
            }
            callback(fetched, reply);
        }));
}

void ServerDataMgr::FetchInt(const std::string& keyName, std::function<void(Fetched, int)> callback) {
    if (IsUseLocal) {
        return;
    }
    Log::Info(keyName + "=======GetData_Int=========");
    GetData(keyName, ValueMember::Int,
            [this, keyName, callback = std::move(callback)](Fetched fetched, const DataReply& reply) {
                // Only a real server value may reach the local store; otherwise the record's
                // placeholder could overwrite what the player has there.
                if (fetched == Fetched::Value) {
                    Log::Info(keyName + "=======GetData_Int=========" + std::to_string(reply.intValue));
                    if (AutoSaveLocal(keyName)) {
                        engine::PlayerPrefs::SetInt(keyName, reply.intValue);
                    }
                }
                // The empty check is made here because GetData calls this lambda unconditionally.
                if (callback) {
                    callback(fetched, reply.intValue);
                }
            });
}

void ServerDataMgr::FetchFloat(const std::string& keyName, std::function<void(Fetched, float)> callback) {
    if (IsUseLocal) {
        return;
    }
    GetData(keyName, ValueMember::Float,
            [this, keyName, callback = std::move(callback)](Fetched fetched, const DataReply& reply) {
                // The local copy is written before the callback runs, as in the other two typed
                // reads.
                if (fetched == Fetched::Value && AutoSaveLocal(keyName)) {
                    engine::PlayerPrefs::SetFloat(keyName, reply.floatValue);
                }
                if (callback) {
                    callback(fetched, reply.floatValue);
                }
            });
}

void ServerDataMgr::FetchString(const std::string& keyName,
                                std::function<void(Fetched, const std::string&)> callback) {
    if (IsUseLocal) {
        return;
    }
    GetData(keyName, ValueMember::String,
            [this, keyName, callback = std::move(callback)](Fetched fetched, const DataReply& reply) {
                if (fetched == Fetched::Value && AutoSaveLocal(keyName)) {
                    engine::PlayerPrefs::SetString(keyName, reply.strValue);
                }
                if (callback) {
                    callback(fetched, reply.strValue);
                }
            });
}

// Folds NoValue and NoAnswer into the default. A reply with result 1 and intValue 50 gives a
// caller whose default is 10 the value 10, not 50. Callers that must tell the two cases apart use
// FetchInt.
void ServerDataMgr::GetData_Int(const std::string& keyName, int defaultValue,
                                std::function<void(int)> callback) {
    FetchInt(keyName, [defaultValue, callback = std::move(callback)](Fetched fetched, int value) {
        if (callback) {
            callback(fetched == Fetched::Value ? value : defaultValue);
        }
    });
}

void ServerDataMgr::GetData_Float(const std::string& keyName, float defaultValue,
                                  std::function<void(float)> callback) {
    FetchFloat(keyName, [defaultValue, callback = std::move(callback)](Fetched fetched, float value) {
        if (callback) {
            callback(fetched == Fetched::Value ? value : defaultValue);
        }
    });
}

void ServerDataMgr::GetData_String(const std::string& keyName, const std::string& defaultValue,
                                   std::function<void(const std::string&)> callback) {
    // The default is captured as a copy, since the reply arrives after the caller's string may be
    // gone.
    FetchString(keyName,
                [defaultValue, callback = std::move(callback)](Fetched fetched, const std::string& value) {
                    if (callback) {
                        callback(fetched == Fetched::Value ? value : defaultValue);
                    }
                });
}

// ---- country requests (not affected by local mode)

namespace {

// A country reply that parses with result 0 is delivered; anything else delivers nothing.
void DeliverCountryRankInfo(const std::string& text, const ServerDataMgr::CountryCallback& callback) {
    // Stays empty when parsing throws or the result is not 0, so the callback is reached in every
    // case and sees a record only on success.
    std::optional<CountryRankInfo> delivered;
    try {
        const CountryRankInfo info = ServerReplies::ReadCountryRankInfo(text);
        if (info.result == 0) {
            delivered = info;
        }
    } catch (const std::exception& e) {
        Log::Error(e.what());
    }
    if (callback) {
        callback(delivered);
    }
}

} // namespace

void ServerDataMgr::VoteTicket(int country, int tickets, CountryCallback callback) {
    std::vector<KeyValue> fields{
        {"uid", uid}, {"country", std::to_string(country)}, {"tickets", std::to_string(tickets)}};
    StartRoutine(Send("/vote?", std::move(fields),
                      [callback = std::move(callback)](HttpState, const std::string& text) {
                          // The HTTP state is not looked at; the text alone decides what is
                          // delivered.
                          DeliverCountryRankInfo(text, callback);
                      }));
}

void ServerDataMgr::GetCountryRankInfo(int countryId, CountryCallback callback) {
    std::vector<KeyValue> fields{{"uid", uid}, {"countryId", std::to_string(countryId)}};
    StartRoutine(Send("/countryInfo?", std::move(fields),
                      [callback = std::move(callback)](HttpState, const std::string& text) {
                          Log::Error(Log::Excerpt(text));
                          DeliverCountryRankInfo(text, callback);
                      }));
}

void ServerDataMgr::GetRankList(RankReqType rankType, RankCallback callback) {
    // The enumeration goes out as its number: All as "1", Top10 as "2".
    std::vector<KeyValue> fields{{"uid", uid}, {"reqtype", std::to_string(static_cast<int32_t>(rankType))}};
    StartRoutine(Send("/rankInfo?", std::move(fields),
                      [callback = std::move(callback)](HttpState, const std::string& text) {
                          std::optional<RankReply> delivered;
                          try {
                              // This reply carries no result code to test. An empty ranking is
                              // still delivered, as a record with no rows, which differs from the
                              // empty optional given after a parse failure.
                              delivered = ServerReplies::ReadRankReply(text);
                          } catch (const std::exception& e) {
                              Log::Error(e.what());
                          }
                          if (callback) {
                              callback(delivered);
                          }
                      }));
}

// ---- user id of a debug run

std::string ServerDataMgr::GetMacAddress() const {
    return GetMacAddress(engine::Device::Global().NetworkInterfaces());
}

// Works on a list passed in, so the choice can be exercised without the device's real interfaces.
std::string ServerDataMgr::GetMacAddress(const std::vector<engine::NetworkInterface>& interfaces) {
    // Drops both common separators, so "00:1A:2B" and "00-1A-2B" both give "001A2B"; the case of
    // the letters is kept.
    auto digits = [](const std::string& address) {
        std::string text;
        for (char c : address) {
            if (c != ':' && c != '-') {
                text.push_back(c);
            }
        }
        return text;
    };
    std::string last;
    for (const engine::NetworkInterface& item : interfaces) {
        const std::string address = digits(item.hardwareAddress);
        if (item.description.find("WiFi") != std::string::npos ||
            item.description.find("Wireless") != std::string::npos) {
            // Returns even when the wireless address is empty, so a wired address seen earlier is
            // not used in its place.
            return address.empty() ? "testuid" : address;
        }
        if (!address.empty()) {
            // Later addresses replace earlier ones, and empty ones are skipped: with "0011", ""
            // and "2233" on wired interfaces the result is "2233".
            last = address;
        }
    }
    return last.empty() ? "testuid" : last;
}
