/*
 * Hands out the project facts in use: the installed set when one is present, otherwise a single
 * model-store set made on first use.
 */
#include "services/QZPProjectFacts.h"

#include "services/QZPModelStoreFacts.h"

namespace {
const QZPProjectFacts* gInstalled = nullptr;
}

const QZPProjectFacts& QZPProjectFacts::current()
{
    if (gInstalled) return *gInstalled;
    static const QZPModelStoreFacts storeFacts;
    return storeFacts;
}

void QZPProjectFacts::install(const QZPProjectFacts* facts) { gInstalled = facts; }
