// Item hints that show once per item kind: the inventory calls ShowHint when an item is first
// taken; the kind's hint panel appears at full opacity, stays `displayDuration` seconds, fades out
// over `fadeOutDuration` (scaled time) and is deactivated. One hint at a time: a new ShowHint
// removes the one on screen, even for a kind that has no hint. What was shown lives in this
// component only, so a reloaded scene shows every hint again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/player/ItemType.h"

#include <map>
#include <set>
#include <vector>

namespace kv {
class CanvasGroup;
}

namespace kv::game {

// Which hint panel belongs to which item kind.
struct HintEntry {
    ItemType itemType = ItemType::Key;
    ObjectRef hintUI;

    static void Describe(Fields<HintEntry>& f) {
        f.Field("itemType", &HintEntry::itemType);
        f.Field("hintUI", &HintEntry::hintUI);
    }
};

class TutorialMessageOnce : public Component {
public:
    std::vector<HintEntry> hintList;  // the first entry for a kind wins; entries without a panel are skipped
    float displayDuration = 5;        // seconds fully shown
    float fadeOutDuration = 1;        // seconds of fade-out

    static void Describe(Fields<TutorialMessageOnce>& f);

    void Awake() override;

    void ShowHint(ItemType type);

    bool WasShown(ItemType type) const { return shownHints.count(type) > 0; }
    SceneObject* CurrentHint() const { return currentHintObject.Get(); }

private:
    Routine HideAfterDelay(ObjectRef hint, Ref<CanvasGroup> group);

    std::map<ItemType, ObjectRef> hintMap;  // built from hintList at Awake
    std::set<ItemType> shownHints;          // kinds already shown
    RoutineHandle currentHintCoroutine;     // the running hide sequence
    ObjectRef currentHintObject;            // the hint now shown
    Ref<CanvasGroup> currentCanvasGroup;    // the opacity group of that hint
};

}  // namespace kv::game
