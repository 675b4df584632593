#pragma once
// The step of the machines (vehicles, flyers, ships) along one axis of their
// move: like a walking unit's it crosses into the next cell half-way, but
// every crossing asks for a sight refresh and no sum can wrap.
#include <cstdint>

struct AxisStep {
    int32_t facingBits;  // gathered for the new facing
    int testCell;        // the column (or row) checked for blocking
};

// One step along one axis toward `wanted`. `cell` and `offset` are the
// machine's cell and pixel offset on that axis; `forward` and `back` are the
// facing bits of the growing and shrinking direction. Standing on `wanted`
// it comes back to the cell's centre, never past it.
AxisStep StepAxis(int32_t& cell, int32_t& offset, int32_t wanted, int32_t stepPixels, int32_t forward, int32_t back,
                  int32_t& sightDue);
