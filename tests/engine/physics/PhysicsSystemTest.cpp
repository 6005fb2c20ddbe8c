// Colliders in a real engine: poses follow the nodes, contacts arrive as OnTriggerEnter after the
// physics step, ray casts answer with components.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/NodeTweens.h"

using engine::BoxCollider;
using engine::Collider;
using engine::Engine;
using engine::Handle;
using engine::Layers;
using engine::Node;
using engine::Physics;
using engine::Rigidbody;
using engine::SphereCollider;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

using Log = std::vector<std::string>;

// Writes "node:other node" for every contact it is told about, then runs its action.
class Probe : public engine::Component {
public:
    explicit Probe(Log& log) : log_(log) {}
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        log_.push_back(node().name() + ":" + other.node().name());
        if (onEnter) {
            onEnter(other);
        }
    }

private:
    Log& log_;
};

class PhysicsSystemTest : public testing::Test {
protected:
    PhysicsSystemTest() { Restart(); }

    // A fresh engine, so that the world's order of pairs is the order of creation again.
    void Restart() {
        engine.reset();
        engine = std::make_unique<Engine>();
        engine->time().fixedDeltaTime = 0.02f;
        log.clear();
    }

    // The player's shape: a body node with the Rigidbody, the sphere on a child model node.
    Node* Ball(const glm::vec3& at) {
        Node* body = Node::Create("Player");
        body->AddComponent<Rigidbody>();
        body->AddComponent<Probe>(log);
        body->SetPosition(at);
        Node* model = Node::Create("Model", body);
        model->AddComponent<SphereCollider>(glm::vec3(0.0f), 0.5f);
        model->AddComponent<Probe>(log);
        return body;
    }

    Node* TriggerBox(std::string name, const glm::vec3& at, float size = 0.5f, Node* parent = nullptr) {
        Node* box = Node::Create(std::move(name), parent);
        box->SetPosition(at);
        box->AddComponent<BoxCollider>(glm::vec3(0.0f), glm::vec3(size))->SetIsTrigger(true);
        box->AddComponent<Probe>(log);
        return box;
    }

    // One frame holding exactly one fixed step.
    void Frame() { engine->Step(0.02); }

    std::unique_ptr<Engine> engine;
    Log log;
};

TEST_F(PhysicsSystemTest, AFastBallEntersAThinTriggerOnBothSidesAndOnItsBody) {
    Node* ball = Ball({0, 0.5f, 0});
    TriggerBox("Cube", {0, 0.5f, 2.5f});
    Frame();
    ball->SetPosition({0, 0.5f, 5}); // straight through the box within one step
    Frame();
    EXPECT_THAT(log, ElementsAre("Model:Cube", "Player:Cube", "Cube:Model"));
}

