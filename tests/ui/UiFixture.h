// A headless runtime with the interface system, a JSON scene provider and a probe component that
// journals the pointer hooks it receives.
#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kv::test {

// The centre of the 1920x1080 reference screen.
inline constexpr float kCx = 960, kCy = 540;

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Journals "label:Hook" for every pointer hook; Note(text) is a scene-callable operation.
class Probe : public Component {
public:
    std::string label = "?";
    bool receives = true;

    static void Describe(Fields<Probe>& f) {
        f.Field("label", &Probe::label);
        f.Field("receives", &Probe::receives);
        f.Operation("Note", &Probe::Note);
        f.Operation("Count", &Probe::Count);
    }
    void Note(const std::string& text) { Journal().push_back(label + ":Note(" + text + ")"); }
    void Count(float value) { Journal().push_back(label + ":Count(" + std::to_string(value) + ")"); }

    bool HandlesPointerEvents() const override { return receives; }
    void OnPointerEnter(PointerEventData&) override { Journal().push_back(label + ":Enter"); }
    void OnPointerExit(PointerEventData&) override { Journal().push_back(label + ":Exit"); }
    void OnPointerDown(PointerEventData&) override { Journal().push_back(label + ":Down"); }
    void OnPointerUp(PointerEventData&) override { Journal().push_back(label + ":Up"); }
    void OnPointerClick(PointerEventData&) override { Journal().push_back(label + ":Click"); }
    void OnBeginDrag(PointerEventData&) override { Journal().push_back(label + ":BeginDrag"); }
    void OnDrag(PointerEventData&) override { Journal().push_back(label + ":Drag"); }
    void OnEndDrag(PointerEventData&) override { Journal().push_back(label + ":EndDrag"); }
};

struct UiWorld {
    explicit UiWorld(Vec2 screen = {1920, 1080}) : platform(screen), runtime(&platform) {
        Journal().clear();
        RegisterUiComponents();
        ComponentRegistry::Register<Probe>("Probe");
        runtime.SetSceneProvider(&provider);
        runtime.AddSystem(&ui);
        EventSystem::SetSelectedObject(nullptr);
    }
    // Loads a scene whose objects are given as a JSON list.
    void Load(const std::string& objects) {
        provider.AddScene("S", R"({"name": "S", "objects": )" + objects + "}", "S.json");
        runtime.SetBuildList({"S"});
        ASSERT_TRUE(runtime.LoadSceneNow("S"));
        Frame();
    }
    SceneObject* Find(const std::string& path) const { return runtime.ActiveScene()->FindPath(path); }
    template <class T>
    T* Get(const std::string& path) const {
        SceneObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    void Frame() { runtime.Tick(1.0 / 60.0); }
    // Moves the mouse to (x, y) pixels from the bottom-left corner and runs a frame.
    void MoveTo(float x, float y) {
        runtime.GetInput().SetMousePosition({x, platform.ScreenSize().y - y});
        Frame();
    }
    void Press(int button = 0) {
        runtime.GetInput().SetMouseButton(button, true);
        Frame();
    }
    void Release(int button = 0) {
        runtime.GetInput().SetMouseButton(button, false);
        Frame();
    }
    void ClickAt(float x, float y) {
        MoveTo(x, y);
        Press();
        Release();
    }

    HeadlessPlatform platform;
    JsonSceneProvider provider{nullptr};
    UiSystem ui;
    Runtime runtime;
};

// A scene object list entry for an interface element: a RectTransform placed at `pos` (anchored
// at the parent's centre) with `size`, plus the given extra components and children.
inline std::string Element(const std::string& name, Vec2 pos, Vec2 size, const std::string& components = "",
                           const std::string& children = "", bool active = true) {
    std::string rect = R"({"type": "RectTransform", "anchoredPosition": [)" + std::to_string(pos.x) + ", " +
                       std::to_string(pos.y) + R"(], "sizeDelta": [)" + std::to_string(size.x) + ", " +
                       std::to_string(size.y) + "]}";
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") + R"(, "components": [)" + rect +
           (components.empty() ? "" : ", " + components) + R"(], "children": [)" + children + "]}";
}

inline std::string CanvasWith(const std::string& children, int sortOrder = 0, const std::string& name = "Canvas") {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Canvas", "sortOrder": )" +
           std::to_string(sortOrder) + R"(}], "children": [)" + children + "]}";
}

inline std::string ImageC(bool raycastTarget = true) {
    return std::string(R"({"type": "Image", "raycastTarget": )") + (raycastTarget ? "true" : "false") + "}";
}

inline std::string ProbeC(const std::string& label) { return R"({"type": "Probe", "label": ")" + label + R"("})"; }

}  // namespace kv::test
