/*
 * Computes the edit's inner rectangles and lowest height from plain numbers, without touching a
 * widget.
 */
#include "controls/acEditLayout.h"

#include <algorithm>

EditRect textAreaRect(int clientWidth, int clientHeight, int reservedWidth)
{
    return {0, 0, clientWidth - reservedWidth - 2, clientHeight + 1};
}

ButtonAreaPlace buttonAreaPlace(int outerWidth, int outerHeight, int buttonWidth)
{
    return {outerWidth - buttonWidth - 2 * editBorderWidth, 0, outerHeight - 2 * editBorderWidth};
}

int minimumEditHeight(int borderHeight, int screenFontHeight, int editFontHeight)
{
    // With border height 1 and fonts 16 and 13 high this gives 4 + 13 + 1 = 18.
    return 4 * borderHeight + std::min(screenFontHeight, editFontHeight) + 1;
}
