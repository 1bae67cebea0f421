#pragma once
// The one way a key and a lock become a pair. Each step leans on the one before, so the order is
// fixed: the lock builds its pins; the key builds its parts, draws its correct position against
// the lock's first pin and goes back to its start; the copy of the key taken there goes into the
// door's keyhole; the key moves to its correct position, where the lock takes it and every pin
// measures the height it must reach; and the key is drawn back to its start, ready for the finger.

class DoorController;
class KeyController;
class LockController;

struct KeyLockPairing {
    int pinCount = 1;
    int keyPartCount = 0;
    // The customer's box, whose cylinder holds the copy of the key; optional.
    DoorController* door = nullptr;
    bool isBonusStage = false;
};

void PairKeyAndLock(KeyController& key, LockController& lock, const KeyLockPairing& pairing);
