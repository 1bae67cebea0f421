/*
 * Readies a key and a lock for play in one fixed sequence of calls; without a door the key gets a
 * null hole object and no copy of it is made.
 */
#include "lockkey/KeyLockPairing.h"

#include "lockkey/DoorController.h"
#include "lockkey/KeyController.h"
#include "lockkey/LockController.h"

void PairKeyAndLock(KeyController& key, LockController& lock, const KeyLockPairing& pairing) {
    lock.Setup(pairing.pinCount);
    DoorController* door = pairing.door;
    key.Setup(pairing.keyPartCount, lock, door != nullptr ? door->HoleObject() : nullptr,
              pairing.isBonusStage);
    if (door != nullptr)
        if (CylinderController* cylinder = door->GetCylinderController())
            key.CreateVisualizeKey(*cylinder);
    key.MoveCorrectPosition();
    lock.SetKeyController(key);
    key.MoveStartPosition();
}
