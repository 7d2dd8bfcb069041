// Scene objects, lifecycle order, activation, lookup, templates, destruction and scene loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object_store.hpp"
#include "engine/runtime.hpp"
#include "support/runtime_fixture.hpp"

using engine::Component;
using engine::GameObject;
using testing_support::RuntimeTest;

namespace {

// Components that write their lifecycle calls into one shared list let the tests check what the
// runtime calls and in which order. Recorder appends its label and the callback name to gCalls,
// which the fixture empties before each test. Tests either fill a live scene, where components
// wake as they are added, or register a builder, whose objects wake once it has returned. Deferred
// work such as destruction and scene loads shows only after Frames has run.
std::vector<std::string> gCalls;

// Cloneable lets Instantiate copy this component with its fields. The callbacks read label at the
// moment they run, so calls made before a test sets it are logged under "r".
class Recorder : public engine::Cloneable<Recorder> {
public:
    std::string label = "r";
    Recorder* buddy = nullptr;  // a reference remapped on copy
    GameObject* other = nullptr;

protected:
    void Awake() override { gCalls.push_back(label + ".Awake"); }
    void OnEnable() override { gCalls.push_back(label + ".OnEnable"); }
    void Start() override { gCalls.push_back(label + ".Start"); }
    void Update() override { gCalls.push_back(label + ".Update"); }
    void LateUpdate() override { gCalls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { gCalls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { gCalls.push_back(label + ".OnDestroy"); }

public:
    // Without this step a copy would still point at the objects of its original.
    void RemapReferences(const engine::CloneMap& map) override {
        buddy = map.Remap(buddy);
        other = map.Remap(other);
    }
};

class SceneRuntimeTest : public RuntimeTest {
protected:
    // The list is global, so entries of an earlier test would otherwise remain.
    void SetUp() override { gCalls.clear(); }
    /// Loads scene "A" (path scenes/a), two objects with recorders labelled `first` and `second`, and
    /// registers an empty "B" (scenes/b) to load next; gives A's two objects.
    std::pair<GameObject*, GameObject*> LoadTwoObjectsBeforeAnEmptyScene(const std::string& first,
                                                                         const std::string& second) {
        // The labels are captured by value because the registered builder outlives this call. They
        // are set inside the builder, before the objects wake, so even Awake is logged under the
        // right name.
        rt->scenes().Register("A", "scenes/a", [first, second](engine::Scene& s, std::string&) {
            s.CreateObject(first)->AddComponent<Recorder>()->label = first;
            s.CreateObject(second)->AddComponent<Recorder>()->label = second;
            return true;
        });
        rt->scenes().Register("B", "scenes/b", [](engine::Scene&, std::string&) { return true; });
        EXPECT_TRUE(rt->scenes().LoadSceneNow("A"));
        // Roots stand in creation order, so index 0 is the object named first.
        const auto& roots = rt->scenes().GetActiveScene()->roots();
        return {roots[0], roots[1]};
    }
};

TEST_F(SceneRuntimeTest, LifecycleRunsInOrderOnce) {
    auto& scene = EmptyScene();
    // The scene is already live, so Awake and OnEnable run inside AddComponent, while Start waits
    // for the first frame.
    auto* r = scene.CreateObject("a")->AddComponent<Recorder>();
    Frames(2);
    // Only marks the object: it still gets the Update and LateUpdate of the third frame, then
    // OnDisable and OnDestroy at the end of it.
    rt->Destroy(r->gameObject());
    EXPECT_EQ(gCalls.back(), "r.LateUpdate") << "destruction waits for the end of the frame";
    Frames(1);
    const std::vector<std::string> expected{"r.Awake",      "r.OnEnable",  "r.Start",      "r.Update",
                                            "r.LateUpdate", "r.Update",    "r.LateUpdate", "r.Update",
                                            "r.LateUpdate", "r.OnDisable", "r.OnDestroy"};
    EXPECT_EQ(gCalls, expected);
}

TEST_F(SceneRuntimeTest, BuiltScenesWakeAfterTheyAreComplete) {
    // Awake of the first object already sees the second one, as in a scene made in an editor.
    bool sawSecond = false;
    // The result goes out through a pointer, since Awake runs during the load, before the test
    // could reach the component.
    struct Looker : Component {
        bool* flag;
        explicit Looker(bool* f) : flag(f) {}
        void Awake() override { *flag = runtime().FindObjectOfType<Recorder>() != nullptr; }
    };
    rt->scenes().Register("S", "S", [&](engine::Scene& s, std::string&) {
        // The looker is made first on purpose: if objects woke as they were created, its search
        // would find no Recorder yet.
        s.CreateObject("first")->AddComponent<Looker>(&sawSecond);
        s.CreateObject("second")->AddComponent<Recorder>();
        return true;
    });
    ASSERT_TRUE(rt->scenes().LoadSceneNow("S"));
    EXPECT_TRUE(sawSecond);
}

TEST_F(SceneRuntimeTest, ActivationCascadesToChildren) {
    auto& scene = EmptyScene();
    GameObject* parent = scene.CreateObject("p");
    GameObject* child = scene.CreateObject("c", parent->transform());
    // Awake and OnEnable have already been logged as "r" when the label changes, so the calls
    // checked below can only come from the later switches.
    child->AddComponent<Recorder>()->label = "c";
    parent->SetActive(false);
    // activeSelf is the object's own switch and stays on; activeInHierarchy also needs every
    // ancestor to be active.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(gCalls.back(), "c.OnDisable");
    Frames(1);
    EXPECT_EQ(gCalls.back(), "c.OnDisable") << "an inactive child gets no Update";
    parent->SetActive(true);
    EXPECT_EQ(gCalls.back(), "c.OnEnable");
}

TEST_F(SceneRuntimeTest, InactiveObjectsAwakeOnFirstActivation) {
    auto& scene = EmptyScene();
    GameObject* o = scene.CreateObject("o");
    // Must come before AddComponent, which would otherwise wake the recorder at once.
    o->SetActive(false);
    o->AddComponent<Recorder>();
    EXPECT_TRUE(gCalls.empty());
    o->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(SceneRuntimeTest, FindByTypeWithAndWithoutInactive) {
    auto& scene = EmptyScene();
    scene.CreateObject("a")->AddComponent<Recorder>();
    GameObject* b = scene.CreateObject("b");
    b->AddComponent<Recorder>();
    b->SetActive(false);
    EXPECT_EQ(rt->FindObjectsOfType<Recorder>().size(), 1u);
    // Passing true also counts the recorder on the inactive object.
    EXPECT_EQ(rt->FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(SceneRuntimeTest, DestroyingTakesOutExactlyTheSubtreeAndKeepsTheRestInCreationOrder) {
    auto& scene = EmptyScene();
    // Joins the names in the order of the scene's object list, so one string shows both who is
    // left and in what order.
    auto names = [&] {
        std::string out;
        for (const auto& o : scene.objects())
            out += o->name();
        return out;
    };
    GameObject* a = scene.CreateObject("a");
    scene.CreateObject("b");
    GameObject* c = scene.CreateObject("c", a->transform());
    scene.CreateObject("d");
    // The list is now a, b, c, d, e, and the subtree of "a" sits at positions 0, 2 and 4, with
    // other roots in between.
    scene.CreateObject("e", c->transform());  // a grandchild made after other roots
    GameObject* f = scene.CreateObject("f");
    scene.CreateObject("g", f->transform());
    // Here the subtree, f and g, is one unbroken run at the end of the list.
    rt->Destroy(f);
    Frames(1);
    EXPECT_EQ(names(), "abcde") << "the last root";
    rt->Destroy(a);
    Frames(1);
    EXPECT_EQ(names(), "bd") << "a root whose subtree is spread over the list";
    GameObject* h = scene.CreateObject("h");
    scene.CreateObject("i", h->transform());
    // The list is b, d, h, i at this point, so index 0 is "b", which has no children.
    rt->Destroy(scene.objects()[0].get());
    Frames(1);
    EXPECT_EQ(names(), "dhi") << "the first object";
    // The roots left are d and h; i is a child of h. The root list has to shrink together with the
    // object list.
    EXPECT_EQ(scene.roots().size(), 2u);
    for (const auto& o : scene.objects())
        EXPECT_FALSE(o->isDestroyed()) << o->name();
}

TEST_F(SceneRuntimeTest, SiblingOrderAndTags) {
    auto& scene = EmptyScene();
    GameObject* p = scene.CreateObject("p");
    GameObject* a = scene.CreateObject("a", p->transform());
    GameObject* b = scene.CreateObject("b", p->transform());
    a->SetTag("AreaChecker");
    EXPECT_TRUE(a->CompareTag("AreaChecker"));
    EXPECT_FALSE(b->CompareTag("AreaChecker"));
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    // Moving b to the front pushes a from index 0 to 1.
    b->transform()->SetSiblingIndex(0);
    EXPECT_EQ(p->transform()->GetChild(0), b->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
}

TEST_F(SceneRuntimeTest, ParentingKeepsOrResetsWorldPlacement) {
    auto& scene = EmptyScene();
    GameObject* box = scene.CreateObject("box");
    box->transform()->SetPosition({2, 0, 3});
    box->transform()->SetLocalScale(2.0f);
    GameObject* cat = scene.CreateObject("cat");
    cat->transform()->SetPosition({3, 1, 3});
    // With true the world placement is kept and the local one worked out: x is (3 - 2) / 2 = 0.5,
    // and the local scale halves so that the world scale stays 1.
    cat->transform()->SetParent(box->transform(), true);
    EXPECT_NEAR(cat->transform()->position().x, 3, 1e-5);
    EXPECT_NEAR(cat->transform()->localPosition().x, 0.5, 1e-5);
    EXPECT_NEAR(cat->transform()->lossyScale().x, 1, 1e-5);
    // The local x of 0.5 is now doubled from the origin, which gives a world x of 1.
    box->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(cat->transform()->position().x, 1, 1e-5) << "children move with their parent";
}

TEST_F(SceneRuntimeTest, InstantiateCopiesHierarchyAndRemapsReferences) {
    auto& scene = EmptyScene();
    // Objects built in a template belong to no running scene, so their components are not woken.
    engine::Template tpl("line");
    GameObject* circle = tpl.CreateObject("circle", tpl.root()->transform());
    auto* r = tpl.root()->AddComponent<Recorder>();
    r->label = "copy";
    // One reference to the component itself and one to a child object cover both kinds that must
    // end up inside the copy.
    r->buddy = r;
    r->other = circle;
    EXPECT_TRUE(gCalls.empty()) << "a template never runs";

    GameObject* parent = scene.CreateObject("factory");
    GameObject* copy = engine::Instantiate(tpl.root(), scene, parent->transform());
    auto* cr = copy->GetComponent<Recorder>();
    ASSERT_NE(cr, r);
    EXPECT_EQ(cr->buddy, cr);
    EXPECT_EQ(cr->other, copy->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    // The label is already "copy" in Awake, so field values are copied before the new component
    // wakes. Both calls come from the copy, as the template's recorder stayed silent.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"copy.Awake", "copy.OnEnable"}));
}

TEST_F(SceneRuntimeTest, SceneLoadAtEndOfFrameKeepsPersistentObjects) {
    GameObject* keeper = LoadTwoObjectsBeforeAnEmptyScene("keeper", "local").first;
    rt->DontDestroyOnLoad(keeper);

    // This load is by path, where LoadSceneNow above used the name; either finds the registered
    // scene.
    rt->scenes().LoadScene("scenes/b");
    EXPECT_EQ(rt->scenes().GetActiveScene()->name(), "A") << "a load waits for the end of the frame";
    // Drops the calls made while A was loaded, so the search below sees only what the change of
    // scene caused.
    gCalls.clear();
    Frames(1);
    EXPECT_EQ(rt->scenes().GetActiveScene()->name(), "B");
    // The search also reaches persistent objects, which no longer belong to the active scene.
    auto left = rt->FindObjectsOfType<Recorder>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front()->label, "keeper");
    EXPECT_NE(std::find(gCalls.begin(), gCalls.end(), "local.OnDestroy"), gCalls.end());
}

TEST_F(SceneRuntimeTest, AChildOfAPersistentObjectIsKeptWithIt) {
    const auto [keeper, child] = LoadTwoObjectsBeforeAnEmptyScene("keeper", "child");
    rt->DontDestroyOnLoad(keeper);
    // The child is attached after its parent became persistent, so reparenting itself has to carry
    // it into the parent's store; otherwise it would go with scene A.
    child->transform()->SetParent(keeper->transform());
    ASSERT_TRUE(rt->scenes().LoadSceneNow("B"));
    // Moving the keeper after the load shows that the link still works, not just that the pointer
    // survived.
    keeper->transform()->SetPosition({1, 2, 3});
    EXPECT_EQ(child->transform()->parent(), keeper->transform());
    EXPECT_EQ(child->transform()->position(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(child->store(), keeper->store());
    EXPECT_EQ(rt->FindObjectsOfType<Recorder>().size(), 2u);
}

TEST_F(SceneRuntimeTest, FailedLoadKeepsTheCurrentScene) {
    EmptyScene("A");
    // A builder reports failure by returning false, with the reason in err.
    rt->scenes().Register("Broken", "broken", [](engine::Scene&, std::string& err) {
        err = "level.json: cats[0]: cell outside the board";
        return false;
    });
    std::string reported;
    // The subscriber keeps the second argument, the reason, which must arrive unchanged.
    rt->scenes().sceneLoadFailed.Subscribe(
        [&](const std::string&, const std::string& why) { reported = why; });
    EXPECT_FALSE(rt->scenes().LoadSceneNow("Broken"));
    // A stays active, so a failed load does not cost the player the scene they are in.
    EXPECT_EQ(rt->scenes().GetActiveScene()->name(), "A");
    EXPECT_EQ(reported, "level.json: cats[0]: cell outside the board");
    EXPECT_TRUE(logs->Contains(engine::LogLevel::Error, "cell outside the board"));
}

TEST_F(SceneRuntimeTest, APreparedSceneIsAnnouncedByItsPathAndNothingElseHappens) {
    EmptyScene("A");
    rt->scenes().Register("B", "scenes/b", [](engine::Scene&, std::string&) { return true; });
    rt->scenes().Prepare("B");  // no preparer yet: a hint that goes nowhere
    std::vector<std::string> prepared;
    rt->scenes().SetPathPreparer([&](const std::string& path) { prepared.push_back(path); });
    rt->scenes().Prepare("B");
    rt->scenes().Prepare("scenes/b");
    // This name is not registered, so it is handed on as it stands, while "B" is first turned into
    // its path.
    rt->scenes().Prepare("levels/level_007.json");
    EXPECT_EQ(prepared, (std::vector<std::string>{"scenes/b", "scenes/b", "levels/level_007.json"}));
    Frames(1);
    EXPECT_EQ(rt->scenes().GetActiveScene()->name(), "A") << "preparing loads nothing";
}

TEST_F(SceneRuntimeTest, KeysArePressedForOneFrameAndHeldUntilReleased) {
    auto& in = rt->input();
    // The shift key goes down and is not released, while the press of R is used up by the frame
    // below, before any probe exists.
    in.QueueKeyDown(engine::Key::LeftShift);
    in.QueueKeyPress(engine::Key::R);
    Frames(1);
    // State is read inside a frame; after Step the per-frame sets are cleared, so check through a component.
    struct Probe : Component {
        std::vector<std::string>* out;
        explicit Probe(std::vector<std::string>* o) : out(o) {}
        void Update() override {
            auto& i = runtime().input();
            out->push_back(std::string(i.GetKey(engine::Key::LeftShift) ? "shift " : "") +
                           (i.GetKeyDown(engine::Key::R) ? "R" : "-"));
        }
    };
    std::vector<std::string> seen;
    // The probe is added after that frame, so its first entry shows shift still held and R already
    // gone.
    EmptyScene().CreateObject("p")->AddComponent<Probe>(&seen);
    Frames(1);  // Start frame: Update runs from this frame on
    // Queued between frames, so it shows in the next Update only: of the two frames below, the
    // first logs "shift R" and the second "shift -".
    in.QueueKeyPress(engine::Key::R);
    Frames(2);
    in.QueueKeyUp(engine::Key::LeftShift);
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"shift -", "shift R", "shift -", "-"}));
}

}  // namespace
