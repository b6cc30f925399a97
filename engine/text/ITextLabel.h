// ITextLabel: a piece of text that game code writes and recolours without caring whether it is a
// label on the interface canvas (Text) or text standing in the world (WorldText). Use it as a
// field, `Ref<ITextLabel> label;`, written in scene data as the path of an object carrying either.
#pragma once

#include "engine/math/Math.h"

#include <string>

namespace kv {

class ITextLabel {
public:
    virtual ~ITextLabel() = default;
    virtual void SetText(std::string value) = 0;  // UTF-8; "\n" breaks lines
    virtual const std::string& GetText() const = 0;
    virtual void SetColor(Color value) = 0;  // r, g, b, a in 0..1
    virtual Color GetColor() const = 0;
};

}  // namespace kv
