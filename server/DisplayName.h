#pragma once
// Names other players read: a name must look like what it is.

#include <string_view>

namespace sh::server {

// True when `text` is not valid UTF-8 or holds a character that changes how the text around it
// shows without showing itself: controls, bidirectional embeddings, overrides and isolates,
// zero-width and other invisible characters. Such a name is refused, not cleaned: cleaning would
// turn "\u202eevil" into "evil", a name that someone else may already show.
bool HidesWhatItIs(std::string_view text);

}  // namespace sh::server
