#pragma once

// Everything of the engine's base layer in one include.
#include "engine/base/AtomicFile.h"
#include "engine/base/CCAffineTransform.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"
#include "engine/base/CCPoolManager.h"
#include "engine/base/CCString.h"
#include "engine/base/CLocale.h"
#include "engine/base/Log.h"
#include "engine/base/PropertyList.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/base/SmallBlockPool.h"
#include "engine/base/ValueCast.h"
