/*
 * Draws a template anew on each call and instantiates it.
 */
#include "lockkey/KeyCreator.h"

#include "engine/core/Engine.h"
#include "util/ListExtensions.h"

engine::SceneObject& KeyCreator::Create() {
    return GetEngine().Instantiate(*ListExtensions::RandomOne(Templates));
}
