// Keeps a template alive as long as the object that uses it, e.g. the path line template of a level
// scene or the floating-text template of the effects controller.
#pragma once

#include <memory>

#include "engine/component.hpp"
#include "engine/object_store.hpp"

namespace content {

class TemplateKeeper : public engine::Component {
public:
    std::shared_ptr<engine::Template> value;
};

}  // namespace content
