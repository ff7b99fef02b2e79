#pragma once
// The gameplay scene's rate-us popup: a dim, the five-star panel with a
// "later" button, and the thank-you panel, on a canvas above the shell.
namespace scenes::menu {

void BuildRateUsPopup();

}  // namespace scenes::menu
