// The frame loop.
#include "engine/runtime.hpp"

#include <cmath>

namespace engine {

namespace {
// One pointer per thread: a thread that has neither made nor stepped a runtime sees null, and
// RuntimeLocal uses its fallback there.
thread_local Runtime* gCurrent = nullptr;
}

Runtime* Runtime::Current() {
    return gCurrent;
}

Runtime::Runtime(RuntimeOptions options)
    : previous_(gCurrent), random_(options.seed), routines_(time_), tweens_(time_) {
    // Set before the members below are built, so code they call can already find this runtime
    // through Current().
    gCurrent = this;
    if (options.consoleLog) {
        console_ = std::make_shared<ConsoleLogSink>();
        log_.AddSink(console_);
    }
    for (auto& sink : options.logSinks)
        log_.AddSink(std::move(sink));
    prefs_ = options.prefsDirectory.empty()
                 ? std::make_unique<PreferenceStore>()
                 : std::make_unique<PreferenceStore>(options.prefsDirectory, options.prefsSaveMode);
    scenes_ = std::make_unique<SceneManager>(*this);
}

Runtime::~Runtime() {
    // Another runtime may be current by now; teardown code must find this one.
    gCurrent = this;
    // Scene objects go first, while tweens, locals and services still exist for whatever their
    // teardown calls.
    scenes_->UnloadAll();
    tweens_.KillAll();
    scenes_.reset();
    locals_.clear();
    services_.clear();
    prefs_->Flush();  // the last save lands, and its outcome is logged, while the log still listens
    // Runtimes nest: if A was made before B, destroying B makes A current again.
    gCurrent = previous_;
}

GameObject* Runtime::CreateObject(std::string name, Transform* parent) {
    // A child goes into its parent's store, so children of kept-alive objects are kept alive too,
    // whichever scene is active.
    if (parent && parent->gameObject()->store())
        return parent->gameObject()->store()->CreateObject(std::move(name), parent);
    if (Scene* s = scenes_->GetActiveScene())
        return s->CreateObject(std::move(name));
    return scenes_->persistentScene().CreateObject(std::move(name));
}

void Runtime::Destroy(GameObject* object) {
    if (!object || object->isDestroyed())
        return;
    // Marked now, destroyed in the cleanup phase; the whole subtree goes with it.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyRequested_ = true;
        // The walk takes the children as they are now; one attached after this call isn't marked
        // by it.
        for (Transform* c : o->transform()->children())
            stack.push_back(c->gameObject());
    }
}

void Runtime::ForEachStore(const std::function<void(ObjectStore&)>& fn) {
    fn(scenes_->persistentScene());
    // Looked up only after the first call has returned, so a change of active scene made there is
    // seen.
    if (Scene* s = scenes_->GetActiveScene())
        fn(*s);
}

void Runtime::CallStart() {
    ForEachStore([](ObjectStore& store) {
        // Objects added to this store by a Start call wait for the next frame: with three at the
        // outset, a fourth is left out. The second bound covers a list that shrinks.
        const std::size_t n = store.objects().size();
        for (std::size_t i = 0; i < n && i < store.objects().size(); ++i) {
            GameObject* o = store.objects()[i].get();
            // The size is read afresh each time, unlike in CallUpdate, so a component that Start
            // adds to its own object is started in the same pass.
            for (std::size_t k = 0; k < o->components().size(); ++k) {
                Component* c = o->components()[k].get();
                if (!c->started_ && c->live_) {
                    // Set before the call, so Start can't run twice if it leads back here. A
                    // component that isn't live stays unstarted and gets its turn once it is.
                    c->started_ = true;
                    c->Start();
                }
            }
        }
    });
}

void Runtime::CallUpdate(bool late) {
    ForEachStore([late](ObjectStore& store) {
        const std::size_t n = store.objects().size();
        for (std::size_t i = 0; i < n && i < store.objects().size(); ++i) {
            GameObject* o = store.objects()[i].get();
            // Fixed before the calls, so components added during the pass are left out of it.
            const std::size_t m = o->components().size();
            for (std::size_t k = 0; k < m && k < o->components().size(); ++k) {
                Component* c = o->components()[k].get();
                // Only components that have started take part; new ones start next frame.
                if (!c->live_ || !c->started_)
                    continue;
                if (late) {
                    c->LateUpdate();
                } else {
                    c->Update();
                }
            }
        }
    });
}

void Runtime::Step(float dt) {
    // Restored at the end, so several runtimes can be stepped in turn, each current during its own
    // frame.
    Runtime* saved = gCurrent;
    gCurrent = this;
    time_.Advance(dt);
    prefs_->ReportWrites();
    // Handlers still see phase() as Idle here, while those of onFrameEnd see SceneLoad.
    onFrameBegin.Invoke();
    phase_ = FramePhase::Input;
    input_.BeginFrame();
    phase_ = FramePhase::Start;
    CallStart();
    phase_ = FramePhase::Update;
    CallUpdate(false);
    phase_ = FramePhase::Routines;
    routines_.ResumeFrame();
    phase_ = FramePhase::Tweens;
    tweens_.Update();
    phase_ = FramePhase::LateUpdate;
    CallUpdate(true);
    phase_ = FramePhase::EndOfFrame;
    routines_.ResumeEndOfFrame();
    phase_ = FramePhase::Cleanup;
    // Destruction waits until the update loops and routines are done, so none of them loses an
    // object it is visiting to Destroy.
    ForEachStore([](ObjectStore& s) { s.DestroyRequested(); });
    phase_ = FramePhase::SceneLoad;
    // Loading comes after cleanup, so marked objects are destroyed in the store they were marked
    // in.
    scenes_->ProcessPendingLoad();
    onFrameEnd.Invoke();
    input_.EndFrame();
    phase_ = FramePhase::Idle;
    gCurrent = saved;
}

void Runtime::StepFor(float seconds, float dt) {
    // The small subtraction absorbs rounding: 0.5 s at 1/60 may divide to slightly over 30 and
    // still gives 30 frames, not 31. A partial frame rounds up, so 0.51 s at 0.1 gives 6, and zero
    // seconds gives 1. dt must be above zero.
    const int frames = std::max(1, static_cast<int>(std::ceil(seconds / dt - 1e-4)));
    for (int i = 0; i < frames; ++i)
        Step(dt);
}

}  // namespace engine
