#pragma once
#include <cstdint>
#include <vector>

namespace art {

// The app's icon: the hub's sky edge to edge with the loading screen's badge in the middle
// `badge` of the side (a maskable icon keeps it inside the safe circle). Opaque 0xAARRGGBB
// pixels, rows from the top.
std::vector<uint32_t> PaintAppIcon(int size, float badge = 0.72f);

}  // namespace art
