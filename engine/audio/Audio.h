// Sound for the game: clips (AudioClip, loaded from 16-bit PCM WAV), emitters on scene objects
// (AudioSource), the listener on the main camera with the master volume (AudioListener), and the
// per-frame pass that keeps their logical state and renders it (AudioSystem).
//
// Glossary:
//   voice     one sounding instance of a clip: a source's own clip or one of its one-shots
//   one-shot  a voice started with PlayOneShot; overlaps others and is not the source's clip
//   roll-off  how a positional voice fades with distance from the listener
//   back end  what makes the voices audible (Web Audio in the browser; nothing headless)
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
