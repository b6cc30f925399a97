/*
 * Polls each frame until the screen and the collector are both available, reports cdIndex to the
 * collector, then latches hasCollected so that later frames return at once.
 */
#include "game/world/CDPieceInteract.h"

#include "engine/core/Log.h"
#include "game/world/CDCollectorManager.h"

#include <string>

namespace kv::game {

void CDPieceInteract::Describe(Fields<CDPieceInteract>& f) {
    f.Field("cdIndex", &CDPieceInteract::cdIndex);
    f.Field("targetUI", &CDPieceInteract::targetUI);
    f.State("hasCollected", &CDPieceInteract::hasCollected);
}

void CDPieceInteract::Update() {
    if (hasCollected) return;
    SceneObject* ui = targetUI.Get();
    CDCollectorManager* collector = CDCollectorManager::Instance.Get();
    // hasCollected is still unset here, so a collector missing on this frame is simply looked for
    // again on the next.
    if (!ui || !ui->ActiveInHierarchy() || !collector) return;
    collector->CollectCD(cdIndex);
    Log::Info("[CDPieceInteract] CD " + std::to_string(cdIndex) + " collected on UI open.");
    hasCollected = true;
}

}  // namespace kv::game
