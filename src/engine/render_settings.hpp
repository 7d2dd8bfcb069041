// Render settings of a scene: sky, ambient light and fog. The front end reads those of the active scene.
#pragma once

#include <string>

#include "engine/math.hpp"

namespace engine {

/// Source of ambient light; the numbers are those stored in presets.
enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };

struct RenderSettings {
    std::string skyboxMaterial;  ///< name of the sky's look, e.g. "SoftGradient"; empty: none
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientLight{0.8f, 0.8f, 0.8f, 1.0f};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    /// How much further back than on a usual screen the camera stands (a narrow screen moves it back
    /// to fit the board in): the fog starts and ends that much further away, so the board is no paler.
    float fogPushBack = 0.0f;
};

}  // namespace engine
