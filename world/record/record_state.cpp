// What the world's records keep beside them that no record holds, and its reset to how it is at start-up.
#include "world/record/record_state.h"

WorldRecordState WorldRecord;

void ResetRecordState() { WorldRecord = WorldRecordState{}; }
