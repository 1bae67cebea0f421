/*
 * Instantiates one random entry of Templates, which must hold no null pointer.
 */
#include "lockkey/LockCreator.h"

#include "engine/core/Engine.h"
#include "util/ListExtensions.h"

engine::SceneObject& LockCreator::Create() {
    return GetEngine().Instantiate(*ListExtensions::RandomOne(Templates));
}
