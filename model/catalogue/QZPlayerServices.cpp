/*
 * Keeps the single installed services pointer, unowned, and current() returns it as given: null
 * until install is called.
 */
#include "model/catalogue/QZPlayerServices.h"

namespace {
QZPlayerServices* gServices = nullptr;
}

QZPlayerServices* QZPlayerServices::current()
{
    return gServices;
}

void QZPlayerServices::install(QZPlayerServices* services)
{
    gServices = services;
}
