#pragma once
// The country ranking: the web account server's reply records and the rows the screens show.
// Country ids are continent × 100 + the number within the continent; 101 is the default country.

#include <vector>

// One entry of a "/getRank" reply.
struct RankData {
    // Country id; 0 means no country.
    int CountryType = 0;
    // The country's total votes.
    int Integral = 0;
};

// The "/getRank" reply's "Ranks", at the top level beside "HasError".
struct RankList {
    std::vector<RankData> Ranks;
};

// One row of the ranking as the screens use it.
struct RankItemData {
    RankItemData() = default;
    RankItemData(int id, int v, int r) : rank(r), countryID(id), vote(v) {}

    // 1 = best; a position, so equal votes still get different ranks.
    int rank = 0;
    int countryID = 0;
    int vote = 0;

    bool operator==(const RankItemData&) const = default;
};
