#pragma once
// Object ids: 0 means no object and is never given out; live ids are 1-599.
constexpr int CharCapacity = 600;

inline bool IsCharId(int id) { return id >= 1 && id < CharCapacity; }
