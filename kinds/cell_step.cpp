// A machine's step along one axis of its move: into the next cell half-way, with a sight refresh at each crossing.
#include "kinds/cell_step.h"

#include <algorithm>
#include <cstdlib>

#include "world/record/saturate.h"

namespace {

constexpr int32_t CrossPixels = 16;  // half a cell: the offset where it crosses

}  // namespace

AxisStep StepAxis(int32_t& cell, int32_t& offset, int32_t wanted, int32_t stepPixels, int32_t forward, int32_t back,
                  int32_t& sightDue) {
    const int32_t before = offset;
    if (wanted > cell) {
        const int testCell = before >= 0 ? Saturate(int64_t{cell} + 1) : cell;
        if (offset >= CrossPixels) {
            cell = Saturate(int64_t{cell} + 1);
            offset = Saturate(int64_t{offset} + stepPixels - 2 * CrossPixels);
            sightDue = 1;
        } else {
            offset = Saturate(int64_t{offset} + stepPixels);
        }
        return {forward, testCell};
    }
    if (wanted < cell) {
        const int testCell = before <= 0 ? Saturate(int64_t{cell} - 1) : cell;
        if (offset <= -CrossPixels) {
            cell = Saturate(int64_t{cell} - 1);
            offset = Saturate(int64_t{offset} + 2 * CrossPixels - stepPixels);
            sightDue = 1;
        } else {
            offset = Saturate(int64_t{offset} - stepPixels);
        }
        return {back, testCell};
    }
    if (offset == 0) return {0, cell};
    const int32_t toward =
        static_cast<int32_t>(std::min<int64_t>(std::llabs(int64_t{offset}), std::max<int64_t>(stepPixels, 1)));
    offset += offset > 0 ? -toward : toward;
    return {before > 0 ? back : forward, cell};
}
