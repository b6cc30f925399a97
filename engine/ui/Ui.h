// kv_ui: the interface canvas.
//
// Interface trees hang under a Canvas and are laid out on a 1920 x 1080 reference canvas matched
// on height (CanvasLayout.h). Elements are scene objects with a RectTransform; what they show is a
// Graphic (Image, RawImage, Text); what they do is a Selectable (Button, Slider), an EventTrigger
// or any component that takes pointer events. CanvasGroup fades and blocks whole subtrees.
// UiSystem runs the pointer events every frame and records the canvases for drawing.
//
// Glossary:
//   reference units  canvas coordinates; 1080 of them are the screen's height
//   raycast target   a graphic the pointer can hit (Graphic::raycastTarget)
//   receiver         a component whose HandlesPointerEvents() is true; presses, clicks and drags go
//                    to the nearest object with one, from the hit target upwards
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace kv {

// Registers Canvas, RectTransform, CanvasGroup, Image, RawImage, Text, Button, Slider and
// EventTrigger with the component registry. Idempotent.
void RegisterUiComponents();

}  // namespace kv
