// The frame's last phase on every machine: the stage's events that are due, then the day clock.
#include "world/script/frame_events.h"

#include "world/map/weather.h"
#include "world/record/stage.h"

void RunFrameEvents() {
    // Events first: a reinforcement due this frame is there before the
    // clock can turn the day.
    Stage.RunEvents();
    DayNightTick();
}
