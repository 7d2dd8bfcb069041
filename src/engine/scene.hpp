// A scene: a named set of scene objects loaded as a whole, with the render settings stored with it.
#pragma once

#include <string>

#include "engine/object_store.hpp"
#include "engine/render_settings.hpp"

namespace engine {

class Scene : public ObjectStore {
public:
    Scene(Runtime* runtime, std::string name, std::string path)
        : ObjectStore(runtime, false), name_(std::move(name)), path_(std::move(path)) {}

    const std::string& name() const { return name_; }
    /// The path the scene was loaded from (a level file, or a registered name's path).
    const std::string& path() const { return path_; }

    RenderSettings& renderSettings() { return renderSettings_; }
    const RenderSettings& renderSettings() const { return renderSettings_; }

private:
    std::string name_;
    std::string path_;
    RenderSettings renderSettings_;
};

}  // namespace engine
