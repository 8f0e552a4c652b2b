#pragma once

// Geometry of the edit with a side button, in the edit's client coordinates: the client area is the edit less
// its sunken border of editBorderWidth pixels on each side.

constexpr int editBorderWidth = 2;

// A rectangle whose right and bottom edges lie just outside it.
struct EditRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const EditRect&) const = default;
};

// The text area: the client area less the width reserved for the button and 2 more pixels at the right.
EditRect textAreaRect(int clientWidth, int clientHeight, int reservedWidth);

// The button area fills the right end of the client area, buttonWidth wide, at full client height.
struct ButtonAreaPlace {
    int left = 0, top = 0, height = 0;
    bool operator==(const ButtonAreaPlace&) const = default;
};
ButtonAreaPlace buttonAreaPlace(int outerWidth, int outerHeight, int buttonWidth);

// The lowest height the edit keeps outside loading: 4 border heights, the smaller of the two fonts'
// character heights, and 1.
int minimumEditHeight(int borderHeight, int screenFontHeight, int editFontHeight);
