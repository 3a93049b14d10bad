/*
 * Tracks the loader's place (class name, file number, finished classes, pass) and builds file
 * names from it. nextPass restarts at the general settings, file 0, for each pass until
 * kPassComplete.
 */
#include "model/framework/QZModelLoadCursor.h"

const char* const QZModelLoadCursor::kDataFolder = "data";

std::string QZModelLoadCursor::dataPath(const std::string& name)
{
    return std::string(kDataFolder) + "/" + name;
}

std::string QZModelLoadCursor::firstFilePath()
{
    // A fresh cursor names "QZModelGeneralSettings.0.attributes.xml", so this gives
    // "data/QZModelGeneralSettings.0.attributes.xml".
    return dataPath(QZModelLoadCursor().fileName(false));
}

void QZModelLoadCursor::reset()
{
    className = "QZModelGeneralSettings";
    fileIndex = 0;
    finishedClasses.clear();
    pass = kPassAttributes;
    progress = 0;
}

std::string QZModelLoadCursor::fileName(bool fallback) const
{
    std::string name = className + "." + std::to_string(fileIndex);
    if (fallback) return name + ".xml";
    return name + (pass == kPassAttributes ? ".attributes.xml" : ".connections.xml");
}

void QZModelLoadCursor::nextPass()
{
    // Once complete, further calls change nothing, so pass never goes past kPassComplete.
    if (pass == kPassComplete) return;
    className = "QZModelGeneralSettings";
    fileIndex = 0;
    finishedClasses.clear();
    ++pass;
    // Progress is set to 100 only on reaching kPassComplete.
    if (pass == kPassComplete) progress = 100;
}
