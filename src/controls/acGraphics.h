#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/toolkit/Graphics.h"

struct IdentEntry {
    const char* name;
    int32_t value;
};

// Names of the 43 extra screen cursors at -151 ... -193, kept in this order for value-to-name lookups.
extern const std::array<IdentEntry, 43> CursorIdents;
// Names of 24 colour values, in this order.
extern const std::array<IdentEntry, 24> ColorIdents;

constexpr TCursor crLinkSelect = -151, crHandwriting = -152;

// Loads the 43 extra cursors into the screen cursor table and registers the cursor and colour conversions in
// front of the standard names. Runs before any window is created; a second call does nothing.
void RegisterCursorsAndColors();

// The table's name (any letter case) or a standard name; false when neither knows it.
bool IdentToCursorExt(const std::string& ident, int32_t& value);
bool CursorToIdentExt(int32_t value, std::string& ident);
bool IdentToColorExt(const std::string& ident, int32_t& value);
bool ColorToIdentExt(int32_t value, std::string& ident);
