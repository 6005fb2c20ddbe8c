// The sample screen, built headless: every picture it names is made by the build, and every word
// it shows has a row in each language's interface table.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "scenes/UiSampleScene.h"
#include "ui/common/UIWordItem.h"

namespace {

// Calls f on a node before its children, down the whole tree.
void Walk(engine::Node& n, const std::function<void(engine::Node&)>& f) {
    f(n);
    for (int i = 0; i < n.ChildCount(); ++i) {
        Walk(*n.GetChild(i), f);
    }
}

TEST(UiSampleScene, ItsPicturesExistAndItsWordsHaveRowsInEveryLanguage) {
    engine::Engine engine;
    RegisterUiSampleScene();
    ASSERT_TRUE(engine::SceneManager::IsRegistered("UiSample"));
    engine::SceneManager::LoadScene("UiSample");
    engine.Step(1.0 / 60.0);
    engine::Node* root = nullptr;
    for (engine::Node* n : engine::SceneManager::ActiveScene()->GetRootNodes()) {
        // If several roots had this name, the last one would be taken.
        root = n->name() == "UIRoot" ? n : root;
    }
    ASSERT_NE(root, nullptr);

    // Sets, so a picture or word used in many places is looked up once.
    std::set<std::string> sprites;
    std::set<int> words;
    Walk(*root, [&](engine::Node& n) {
        if (auto* image = n.GetComponent<engine::Image>(); image != nullptr && !image->sprite().empty()) {
            sprites.insert(image->sprite());
            // A sliced image is stretched between its borders, so its picture must define them.
            if (image->type == engine::Image::Type::Sliced) {
                EXPECT_TRUE(image->sliceBorder().has_value()) << image->sprite() << " has no slice borders";
            }
        }
        if (auto* word = n.GetComponent<UIWordItem>()) {
            words.insert(word->wordId);
        }
    });
    // Guards against a walk that finds little or nothing: the checks below would then pass without
    // testing anything. At least 21 different pictures are needed.
    EXPECT_GT(sprites.size(), 20u);
    for (const std::string& sprite : sprites) {
        EXPECT_TRUE(engine::Resources::Global().ResolveFile(sprite, {".png"}).has_value()) << sprite;
    }
    EXPECT_GE(words.size(), 10u);
    for (const char* language : {"English", "Chinese", "Japanese"}) {
        const auto text =
            engine::Resources::Global().LoadText(std::string("Cfg/Language/") + language + "/界面文字配置表");
        ASSERT_TRUE(text);
        const auto table = engine::ParseJson(*text);
        ASSERT_TRUE(table);
        std::set<int> ids;
        for (const auto& row : *table) {
            // The tables hold the ID as text. std::stoi throws on text that does not begin with a
            // number, which fails the test.
            ids.insert(std::stoi(row["ID"].get<std::string>()));
        }
        for (int id : words) {
            // Only the row's presence is checked, not its wording.
            EXPECT_TRUE(ids.count(id)) << language << " has no word " << id;
        }
    }
}

} // namespace
