// The review sheets: every generated picture on one labelled page and every clip's waveform on
// another, read back from an art folder's manifest.
#pragma once

#include <string>
#include <vector>

namespace kv::artgen {

// Writes `artDir`/contact/pictures.png and `artDir`/contact/audio.png; false with `errors` filled
// when the manifest or a listed file cannot be read.
bool WriteContactSheets(const std::string& artDir, std::vector<std::string>& errors);

}  // namespace kv::artgen
