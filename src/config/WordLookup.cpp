/*
 * Looks a word up through the current CfgMgr; with no manager or no row, the result is "#" and the
 * id, such as "#371".
 */
#include "config/WordLookup.h"

#include <set>

#include <fmt/format.h>

#include "config/CfgMgr.h"
#include "engine/Log.h"

std::string WordLookup::RawWord(int wordId) {
    CfgMgr* cfg = CfgMgr::Instance.Get();
    const auto row = cfg != nullptr ? cfg->Get<UIWordCfg>(CfgType::UIWord, wordId) : nullptr;
    if (row != nullptr) {
        return row->Word;
    }
    // Main thread only, like every UI text.
    static std::set<int> warned;
    // The insert succeeds only the first time an id is seen, which keeps repeated lookups from
    // logging again.
    if (warned.insert(wordId).second) {
        engine::Log::Warning(fmt::format("UI word {} has no row in the word table", wordId));
    }
    return "#" + std::to_string(wordId);
}
