// Hit tests walk each root screen-space canvas in drawing order and keep the hits in reverse.
#include "engine/ui/ui_system.hpp"

#include <algorithm>

#include "engine/game_object.hpp"
#include "engine/runtime.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

namespace {

// The search starts at the parent, so a canvas does not count itself. RaycastAll uses this to skip
// nested canvases: the walk from their root already reaches them, and their graphics would be
// listed twice.
bool HasCanvasAbove(const GameObject* o) {
    for (Transform* p = o->transform()->parent(); p; p = p->parent()) {
        if (p->gameObject()->GetComponent<Canvas>())
            return true;
    }
    return false;
}

// Adds an object's own hits before those of its children, so later entries are drawn on top. An
// inactive object ends the walk for its whole subtree.
void CollectDrawOrder(GameObject* o, Vec2 point, std::vector<Graphic*>& out) {
    if (!o->activeInHierarchy())
        return;
    for (Graphic* g : o->GetComponents<Graphic>()) {
        if (g->Raycast(point))
            out.push_back(g);
    }
    for (Transform* child : o->transform()->children())
        CollectDrawOrder(child->gameObject(), point, out);
}

}  // namespace

UiSystem::UiSystem(Runtime& runtime) : runtime_(runtime) {
    // Looked up on every test, so a replaced service is the one asked.
    Runtime* rt = &runtime;
    runtime.input().SetUiHitTest([rt](Vec2 p) {
        const UiSystem* ui = rt->FindService<UiSystem>();
        return ui && ui->IsPointerOverUi(p);
    });
}

std::vector<Graphic*> UiSystem::RaycastAll(Vec2 screenPoint) const {
    std::vector<Canvas*> roots;
    for (Canvas* c : runtime_.FindObjectsOfType<Canvas>()) {
        if (c->IsActiveAndEnabled() && c->isScreenSpace() && !HasCanvasAbove(c->gameObject()))
            roots.push_back(c);
    }
    // Stable, so canvases of equal order keep the order in which they were found.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<Graphic*> hits;
    for (Canvas* c : roots)
        CollectDrawOrder(c->gameObject(), screenPoint, hits);
    // Puts the topmost hit first: canvases of order 0 and 5 are collected as 0, 5 and returned as
    // 5, 0.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool UiSystem::IsPointerOverUi(Vec2 screenPoint) const {
    return !RaycastAll(screenPoint).empty();
}

Selectable* UiSystem::ControlAt(Vec2 screenPoint) const {
    const auto hits = RaycastAll(screenPoint);
    if (hits.empty())
        return nullptr;
    // Only the topmost graphic counts: if no enabled control is on it or above it, the result is
    // null even when a button lies behind. Controls that are not interactable are still returned,
    // so they absorb the click.
    for (Transform* t = hits.front()->transform(); t; t = t->parent()) {
        for (Selectable* s : t->gameObject()->GetComponents<Selectable>()) {
            if (s->IsActiveAndEnabled())
                return s;
        }
    }
    return nullptr;
}

UiClickResult UiSystem::PointerDown(Vec2 screenPoint) {
    UiClickResult result;
    result.overUi = IsPointerOverUi(screenPoint);
    pressed_ = result.overUi ? ControlAt(screenPoint) : nullptr;
    return result;
}

UiClickResult UiSystem::PointerUp(Vec2 screenPoint) {
    UiClickResult result;
    result.overUi = IsPointerOverUi(screenPoint);
    const Selectable* pressed = pressed_;
    // Cleared before any return and before the click runs, so one press gives at most one click.
    pressed_ = nullptr;
    Selectable* under = result.overUi ? ControlAt(screenPoint) : nullptr;
    // The release must find the same control as the press. The remembered pointer is only
    // compared, not dereferenced; the click goes through the one just found.
    if (!under || under != pressed || !under->interactable)
        return result;
    result.clicked = under;
    // Runs last, with the result already filled in, because the handler may run arbitrary game
    // code and the control is not touched afterwards.
    under->OnPointerClick();
    return result;
}

UiClickResult UiSystem::Click(Vec2 screenPoint) {
    const UiClickResult down = PointerDown(screenPoint);
    if (!down.overUi) {
        pressed_ = nullptr;
        return down;
    }
    return PointerUp(screenPoint);
}

}  // namespace engine
