#pragma once
// What the pee and pop buttons share: the label table of their cycles and
// how a cycle position is written to the preference store.
#include <string>

namespace game::prank {

// The label shown at a press, from the cycle position at that press.
inline std::string LabelFor(int position) {
    switch (position) {
        case 1:
            return "3";
        case 2:
            return "2";
        default:
            return "1";
    }
}

// Position 3 is written as 1.
inline int Stored(int position) {
    return position == 3 ? 1 : position;
}

}  // namespace game::prank
