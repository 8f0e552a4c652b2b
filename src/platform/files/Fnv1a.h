#pragma once
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

// FNV-1a: a hash fast enough for every record and page tail, enough to tell one from garbage or a
// half-written one; not proof against anyone who means to collide it.
inline uint64_t fnv1a64(std::string_view bytes)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// fnv1a64 as 16 hexadecimal digits, for a name or a term.
inline std::string fnv1a64Hex(std::string_view bytes)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016" PRIx64, fnv1a64(bytes));
    return text;
}

// The 32-bit variant, for checks stored in 4 bytes.
inline uint32_t fnv1a32(std::string_view bytes)
{
    uint32_t hash = 2166136261u;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}
