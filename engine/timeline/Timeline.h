// Sequenced playback: authored timelines (TimelinePlayer with TimelineData or a TimelineAsset),
// small keyframe animations with a finished event (KeyframeAnimator), and picture-sequence video
// with a prepared event (VideoPlayer), all advanced by TimelineSystem.
#pragma once

#include "engine/timeline/KeyframeAnimator.h"
#include "engine/timeline/TimelineAsset.h"
#include "engine/timeline/TimelineData.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/timeline/TimelineSystem.h"
#include "engine/timeline/VideoPlayer.h"
