#pragma once
// What a player can see and press of the UI at this moment: a snapshot of every root canvas,
// walked as the renderer draws it (bottom canvas first, tree order inside), for the scripted
// player, the keyboard focus and tests.
//
// A text is shown when its node is active, the text is enabled, not empty and not fully
// transparent, its rect has a size, its centre lies on the screen and inside every mask above it,
// and nothing visible that takes presses is drawn over that centre (a pop-up's dim, a card):
// a hit drawn later than the text counts unless it belongs to the text's own widget (under the
// text's parent). An element is reachable when a touch at its centre would land on it or on
// something inside it: the topmost hit of the hit test there.

#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace engine {

class Engine;
class Graphic;
class Node;
class Text;

class UiQuery {
public:
    struct Shown {
        Node* node = nullptr;
        Text* text = nullptr;
        std::string label; // the text as shown, trimmed
        Rect box;          // screen pixels, origin bottom-left
        int drawIndex = 0; // later is on top
    };

    explicit UiQuery(const Engine& engine);

    // Every shown text, in reading order: rows from the top, then left to right.
    const std::vector<Shown>& texts() const& { return texts_; }
    // Not on a temporary query: its texts would be gone before a loop over them ends.
    const std::vector<Shown>& texts() const&& = delete;
    // The shown texts whose label is exactly this one.
    std::vector<const Shown*> TextsShowing(const std::string& label) const;

    // The topmost node a touch at this screen point lands on (null when none).
    Node* TopAt(const glm::vec2& point) const;
    // The topmost hit at the element's centre when that is not the element or inside it (null when
    // a touch there reaches it, or when nothing is there at all).
    Node* CoveringAt(Node& element) const;
    // Whether a touch at the element's centre reaches it: the element is active, has a size, lies
    // on the screen and the topmost hit at its centre is it or inside it. Needs no snapshot.
    static bool Reachable(const Engine& engine, Node& element);
    bool Reachable(Node& element) const { return Reachable(engine_, element); }
    // The active nodes named so whose centres a touch reaches, in reading order.
    std::vector<Node*> ReachableNamed(const std::string& name) const;
    // Every element whose centre a touch reaches and that passes `take`, in reading order.
    template <class F> std::vector<Node*> ReachableWhere(F&& take) const {
        std::vector<Node*> out;
        for (Node* n : elements_) {
            if (take(*n) && Reachable(*n)) {
                out.push_back(n);
            }
        }
        SortForReading(out);
        return out;
    }

    // The element's box on the screen (an empty rect without a RectTransform).
    static Rect ScreenBox(Node& element);
    // "Scene/Parent/Child": the node's path from its root, after the name of its scene.
    static std::string PathOf(const Node& node);
    // Removes white space at both ends.
    static std::string Trim(const std::string& s);

private:
    struct Drawn {
        Graphic* graphic = nullptr;
        Node* node = nullptr;
        Rect box;
        bool clipped = false;
        Rect clip;
    };
    void Walk(Node& n, const RectTransform::Frame& parent, const glm::mat4& between, bool clipped, Rect clip);
    void Record(RectTransform& rt, const RectTransform::Frame& frame, bool& clipped, Rect& clip);
    int DrawIndexOf(const Graphic* g) const;
    static bool OnScreen(const Rect& box);
    static void SortForReading(std::vector<Node*>& nodes);

    const Engine& engine_;
    std::vector<Drawn> drawn_;
    std::unordered_map<const Graphic*, int> drawIndex_;
    std::vector<Node*> elements_; // every active element under a root canvas, in tree order
    std::vector<Shown> texts_;
};

} // namespace engine
