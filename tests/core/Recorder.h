// A component that writes every hook it receives into a shared journal, for order tests.
#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneLoader.h"

#include <string>
#include <vector>

namespace kv::test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Component {
public:
    std::string label = "?";
    // What to do in the first Update, to test changes made mid-frame.
    std::string onFirstUpdate;
    ObjectRef other;

    static void Describe(Fields<Recorder>& f) {
        f.Field("label", &Recorder::label);
        f.Field("onFirstUpdate", &Recorder::onFirstUpdate);
        f.Field("other", &Recorder::other);
        f.Operation("Note", &Recorder::Note);
    }

    void Note(const std::string& text) { Journal().push_back(label + ":Note(" + text + ")"); }

    void Awake() override { Journal().push_back(label + ":Awake"); }
    void OnEnable() override { Journal().push_back(label + ":OnEnable"); }
    void Start() override { Journal().push_back(label + ":Start"); }
    void Update() override {
        Journal().push_back(label + ":Update");
        if (updates_++ > 0) return;
        if (onFirstUpdate == "activate-other" && other) other->SetActive(true);
        if (onFirstUpdate == "destroy-other" && other) SceneObject::Destroy(other.Get());
        if (onFirstUpdate == "destroy-self") SceneObject::Destroy(&Object());
    }
    void OnDisable() override { Journal().push_back(label + ":OnDisable"); }
    void OnDestroy() override { Journal().push_back(label + ":OnDestroy"); }

private:
    int updates_ = 0;
};

// Journal entries whose text contains `part`, in order.
inline std::vector<std::string> Entries(const std::string& part) {
    std::vector<std::string> out;
    for (auto& e : Journal())
        if (e.find(part) != std::string::npos) out.push_back(e);
    return out;
}

// A runtime with a JSON provider, fresh journal and the test components registered.
struct World {
    World() {
        Journal().clear();
        ComponentRegistry::Register<Recorder>("Recorder");
        runtime.SetSceneProvider(&provider);
    }
    void AddScene(const std::string& name, const std::string& json) {
        provider.AddScene(name, json, name + ".json");
        auto list = runtime.BuildList();
        list.push_back(name);
        runtime.SetBuildList(list);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Tick(1.0 / 60.0);
    }
    JsonSceneProvider provider{nullptr};
    Runtime runtime;
};

}  // namespace kv::test
