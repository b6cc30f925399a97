/*
 * Fills the component registry with the interface classes, each under the name passed beside it,
 * in a single guarded call.
 */
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Ui.h"

namespace kv {

void RegisterUiComponents() {
    // The first call initialises this static and so runs the lambda; later calls find it set and
    // register nothing.
    static const bool registered = [] {
        ComponentRegistry::Register<Canvas>("Canvas");
        ComponentRegistry::Register<RectTransform>("RectTransform");
        ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
        ComponentRegistry::Register<Image>("Image");
        ComponentRegistry::Register<RawImage>("RawImage");
        ComponentRegistry::Register<Text>("Text");
        ComponentRegistry::Register<Button>("Button");
        ComponentRegistry::Register<Slider>("Slider");
        ComponentRegistry::Register<EventTrigger>("EventTrigger");
        return true;
    }();
    (void)registered;
}

}  // namespace kv
