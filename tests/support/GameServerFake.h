#pragma once
// A game server on 127.0.0.1 for the profile and store tests: putData stores a value under (uid,
// key), getData answers it ({"result":0,...}) or reports {"result":1} for a key it does not have.
// Signatures are not checked. Every request is recorded. Lists are plain string values.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

class GameServerFake {
public:
    struct Value {
        std::string strValue;
        int intValue = 0;
        float floatValue = 0.0f;
    };
    struct Request {
        std::string path; // "/getData", "/putData", ...
        std::map<std::string, std::string> params;
    };

    GameServerFake();
    ~GameServerFake();
    GameServerFake(const GameServerFake&) = delete;
    GameServerFake& operator=(const GameServerFake&) = delete;

    // "http://127.0.0.1:<port>"
    std::string Url() const;

    void SetInt(const std::string& uid, const std::string& key, int value);
    void SetFloat(const std::string& uid, const std::string& key, float value);
    void SetString(const std::string& uid, const std::string& key, const std::string& value);
    bool Has(const std::string& uid, const std::string& key) const;
    Value Get(const std::string& uid, const std::string& key) const;
    // The body of every rankInfo reply ({"countryTickets": "..."} by default: an empty list).
    void SetRankInfoReply(const std::string& body);
    // The next `times` requests to path (for strKey, or any key when empty) are answered with this
    // HTTP status and a body that is not JSON, and change nothing; times < 0: until told otherwise.
    void Fail(const std::string& path, const std::string& strKey, int times, int status = 500);
    // Every failure set up so far ends.
    void Heal();

    std::vector<Request> Requests() const;
    // Requests to path (and, if given, for strKey).
    std::vector<Request> Requests(const std::string& path, const std::string& strKey = "") const;
    void ClearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace testsupport
