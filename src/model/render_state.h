// Drawing and cursor state held by the session (owned by the plot renderer).
#pragma once

namespace quellon {

struct RenderState {};

}  // namespace quellon
