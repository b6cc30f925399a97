/*
 * Keeps the list of collected piece indices and derives the counter text from its length. Awake
 * hides the counter and all display objects; CollectCD then reveals one object per new piece,
 * while ShowCDUI alone switches the counter on here. Collecting works whether or not the counter
 * is showing.
 */
#include "game/world/CDCollectorManager.h"

#include "engine/core/Log.h"
#include "game/SingleInstance.h"
#include "game/flow/SelectedCharacterManager.h"

#include <algorithm>
#include <string>

namespace kv::game {

Ref<CDCollectorManager> CDCollectorManager::Instance;

void CDCollectorManager::Describe(Fields<CDCollectorManager>& f) {
    f.Field("cdStatusUIRoot", &CDCollectorManager::cdStatusUIRoot);
    f.Field("cdStatusText", &CDCollectorManager::cdStatusText);
    f.Field("cd3DObjects", &CDCollectorManager::cd3DObjects);
    f.State("collectedCDIndices", &CDCollectorManager::collectedCDIndices);
    f.Operation("CollectCD", &CDCollectorManager::CollectCD);
    f.Operation("ShowCDUI", &CDCollectorManager::ShowCDUI);
}

void CDCollectorManager::Awake() {
    // An instance that is not accepted leaves here, before it touches the counter or the display
    // objects.
    if (!TakeSingleInstance(Instance, *this)) return;
    if (SceneObject* root = cdStatusUIRoot.Get()) root->SetActive(false);
    for (auto& set : cd3DObjects)
        for (auto& variant : set.cdVariants)
            if (SceneObject* object = variant.Get()) object->SetActive(false);
}

void CDCollectorManager::CollectCD(int index) {
    if (std::find(collectedCDIndices.begin(), collectedCDIndices.end(), index) != collectedCDIndices.end()) return;
    // Recorded before the display object is looked up, so a piece counts even when no object can
    // be shown for it.
    collectedCDIndices.push_back(index);
    if (index >= 0 && index < static_cast<int>(cd3DObjects.size())) {
        const auto& variants = cd3DObjects[static_cast<size_t>(index)].cdVariants;
        if (variants.size() == 1) {
            if (SceneObject* object = variants[0].Get()) object->SetActive(true);
        } else {
            // Several variants are picked by character: index 1 of three shows variants[1], while
            // 3 is out of range and only logs a warning. Without a store the index is -1, which
            // fails the same check, and an empty set ends in the warning too.
            SelectedCharacterManager* store = SelectedCharacterManager::Instance.Get();
            int c = store ? store->selectedCharacterIndex : -1;
            if (c >= 0 && c < static_cast<int>(variants.size())) {
                if (SceneObject* object = variants[static_cast<size_t>(c)].Get()) object->SetActive(true);
            } else {
                Log::Warning("[CDCollectorManager] 캐릭터 인덱스 " + std::to_string(c) +
                             "에 맞는 CD 오브젝트가 없습니다.");
            }
        }
    }
    if (ITextLabel* text = cdStatusText.Get()) text->SetText(std::to_string(collectedCDIndices.size()) + "/4");
}

void CDCollectorManager::ShowCDUI(bool show) {
    if (SceneObject* root = cdStatusUIRoot.Get()) root->SetActive(show);
}

}  // namespace kv::game
