// The object debug overlay: the selected objects' texts over the finished world picture, in update order.
#include "ui/debug_overlay.h"

#include "platform/device_context.h"
#include "platform/display.h"
#include "ui/ui_state.h"
#include "world/objects/char_table.h"
#include "world/record/world.h"

// In update order, as the objects act: a later text covers an earlier one.
void DrawDebugTexts() {
    if (Ui.debugInfoOn != 1) return;
    SurfaceDC dc(lpDDSOff2.get());
    if (!dc.Valid()) return;
    for (int16_t id : World.updateOrder)
        if (_Char* object = CharInUse(id); object != nullptr && object->selected == 1) object->DrawDebugInfo(dc);
}
