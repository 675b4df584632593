#pragma once
// The largest map every per-cell layer is sized for.
constexpr int MapMaxSide = 150;
constexpr int MapCellCount = MapMaxSide * MapMaxSide;  // 22,500
constexpr int CellPixels = 32;
