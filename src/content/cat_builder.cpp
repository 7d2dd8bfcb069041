// One cat of a level scene.
#include "content/cat_builder.hpp"

#include <iterator>

#include "content/actor_parts.hpp"
#include "engine/anim/animator.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "game/presentation/start_animation_randomizer.hpp"
#include "game/rules/cat.hpp"

namespace content {

namespace {
// Used as both the collider's radius and its centre height, so the sphere spans y 0 to 0.76 and
// its lowest point touches the cat's origin.
constexpr float kCatRadius = 0.38f;
}

std::string CatSpriteName(int catId) {
    return "cat_" + std::to_string(catId);
}

game::Cat* BuildCat(engine::Scene& scene, const BuiltBoard& board, const LevelData& level,
                    std::size_t index) {
    // The index is not checked here, so it must be below level.cats.size().
    const CatData& data = level.cats[index];
    engine::GameObject* o = scene.CreateObject("Cat_" + std::to_string(index));
    o->SetLayer(kCatLayer);
    o->transform()->SetPosition(CellPosition(level, data.at));
    // Cats face the player.
    o->transform()->SetRotation(engine::LookRotation(engine::Vec3(0, 0, -1)));
    auto* animator = o->AddComponent<engine::Animator>();
    auto* cat = o->AddComponent<game::Cat>();
    cat->ID = data.id;
    cat->moveSpeed = data.speed;
    cat->sprite = CatSpriteName(data.id);
    // Takes the same data.at as the position above, so the cell the cat belongs to and its place
    // in the scene agree.
    cat->parentCell = board.Cell(data.at);
    // The cat, its highlighter and the start randomizer all share this one animator.
    cat->_animator = animator;
    cat->_jumpPuff = AddPuff(scene, o, "JumpPuff", 0.4f);
    cat->shufflePuff = AddPuff(scene, o, "ShufflePuff", 0.5f);
    cat->highlighter = AddHighlighter(o, animator, AddSelectionFrame(scene, o));
    auto* randomizer = o->AddComponent<game::StartAnimationRandomizer>();
    randomizer->_animator = animator;
    // Copies the whole array, so a state added to kCatIdleStates becomes a possible start without
    // a change here.
    randomizer->_possibleStartAnimations.assign(std::begin(kCatIdleStates), std::end(kCatIdleStates));
    randomizer->_randomizeStartTime = true;
    cat->_startAnimationRandomizer = randomizer;
    auto* collider = o->AddComponent<engine::SphereCollider>();
    collider->center = engine::Vec3(0, kCatRadius, 0);
    collider->radius = kCatRadius;
    cat->touchCollider = collider;
    return cat;
}

}  // namespace content
