#include "world/record/record_state.h"

WorldRecordState WorldRecord;

void ResetRecordState() { WorldRecord = WorldRecordState{}; }
