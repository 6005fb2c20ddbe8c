/*
 * Checks the plain data behind the drawing, with no engine or window: the offset that bends the
 * world, materials and their files, the built meshes, and the quality levels. Each test stands
 * alone and makes its own objects, except that the quality level is shared by the whole process
 * and has to be reset. Where bad input is accepted with a fallback, a LogCapture made beforehand
 * counts the messages it causes.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/Quality.h"
#include "engine/render/WorldBend.h"
#include "support/TempDir.h"

#include <fstream>

namespace engine {
namespace {

TEST(WorldBend, OffsetGrowsWithTheSquareOfTheDistanceAheadAndFollowsTheSigns) {
    WorldBend bend;
    bend.SetBend(1.0f, -2.0f);
    EXPECT_FLOAT_EQ(bend.Offset(100.0f).x, 5.0f); // a size of 1 moves 100 units ahead by 5
    EXPECT_FLOAT_EQ(bend.Offset(100.0f).y, -10.0f);
    // Half the distance gives a quarter of the offset: 5 / 4 = 1.25.
    EXPECT_FLOAT_EQ(bend.Offset(50.0f).x, 1.25f);
    EXPECT_EQ(bend.Offset(-20.0f), glm::vec2(0.0f)); // nothing behind the camera bends

    // Relative to the camera's own axes: looking along -x, "right" is +z.
    const glm::vec3 p =
        bend.BentPoint({-110.0f, 0.0f, 0.0f}, {-10.0f, 0.0f, 0.0f}, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    // The point is 100 ahead of a camera at x -10, so it gets the offset for 100: 5 along right
    // and -10 along up. Its distance ahead does not change.
    EXPECT_NEAR(p.z, 5.0f, 1e-4f);
    EXPECT_NEAR(p.y, -10.0f, 1e-4f);
    EXPECT_NEAR(p.x, -110.0f, 1e-4f);
}

TEST(Material, ColoursByNameWithWhiteDefaultsAndOneTextureSlot) {
    Material m;
    EXPECT_EQ(m.GetColor("_Color"), Color::White());
    EXPECT_EQ(m.GetColor("_Tint"), Color::White());
    EXPECT_EQ(m.GetColor("_Emission"), Color::Clear());
    m.SetColor("_Color", {0.5f, 1.0f, 1.0f, 1.0f});
    m.SetColor("_Tint", {1.0f, 0.5f, 1.0f, 1.0f});
    m.SetColor("_Emission", {0.1f, 0.2f, 0.3f, 1.0f});
    // The two colours are multiplied channel by channel: 0.5 * 1, 1 * 0.5, 1 * 1. Emission has no
    // part in it.
    EXPECT_EQ(m.drawColor(), (Color{0.5f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(m.GetColor("_Emission"), (Color{0.1f, 0.2f, 0.3f, 1.0f}));

    LogCapture log;
    m.SetTexture("_MainTex", "Game/RoadSkin/1/road");
    // Any slot but the main one is refused with a warning, and the main texture stays as it was.
    m.SetTexture("_BumpMap", "Game/bump");
    EXPECT_EQ(m.mainTexture(), "Game/RoadSkin/1/road");
    EXPECT_EQ(m.GetTexture("_BumpMap"), "");
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST(Material, LoadsASkyFileAndGivesThePlaceholderForBadOnes) {
    testsupport::TempDir dir;
    // Opening a file for writing does not create its folders, so they must exist first. Each
    // stream below is a temporary that closes at the end of its statement, so the text is on disk
    // before Load reads it.
    std::filesystem::create_directories(dir.Path() / "Game/Skybox");
    std::ofstream(dir.File("Game/Skybox/4.json"))
        << R"({"_Tint": [0.25, 0.5, 1.0], "_MainTex": "Game/Sky/4"})";
    std::ofstream(dir.File("Game/Skybox/5.json")) << "not json";
    const Resources resources(dir.Path());

    const Material sky = Material::Load(resources, "Game/Skybox/4");
    // The file gives three numbers; alpha is filled in as 1.
    EXPECT_EQ(sky.tint(), (Color{0.25f, 0.5f, 1.0f, 1.0f}));
    EXPECT_EQ(sky.mainTexture(), "Game/Sky/4");

    LogCapture log;
    // A file that does not parse and one that does not exist end the same way: the placeholder,
    // and one error each.
    EXPECT_EQ(Material::Load(resources, "Game/Skybox/5").color(), Material::Placeholder().color());
    EXPECT_EQ(Material::Load(resources, "Game/Skybox/9").color(), Material::Placeholder().color());
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Material not found: Game/Skybox/9"));
}

TEST(MeshData, EveryMeshFitsTheUnitBoxAndItsTrianglesFaceOutwards) {
    for (int k = 0; k < kMeshKindCount; ++k) {
        SCOPED_TRACE(k);
        // The cast relies on the mesh kinds being numbered from 0 without gaps up to
        // kMeshKindCount.
        const MeshData d = MeshData::Build(static_cast<Mesh>(k));
        ASSERT_FALSE(d.indices.empty());
        // The loop below reads three indices at a time and would run past the end on a leftover
        // one.
        ASSERT_EQ(d.indices.size() % 3, 0u);
        for (const MeshVertex& v : d.vertices) {
            // Measures how far a vertex sticks out of the box: 0.7 on an axis gives 0.2, while 0.3
            // gives -0.2, raised to 0. The small allowance is for rounding.
            EXPECT_LE(glm::length(glm::max(glm::abs(v.position) - 0.5f, 0.0f)), 1e-5f);
        }
        for (size_t i = 0; i < d.indices.size(); i += 3) {
            const auto& a = d.vertices[d.indices[i]];
            const auto& b = d.vertices[d.indices[i + 1]];
            const auto& c = d.vertices[d.indices[i + 2]];
            const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
            // Front by the right-hand rule agrees with the vertex normals.
            EXPECT_GT(glm::dot(n, a.normal + b.normal + c.normal), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(Quality, LevelsAreClampedAndMultisamplingWaitsForAnExpensiveChange) {
    Quality::Reset();
    LogCapture log;
    Quality::SetQualityLevel(9);
    EXPECT_EQ(Quality::QualityLevel(), 6);
    Quality::SetQualityLevel(-1);
    EXPECT_EQ(Quality::QualityLevel(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);

    Quality::SetQualityLevel(6, false);
    EXPECT_EQ(Quality::Current().drawDistance, Quality::Preset(6).drawDistance);
    // Level 0 was set just before, and its sample count stays in force while the draw distance has
    // already changed.
    EXPECT_EQ(Quality::Current().msaaSamples, Quality::Preset(0).msaaSamples);
    // The level is already 6, so this call must not be skipped as no change: it brings in the
    // samples held back above.
    Quality::SetQualityLevel(6, true);
    EXPECT_EQ(Quality::Current().msaaSamples, Quality::Preset(6).msaaSamples);
    // Higher levels never draw less.
    for (int level = 1; level <= Quality::kHighest; ++level) {
        EXPECT_GE(Quality::Preset(level).drawDistance, Quality::Preset(level - 1).drawDistance);
        EXPECT_GE(Quality::Preset(level).renderScale, Quality::Preset(level - 1).renderScale);
    }
    // The level outlives this test, and later ones in the same process would start from it.
    Quality::Reset();
}

} // namespace
} // namespace engine
