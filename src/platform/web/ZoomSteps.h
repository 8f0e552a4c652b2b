#pragma once

// The view's zoom, in percent, moves in the steps readers know from browsers, from 25% to 500%.
constexpr int kNormalZoom = 100;

// The next step above or below the zoom; the ends stay where they are.
int zoomedIn(int percent);
int zoomedOut(int percent);
// The zoom kept within the steps' range.
int boundedZoom(int percent);
