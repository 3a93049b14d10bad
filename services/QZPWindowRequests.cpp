/*
 * Holds the single installed window layer as a plain pointer; installing null removes it.
 */
#include "services/QZPWindowRequests.h"

namespace {
QZPWindowRequests* gInstalled = nullptr;
}

QZPWindowRequests* QZPWindowRequests::current() { return gInstalled; }

void QZPWindowRequests::install(QZPWindowRequests* requests) { gInstalled = requests; }
