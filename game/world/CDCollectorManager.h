// Counts the four CD pieces the tasks of Room 02 earn, shows the "n/4" counter while it is meant to
// be seen, and puts each collected piece's 3D object on display (for some pieces one object per
// character, chosen by the selected character). One per scene, reached through Instance.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/text/ITextLabel.h"

#include <vector>

namespace kv::game {

// The display objects of one piece: one object whatever the character, or one per character index.
struct CD3DSet {
    std::vector<ObjectRef> cdVariants;

    static void Describe(Fields<CD3DSet>& f) { f.Field("cdVariants", &CD3DSet::cdVariants); }
};

class CDCollectorManager : public Component {
public:
    static Ref<CDCollectorManager> Instance;  // null when none is alive

    ObjectRef cdStatusUIRoot;          // the counter and its label; the keypad door hides it directly
    Ref<ITextLabel> cdStatusText;      // "n/4"; keeps its placed text until the first piece
    std::vector<CD3DSet> cd3DObjects;  // by piece index

    static void Describe(Fields<CDCollectorManager>& f);

    void Awake() override;

    // Counts piece `index` once and shows its object; an index without a set still counts.
    void CollectCD(int index);
    void ShowCDUI(bool show);

    int CollectedCount() const { return static_cast<int>(collectedCDIndices.size()); }

private:
    std::vector<int> collectedCDIndices;  // each index at most once
};

}  // namespace kv::game