TEST_F(PhysicsSystemTest, ContactsEnterOncePerOverlap) {
    Node* ball = Ball({0, 0.5f, 0});
    TriggerBox("Cube", {0, 0.5f, 1.5f}, 1.0f);
    for (int i = 0; i < 20; ++i) { // into the box and on while touching it
        ball->Translate({0, 0, 0.1f});
        Frame();
    }
    EXPECT_EQ(log.size(), 3u);
    ball->SetPosition({0, 0.5f, -3}); // away (this step still sweeps from inside), then back in
    Frame();
    Frame();
    ball->SetPosition({0, 0.5f, 1.5f});
    Frame();
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(PhysicsSystemTest, ADisabledColliderGetsNothingUntilItIsEnabledAgain) {
    const std::vector<std::pair<std::string, std::function<void(Node&, bool)>>> switches = {
        {"collider", [](Node& n, bool on) { n.GetComponent<BoxCollider>()->SetEnabled(on); }},
        {"node", [](Node& n, bool on) { n.SetActive(on); }},
    };
    for (const auto& [what, turn] : switches) {
        log.clear();
        Node* ball = Ball({0, 0.5f, 0});
        Node* cube = TriggerBox("Cube", {0, 0.5f, 0});
        turn(*cube, false);
        Frame();
        Frame();
        EXPECT_THAT(log, IsEmpty()) << what;
        EXPECT_EQ(engine->physics().colliderCount(), 1u) << what; // the ball's alone
        turn(*cube, true);                                        // still overlapping: a fresh enter
        Frame();
        EXPECT_EQ(log.size(), 3u) << what;
        engine::DestroyImmediate(ball);
        engine::DestroyImmediate(cube);
    }
}

TEST_F(PhysicsSystemTest, StaticCollidersNeverTouchUntilOneGetsARigidbody) {
    Node* sphere = Node::Create("Sphere");
    sphere->AddComponent<SphereCollider>();
    sphere->AddComponent<Probe>(log);
    TriggerBox("Cube", {0, 0, 0});
    Frame();
    EXPECT_THAT(log, IsEmpty());

    sphere->AddComponent<Rigidbody>();
    Frame();
    EXPECT_THAT(log, ElementsAre("Sphere:Cube", "Cube:Sphere"));

    // Two colliders of one body do not report each other.
    log.clear();
    Node* shield = TriggerBox("Shield", {0, 0, 0}, 1.0f, sphere);
    Frame();
    EXPECT_THAT(log, ElementsAre("Cube:Shield", "Shield:Cube", "Sphere:Cube"));
    EXPECT_EQ(shield->GetComponent<Collider>()->attachedRigidbody(), sphere->GetComponent<Rigidbody>());
}

TEST_F(PhysicsSystemTest, DestroyingInsideOnTriggerEnterIsSafe) {
    struct Case {
        std::string name;
        bool immediate;
        bool destroyBall; // else the first cube
        Log expected;
    };
    const Case cases[] = {
        // The cube's own call and the body's are dropped: the cube left the world.
        {"cube now", true, false, {"Model:Cube1", "Model:Cube2", "Player:Cube2", "Cube2:Model"}},
        // A destroy at the end of the frame lets this step's calls finish.
        {"cube later",
         false,
         false,
         {"Model:Cube1", "Player:Cube1", "Cube1:Model", "Model:Cube2", "Player:Cube2", "Cube2:Model"}},
        // The ball's whole tree goes: nothing more for either cube.
        {"ball now", true, true, {"Model:Cube1"}},
    };
    for (const Case& c : cases) {
        Restart();
        Node* ball = Ball({0, 0.5f, 0});
        Handle<Node> cube1 = TriggerBox("Cube1", {0, 0.5f, 0.2f});
        Handle<Node> cube2 = TriggerBox("Cube2", {0, 0.5f, -0.2f});
        Handle<Node> ballHandle = ball;
        bool fired = false;
        ball->Find("Model")->GetComponent<Probe>()->onEnter = [&](Collider&) {
            if (fired) {
                return;
            }
            fired = true;
            Node* victim = c.destroyBall ? ballHandle.Get() : cube1.Get();
            c.immediate ? engine::DestroyImmediate(victim) : engine::Destroy(victim);
        };
        Frame();
        EXPECT_EQ(log, c.expected) << c.name;
        Frame(); // the freed memory goes now; nothing may touch it
        EXPECT_EQ(log, c.expected) << c.name;
        EXPECT_EQ(cube1.Get() == nullptr, !c.destroyBall) << c.name;
        for (Node* n : {ballHandle.Get(), cube1.Get(), cube2.Get()}) {
            engine::DestroyImmediate(n);
        }
        EXPECT_EQ(engine->physics().colliderCount(), 0u) << c.name;
    }
}

TEST_F(PhysicsSystemTest, RaycastTakesTheNearestColliderOnTheMaskedLayers) {
    const int cubeCell = Layers::NameToLayer("CubeCell");
    TriggerBox("Near", {0, 0.5f, 5}, 1.0f); // Default layer
    TriggerBox("Middle", {0, 0.5f, 8}, 1.0f)->SetLayer(cubeCell);
    TriggerBox("Far", {0, 0.5f, 12}, 1.0f)->SetLayer(cubeCell);
    Frame(); // the layers reach the world at the step

    auto hit = Physics::Raycast({0, 0.5f, 0}, {0, 0, 2}, 20.0f, Layers::Mask({"CubeCell"}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->node().name(), "Middle");
    EXPECT_FLOAT_EQ(hit->distance, 7.5f);
    EXPECT_NEAR(hit->point.z, 7.5f, 1e-5f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-5f);

    EXPECT_EQ(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 20.0f)->collider->node().name(), "Near");
    EXPECT_FALSE(Physics::Raycast({0, 0.5f, 0}, {0, 0, 1}, 7.0f, Layers::Mask({"CubeCell"})).has_value());
    EXPECT_FALSE(Physics::Raycast({1, 0.5f, 0}, {0, 0, 1}, 20.0f).has_value()); // the next lane is clear
    std::vector<std::string> all;
    for (const auto& h : Physics::RaycastAll({0, 0.5f, 0}, {0, 0, 1}, 20.0f, Layers::Mask({"CubeCell"}))) {
        all.push_back(h.collider->node().name());
    }
    EXPECT_THAT(all, ElementsAre("Middle", "Far"));
}

TEST_F(PhysicsSystemTest, PosesAndLayersFollowTheNodesAtTheStep) {
    // A static box under a moving parent, as on a swinging figure.
    Node* figure = Node::Create("Figure");
    Node* arm = TriggerBox("Arm", {0, 0.5f, 10}, 1.0f, figure);
    figure->SetPosition({2, 0, 0});
    EXPECT_FALSE(Physics::Raycast({2, 0.5f, 0}, {0, 0, 1}, 20.0f).has_value()); // not synced yet
    Frame();
    auto hit = Physics::Raycast({2, 0.5f, 0}, {0, 0, 1}, 20.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->node().name(), "Arm");
    EXPECT_EQ(engine->physics().posesSynced(), 1u);

    Frame(); // nothing moved: nothing to push
    EXPECT_EQ(engine->physics().posesSynced(), 0u);

    arm->SetLayer(Layers::NameToLayer("CubeCell"));
    arm->SetLocalScale(glm::vec3(2.0f));
    Frame();
    hit = Physics::Raycast({2, 0.5f, 0}, {0, 0, 1}, 20.0f, Layers::Mask({"CubeCell"}));
    ASSERT_TRUE(hit.has_value());
    EXPECT_FLOAT_EQ(hit->distance, 9.0f);

    // A static collider brought onto a ball still reports the contact.
    Node* ball = Ball({0, 0.5f, -20});
    Frame();
    figure->SetPosition({0, 0, -30});
    Frame();
    EXPECT_THAT(log, ElementsAre("Arm:Model", "Model:Arm", "Player:Arm"));
    EXPECT_THAT(Physics::OverlapSphere(ball->position(), 0.1f, Layers::Mask({"Default"})),
                ElementsAre(ball->Find("Model")->GetComponent<Collider>()));
}

// The frame order with the engine's own hooks: FixedUpdate, the physics step's contacts, Update,
// routines, tweens, LateUpdate.
TEST_F(PhysicsSystemTest, ContactsAndTweensRunAtTheirPlacesInTheFrame) {
    class Stages : public engine::Component {
    public:
        explicit Stages(Log& l) : log(l) {}
        Log& log;
        void FixedUpdate() override { log.push_back("FixedUpdate"); }
        void Update() override {
            log.push_back("Update");
            if (!started) {
                started = true;
                StartRoutine(Resume());
            }
        }
        void LateUpdate() override { log.push_back("LateUpdate"); }
        void OnTriggerEnter(Collider&) override { log.push_back("OnTriggerEnter"); }
        engine::Routine Resume() {
            co_await engine::NextFrame();
            log.push_back("Routine");
        }
        bool started = false;
    };
    Node* ball = Ball({0, 0.5f, -5});
    ball->AddComponent<Stages>(log);
    TriggerBox("Cube", {0, 0.5f, 0});
    engine::DOMoveZ(*ball, 0.0f, 0.02f); // brings the ball onto the cube in the first frame
    Node* flag = Node::Create("Flag");
    engine::DOScale(*flag, 2.0f, 10.0f).OnUpdate([&] { log.push_back("Tween"); });
    Frame();
    log.clear();
    Frame();
    EXPECT_THAT(log, ElementsAre("FixedUpdate", "Model:Cube", "Player:Cube", "OnTriggerEnter", "Cube:Model",
                                 "Update", "Routine", "Tween", "LateUpdate"));
}

} // namespace
