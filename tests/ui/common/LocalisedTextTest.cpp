// Words on labels, lists, language pictures and the tip text, through real table loads.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/UsedWordIds.h"
#include "engine/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "framework/EventClass.h"
#include "profile/UserManager.h"
#include "support/CfgFixture.h"
#include "ui/common/UIWordItem.h"
#include "ui/common/WordTips.h"
#include "ui/spare/ImgWordItem.h"
#include "ui/spare/UIWordItemList.h"

namespace {

// Checks that labels, lists, language pictures and the tip text follow the chosen language, on
// small tables the fixture writes before it creates the config manager. A change goes through the
// hub: ChangeLanguageID reloads the tables and refreshes what listens within the same call, so the
// tests look at the result without another step. New labels and pictures do need one step first,
// to start. A second fixture loads the shipped word tables without a hub and checks their wording.
class LocalisedText : public testsupport::CfgFixture {
protected:
    LocalisedText() {
        WriteMinimalTables();
        // Word 2 holds a backslash and "n"; word 3 exists in English only.
        for (const char* lan : {"English", "Chinese", "Japanese"}) {
            // Both backslashes of the raw string reach the JSON, where they stand for one, so the
            // loaded word is "a", a backslash, "n", "b". The array stays open here so that a row
            // can still be added.
            std::string rows = fmt::format(R"~([{{"ID":"1","Word":"{}"}},{{"ID":"2","Word":"a\\nb"}})~", lan);
            if (std::string(lan) == "English") {
                rows += R"~(,{"ID":"3","Word":"only"})~";
            }
            WriteLanguageTable(lan, "界面文字配置表", rows + "]");
        }
        // The tables must be written before this call: some tests read a word straight after the
        // fixture, with no load of their own.
        cfg = CreateCfgMgr();
        // The hub without its load: only languageID and ChangeLanguageID are used here.
        hubNode = engine::Node::Create("Hub");
        // Switched off before the component is added, so that UserManager never sits on an active
        // node and its start does not run.
        hubNode->SetActive(false);
        hub = hubNode->AddComponent<UserManager>();
        // The pointer is set by hand because the hub never starts here.
        UserManager::Ins = hub;
    }
    // Ins is static and outlives the fixture. It is cleared before the base fixture is torn down,
    // so the next test cannot find a hub that is gone.
    ~LocalisedText() override { UserManager::Ins = nullptr; }

    // The word id is set after the component is added but before the next step, which is when the
    // item starts and fills the text. Until then the text is empty.
    engine::Text* Label(int wordId, engine::Node* parent = nullptr) {
        engine::Node* n = engine::Node::Create("Label", parent);
        auto* text = n->AddComponent<engine::Text>();
        n->AddComponent<UIWordItem>()->wordId = wordId;
        return text;
    }

    CfgMgr* cfg = nullptr;
    engine::Node* hubNode = nullptr;
    UserManager* hub = nullptr;
};

TEST_F(LocalisedText, LabelShowsItsWordAtStartAndFollowsTheLanguage) {
    engine::Text* label = Label(1);
    engine::Text* raw = Label(2);
    engine.Step(0.016);
    EXPECT_EQ(label->text(), "English");
    EXPECT_EQ(raw->text(), "a\nb"); // the table's backslash and "n" is a line break on labels too

    // No step follows: the reload and the label's refresh are both done when this call returns.
    hub->ChangeLanguageID(LocalLanguage::Japanese);
    EXPECT_EQ(hub->languageID, LocalLanguage::Japanese);
    EXPECT_EQ(CommonFunc::GetUseLanguage(), LocalLanguage::Japanese);
    EXPECT_EQ(label->text(), "Japanese");
    // Texts take the Japanese faces and line breaks from the same reload on.
    EXPECT_EQ(engine::CurrentTextLanguage(), engine::TextLanguage::Japanese);
}

TEST_F(LocalisedText, UIWordBreaksLinesAndAMissingRowShowsItsIdWithOneWarning) {
    EXPECT_EQ(CommonFunc::UIWord(2), "a\nb");
    EXPECT_EQ(hub->GetWordWithID(2), "a\nb");

    hub->ChangeLanguageID(LocalLanguage::Chinese);
    // The capture opens before anything asks for word 3. The label, UIWord and GetWordWithID then
    // ask for it in Chinese, and again after the change to Japanese, yet one warning is expected
    // for them all.
    engine::LogCapture log;
    engine::Text* label = Label(3);
    engine.Step(0.016);
    EXPECT_EQ(label->text(), "#3");
    EXPECT_EQ(CommonFunc::UIWord(3), "#3");
    EXPECT_EQ(hub->GetWordWithID(3), "#3");
    hub->ChangeLanguageID(LocalLanguage::Japanese);
    EXPECT_EQ(hub->GetWordWithID(3), "#3");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UI word 3 has no row in the word table"));
}

TEST_F(LocalisedText, ListRefreshesLabelsThatNeverStarted) {
    engine::Node* box = engine::Node::Create("Box");
    // Under an inactive box the label's item never starts, so it cannot have begun to listen for
    // itself. The list has to reach it through its items.
    box->SetActive(false);
    auto* list = box->AddComponent<UIWordItemList>();
    engine::Text* label = Label(1, box);
    list->items.push_back(label->node().GetComponent<UIWordItem>());
    engine.Step(0.016);
    EXPECT_EQ(label->text(), "");

    hub->ChangeLanguageID(LocalLanguage::Chinese);
    EXPECT_EQ(label->text(), "Chinese");
}

TEST_F(LocalisedText, TwoChangesReloadAndRefreshTwice) {
    engine::Text* label = Label(1);
    engine.Step(0.016);
    int refreshes = 0;
    // The event is static while the lambda refers to a local, so the connection must end with the
    // test. It is declared after the counter and therefore goes first.
    engine::ScopedConnection counter = EventClass::OnFinishLoadCfgs.Connect([&] { ++refreshes; });
    hub->ChangeLanguageID(LocalLanguage::Chinese);
    EXPECT_EQ(label->text(), "Chinese");
    hub->ChangeLanguageID(LocalLanguage::English);
    EXPECT_EQ(label->text(), "English");
    EXPECT_EQ(refreshes, 2);
}

TEST_F(LocalisedText, DestroyedLabelStopsListening) {
    engine::Text* label = Label(1);
    engine.Step(0.016);
    // Removes the node at once and not at some later step, so the reload below surely runs with
    // the label gone.
    engine::DestroyImmediate(&label->node());
    hub->ChangeLanguageID(LocalLanguage::Chinese); // must not touch the gone label
    // Shows that the reload did take place, so the test does not pass merely because nothing was
    // sent.
    EXPECT_EQ(CommonFunc::UIWord(1), "Chinese");
}

TEST_F(LocalisedText, LanguagePictureByIndexFallsBackToTheFirstAndSkipsChangesWhileDisabled) {
    engine::LogCapture quiet; // the pictures are names only: no size to read
    engine::Node* n = engine::Node::Create("Pic");
    auto* image = n->AddComponent<engine::Image>();
    auto* three = n->AddComponent<ImgWordItem>();
    // The order of the list is the order of the languages: English takes index 0, Chinese 1,
    // Japanese 2. The other picture has one entry, so for Japanese index 2 is past its end and
    // entry 0 is used.
    three->sprList = {"UI/en", "UI/cn", "UI/jp"};
    engine::Node* m = engine::Node::Create("Single");
    auto* singleImage = m->AddComponent<engine::Image>();
    m->AddComponent<ImgWordItem>()->sprList = {"UI/only"};
    engine.Step(0.016);
    EXPECT_EQ(image->sprite(), "UI/en");

    hub->ChangeLanguageID(LocalLanguage::Japanese);
    EXPECT_EQ(image->sprite(), "UI/jp");
    EXPECT_EQ(singleImage->sprite(), "UI/only");

    three->SetEnabled(false);
    hub->ChangeLanguageID(LocalLanguage::Chinese);
    three->SetEnabled(true);
    EXPECT_EQ(image->sprite(), "UI/jp"); // enabling again does not refresh
    // The language is already Chinese, and choosing it again still reloads and refreshes. That is
    // how the picture catches up with the change it missed while disabled.
    hub->ChangeLanguageID(LocalLanguage::Chinese);
    EXPECT_EQ(image->sprite(), "UI/cn");
}

TEST_F(LocalisedText, TipShowsTheTextAndPlaysUpFromTheStart) {
    engine::Node* tips = engine::Node::Create("Tips");
    engine::Node* child = engine::Node::Create("Anim", tips);
    auto* label = child->AddComponent<engine::Text>();
    auto* player = child->AddComponent<engine::Animator>();
    engine::AnimationClip up;
    up.name = "Up";
    up.curves.push_back(
        {"", engine::AnimationClip::Property::Alpha, {{0.0f, glm::vec3(0.0f)}, {1.0f, glm::vec3(1.0f)}}});
    player->AddClip(up);
    // Hidden beforehand, so that Show has to switch the child on before its animation can play.
    child->SetActive(false);
    auto* tip = tips->AddComponent<WordTips>();
    tip->contentText = label;
    // Instance is set as soon as the component is added, with no step in between.
    EXPECT_EQ(WordTips::Instance, tip);

    tip->Show(2);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(label->text(), "a\nb");
    EXPECT_TRUE(player->IsPlaying("Up"));
    EXPECT_FLOAT_EQ(player->time(), 0.0f);
}

// A language whose tables do not load is refused: the old words stay on screen, the old language is
// kept for the next start, and a hint in the old language says why.
TEST_F(LocalisedText, ALanguageWhoseTablesFailIsNotSwitchedTo) {
    WriteLanguageTable("English", "界面文字配置表",
                       fmt::format(R"~([{{"ID":"1","Word":"English"}},{{"ID":"{}","Word":"refused"}}])~",
                                   kLanguageRefusedWord));
    // The second row has an id that is not a number, which makes the whole Japanese load fail
    // although word 1 is fine.
    WriteLanguageTable("Japanese", "界面文字配置表", R"~([{"ID":"1","Word":"Japanese"},{"ID":"x"}])~");
    // The manager still holds the fixture's rows, so the English table is read again here. The
    // refusal hint must be in memory before the switch fails.
    ASSERT_TRUE(cfg->LoadConfigs());
    engine::Text* label = Label(1);
    engine.Step(0.016);
    std::vector<std::string> hints;
    engine::ScopedConnection hint =
        hub->OnHintEvent.Connect([&](const std::string& h) { hints.push_back(h); });
    engine::LogCapture log;

    EXPECT_FALSE(hub->ChangeLanguageID(LocalLanguage::Japanese));
    EXPECT_EQ(hub->languageID, LocalLanguage::English);
    EXPECT_EQ(CommonFunc::GetUseLanguage(), LocalLanguage::English);
    // The fallback of -1 is no language, so a match also proves that a value is stored.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UseLanguage", -1), static_cast<int>(LocalLanguage::English));
    // The refused load leaves no failed state behind: the English tables are in use again.
    EXPECT_FALSE(cfg->IsLoadFailed());
    EXPECT_EQ(label->text(), "English");
    EXPECT_EQ(CommonFunc::UIWord(1), "English"); // never "#1"
    EXPECT_EQ(hints, std::vector<std::string>{"refused"});
    EXPECT_EQ(engine::CurrentTextLanguage(), engine::TextLanguage::English);

    EXPECT_TRUE(hub->ChangeLanguageID(LocalLanguage::Chinese)); // another language still switches
    EXPECT_EQ(label->text(), "Chinese");
}

// The shipped word tables, read as the game reads them.
class ShippedWords : public testsupport::CfgFixture {
protected:
    ShippedWords() {
        WriteMinimalTables();
        for (const char* lan : {"English", "Chinese", "Japanese"}) {
            // Binary mode copies the bytes unchanged, without translating line ends.
            std::ifstream in(
                fmt::format("{}/Cfg/Language/{}/界面文字配置表.json", ROLLWAY_DEFAULT_ASSETS_DIR, lan),
                std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            WriteLanguageTable(lan, "界面文字配置表", text.str());
        }
        cfg = CreateCfgMgr();
    }
    // The language must be set before the load, which picks its tables by it. A failed ASSERT
    // leaves just this helper, and the calling test goes on.
    void Use(LocalLanguage lan) {
        CommonFunc::SetUseLanguage(lan);
        ASSERT_TRUE(cfg->LoadConfigs());
    }
    CfgMgr* cfg = nullptr;
};

// The English ending goes by the last digit, except that 11, 12 and 13 take "th", also after a
// hundred: 21 gives "21st" and 123 "123rd", but 111 gives "111th". Chinese and Japanese use one
// form for any place tested.
TEST_F(ShippedWords, APlaceIsWrittenAsEachLanguageWritesIt) {
    struct Case {
        LocalLanguage lan;
        int place;
        const char* shown;
    };
    for (const Case c : {Case{LocalLanguage::English, 1, "1st"}, Case{LocalLanguage::English, 2, "2nd"},
                         Case{LocalLanguage::English, 3, "3rd"}, Case{LocalLanguage::English, 4, "4th"},
                         Case{LocalLanguage::English, 11, "11th"}, Case{LocalLanguage::English, 12, "12th"},
                         Case{LocalLanguage::English, 13, "13th"}, Case{LocalLanguage::English, 21, "21st"},
                         Case{LocalLanguage::English, 22, "22nd"}, Case{LocalLanguage::English, 111, "111th"},
                         Case{LocalLanguage::English, 123, "123rd"}, Case{LocalLanguage::Chinese, 3, "第3名"},
                         Case{LocalLanguage::Chinese, 21, "第21名"}, Case{LocalLanguage::Japanese, 3, "3位"},
                         Case{LocalLanguage::Japanese, 12, "12位"}}) {
        SCOPED_TRACE(c.shown);
        Use(c.lan);
        EXPECT_EQ(CommonFunc::Ordinal(c.place), c.shown);
    }
}

TEST_F(ShippedWords, ALabelAndItsNumberTakeTheLanguagesColon) {
    struct Case {
        LocalLanguage lan;
        const char* shown;
    };
    for (const Case c : {Case{LocalLanguage::English, "Rank: 3"}, Case{LocalLanguage::Chinese, "名次：3"},
                         Case{LocalLanguage::Japanese, "順位：3"}}) {
        SCOPED_TRACE(c.shown);
        Use(c.lan);
        // The label and value stay the same and just the joint differs: English has a colon and a
        // space, the others a full-width colon with no space.
        EXPECT_EQ(CommonFunc::LabelValue(8, "3"), c.shown);
    }
}

// English words never carry the full-width colon or a "\n" left as two characters, and every word of
// a "{0}" form has its place for the value in each language.
TEST_F(ShippedWords, NoEnglishWordHasAFullWidthColonAndNoWordALiteralBackslashN) {
    for (const auto lan : {LocalLanguage::English, LocalLanguage::Chinese, LocalLanguage::Japanese}) {
        Use(lan);
        for (const auto& [id, row] : cfg->uiWordCfgDic) {
            SCOPED_TRACE(id);
            EXPECT_EQ(row->Word.find("\\n"), std::string::npos);
            if (lan == LocalLanguage::English) {
                EXPECT_EQ(row->Word.find("："), std::string::npos);
            }
        }
        // Word 38 must hold a real line break, so the check above cannot be met by dropping the
        // break altogether.
        EXPECT_EQ(CommonFunc::UIWord(38).find('\n') != std::string::npos, true);
        for (int id : {kRaceLevelWord, kSpinPriceWord, kUnlockTitleWord, kJoinTitleWord, kVoteTitleWord,
                       kOrdinalStWord, kOrdinalNdWord, kOrdinalRdWord, kOrdinalThWord}) {
            // A translation without the mark would show its text and lose the number or name put
            // into it.
            EXPECT_NE(CommonFunc::UIWord(id).find("{0}"), std::string::npos) << id;
        }
    }
}

} // namespace
